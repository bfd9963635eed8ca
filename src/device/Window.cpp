/*
 * Starts SDL, makes the window and then its GL context, and ends them in reverse order. open()
 * settles the size and the GL attributes first, and once the context is current asks for the swap
 * interval and the copy function, which both depend on it. Frames are shown by present(), which
 * swaps, or presentParts(), which copies; both set presented_, but only swaps are counted. vsync_
 * follows the interval the system accepted, and setVsync() asks for another only where canWait_
 * allows.
 */
#include "device/Window.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace outposts {

bool parseWindowSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  // from_chars takes digits only: no sign, space or trailing text, and no overflow.
  auto side = [](const char* from, const char* to, int& out) {
    const auto [end, error] = std::from_chars(from, to, out);
    // The number must reach the end of its part: "1280x720x2" splits at the first x, and its
    // second part stops at the next x, so it is refused.
    return error == std::errc{} && end == to && from != to && out >= 1 && out <= kMostWindowSide;
  };
  int w = 0, h = 0;
  if (!side(text.data(), text.data() + x, w) || !side(text.data() + x + 1, text.data() + text.size(), h))
    return false;
  // Written only once both sides are read, so a bad height leaves the caller's width alone too.
  width = w;
  height = h;
  return true;
}

namespace {

// The size of the first display's desktop, where a centred window opens; false when the
// system does not say.
bool displaySize(int& width, int& height) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, WindowFault& fault) {
  // Phones and desktops alike: SDL would otherwise turn touches into mouse events and
  // mouse clicks into touches, and the game would see every tap twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    fault = {WindowFault::Kind::NoDisplay, SDL_GetError()};
    return nullptr;
  }
  int width = options.width, height = options.height;
  int displayWidth = 0, displayHeight = 0;
  // Full screen takes the desktop's size, so the asked size is not checked then, nor when the
  // display's size is unknown.
  if (!options.fullscreen && displaySize(displayWidth, displayHeight)) {
    if (options.hidden) {
      // It only holds the GL context: the offscreen picture keeps the asked size.
      width = std::min(width, displayWidth);
      height = std::min(height, displayHeight);
    } else if (width > displayWidth || height > displayHeight) {
      fault = {WindowFault::Kind::TooLarge, "the window " + sizeText(width, height) + " is larger than the display (" +
                                                sizeText(displayWidth, displayHeight) + ")"};
      // No Window exists yet whose destructor would end SDL.
      SDL_Quit();
      return nullptr;
    }
  }
  // SDL reads these attributes when it makes the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<Window> window(new Window());
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, flags);
  if (!window->window_) {
    fault = {WindowFault::Kind::Refused, std::string("no window: ") + SDL_GetError()};
    SDL_Quit();
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    fault = {WindowFault::Kind::Refused, std::string("no OpenGL ES 3.0 context: ") + SDL_GetError()};
    return nullptr;  // the destructor closes the window and SDL
  }
  SDL_GL_MakeCurrent(window->window_, static_cast<SDL_GLContext>(window->context_));
  // The first request for an interval doubles as the test: a refusal leaves canWait_ false, and
  // setVsync() then changes nothing.
  window->canWait_ = !options.hidden && SDL_GL_SetSwapInterval(1) == 0;
  window->vsync_ = window->canWait_ ? 1 : 0;
  if (options.hidden) SDL_GL_SetSwapInterval(0);
  if (!options.hidden) window->copier_ = SubBufferCopy::forCurrentContext();
  return window;
}

void Window::setVsync(int count) {
  count = std::max(0, count);
  if (!canWait_ || count == vsync_) return;
  if (SDL_GL_SetSwapInterval(count) == 0) {
    vsync_ = count;
  } else {
    // A refused count falls back to 1, then to 0: asking for 2 where only 1 is accepted leaves
    // vsync_ at 1.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0 ? 1 : 0;
  }
}

Window::~Window() {
  // The context goes before the window it was made for, and SDL itself last.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

glm::ivec2 Window::sizeInPoints() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::sizeInPixels() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void Window::present() {
  SDL_GL_SwapWindow(window_);
  presented_ = true;
  ++swaps_;
}

void Window::presentParts(const std::vector<glm::ivec4>& rectangles, bool whole) {
  if (whole) {
    const glm::ivec2 size = sizeInPixels();
    copier_.show(0, 0, size.x, size.y);
  } else {
    // z and w hold the width and height here, not a far corner.
    for (const glm::ivec4& r : rectangles) copier_.show(r.x, r.y, r.z, r.w);
  }
  // swaps_ stays as it is, because a copy leaves the back buffer's picture intact.
  presented_ = true;
}

float Window::displayDensity() const {
  float dpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // Written as !(dpi > 0) so that a NaN also gives 1.
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0.0f)) return 1.0f;
  const std::string platform = SDL_GetPlatform();
  const float pointsPerInch = platform == "Android" || platform == "iOS" ? 160.0f : 96.0f;
  // Multiplying by 4, rounding and dividing by 4 gives quarters: 120 dpi on a desktop is 1.25, 420
  // on a phone is 2.625 and becomes 2.75, and 72 on a desktop is 0.75, raised to 1.
  return std::max(1.0f, std::round(dpi / pointsPerInch * 4.0f) / 4.0f);
}

void Window::setFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

// SDL's desktop full-screen flag includes the SDL_WINDOW_FULLSCREEN bit, so this test also holds
// for the mode setFullscreen() asks for.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

}  // namespace outposts
