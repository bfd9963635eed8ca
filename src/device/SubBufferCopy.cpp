/*
 * Looks up the GLX functions at run time, asks which screen the current context is on, and checks
 * that this screen lists the copy extension. A check that fails returns the object still empty, so
 * copy_ is set only together with its display and drawable. show() relies on that and does nothing
 * while copy_ is null.
 */
#include "device/SubBufferCopy.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace outposts {

namespace {

constexpr int kGlxScreen = 0x800C;  // GLX_SCREEN, for glXQueryContext

template <class F>
F glx(const char* name) {
  return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// Whether `list` (names separated by spaces) holds `name` whole.
bool listed(const char* list, const std::string& name) {
  for (const char* at = list; at && (at = std::strstr(at, name.c_str())); at += name.size()) {
    // A match counts only between spaces or the ends of the list: "GLX_a" is not found in
    // "GLX_a_b", and the search goes on after it. At the list's start nothing before it is read.
    const bool starts = at == list || at[-1] == ' ';
    const char end = at[name.size()];
    if (starts && (end == ' ' || end == '\0')) return true;
  }
  return false;
}

}  // namespace

SubBufferCopy SubBufferCopy::forCurrentContext() {
  SubBufferCopy found;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return found;
  // Names GLX hands out whether or not the server offers them: the extension string says.
  auto currentDisplay = glx<void* (*)()>("glXGetCurrentDisplay");
  auto currentContext = glx<void* (*)()>("glXGetCurrentContext");
  auto currentDrawable = glx<unsigned long (*)()>("glXGetCurrentDrawable");
  auto queryContext = glx<int (*)(void*, void*, int, int*)>("glXQueryContext");
  auto extensions = glx<const char* (*)(void*, int)>("glXQueryExtensionsString");
  auto copy = glx<Copy>("glXCopySubBufferMESA");
  if (!currentDisplay || !currentContext || !currentDrawable || !queryContext || !extensions || !copy) return found;
  void* display = currentDisplay();
  void* context = currentContext();
  const unsigned long drawable = currentDrawable();
  int screen = 0;
  // glXQueryContext returns 0 on success. The screen it fills in is needed next, as GLX lists
  // extensions per screen.
  if (!display || !context || !drawable || queryContext(display, context, kGlxScreen, &screen) != 0) return found;
  if (!listed(extensions(display, screen), "GLX_MESA_copy_sub_buffer")) return found;
  found.copy_ = copy;
  found.display_ = display;
  found.drawable_ = drawable;
  return found;
}

void SubBufferCopy::show(int x, int y, int width, int height) const {
  if (copy_ && width > 0 && height > 0) copy_(display_, drawable_, x, y, width, height);
}

}  // namespace outposts
