// Window: the desktop (or phone) window with its OpenGL ES 3.0 context, made through SDL2.
//
// One per process, owned by the run that plays in it; the GL context is current on the
// calling thread from open() until the window is destroyed, and every GL call of the device
// happens on that thread. Sizes come in two units: points (what the window system lays out)
// and pixels (what GL draws into); on a high-density screen a point is several pixels. The
// engine works in pixels throughout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "device/SubBufferCopy.h"

struct SDL_Window;

namespace outposts {

struct WindowOptions {
  int width = 1280;  // points
  int height = 720;  // points
  bool fullscreen = false;
  bool hidden = false;  // never shown: for screenshots (`outposts shot`)
  std::string title = "Outposts";
};

// The widest or tallest window SDL makes, in points.
inline constexpr int kMostWindowSide = 16384;

// Reads "WxH" (or "WXH"), two whole numbers from 1 to kMostWindowSide, into width and
// height; false, leaving them, when it is not that.
bool parseWindowSize(const std::string& text, int& width, int& height);

// Why Window::open() made no window.
struct WindowFault {
  enum class Kind {
    NoDisplay,  // no display to open a window on (play --headless instead)
    TooLarge,   // the asked size does not fit on the display
    Refused,    // the system made no window or no OpenGL ES 3.0 context
  };
  Kind kind = Kind::NoDisplay;
  std::string message;
};

class Window {
 public:
  // The window and its context; null with `fault` filled when there is no display, the
  // window would be larger than the display, or the system refuses an OpenGL ES 3.0
  // context. A hidden window (one that draws into an offscreen picture) is made no larger
  // than the display, whatever the picture's size.
  static std::unique_ptr<Window> open(const WindowOptions& options, WindowFault& fault);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  SDL_Window* sdlWindow() const { return window_; }
  glm::ivec2 sizeInPoints() const;
  glm::ivec2 sizeInPixels() const;  // the drawable: what GL renders into
  // What the swap waits for now: every n-th refresh of the display, 0 none.
  int vsyncCount() const { return vsync_; }
  bool hasVsync() const { return vsync_ > 0; }
  // Whether the system lets this window wait for the display at all (a hidden one never does).
  bool canWaitForDisplay() const { return canWait_; }
  // Asks for a wait for every `count`-th refresh (0: none). A count the system refuses
  // leaves the swap waiting for every refresh when it can, else for none; vsyncCount() says
  // what it got.
  void setVsync(int count);
  // The interface's density on the window's display, from the display's own DPI: points of
  // 1/160 inch on a phone, 1/96 inch on a desktop, rounded to quarters, never below 1. 1
  // when the display does not say.
  float displayDensity() const;

  // Full screen (the desktop's size, no mode change) on or off; the window's size-changed
  // event follows.
  void setFullscreen(bool on);
  bool fullscreen() const;

  // Shows the frame just drawn (swaps the buffers). The pace of the frames is FrameClock's.
  void present();
  // Whether frames can be shown by copying parts of the back buffer, never swapping it, so
  // that it keeps its picture (device/SubBufferCopy.h): on X11 with GLX_MESA_copy_sub_buffer,
  // and only while no swap waits for the display (a copy does not wait).
  bool canPresentParts() const { return copier_.available() && vsync_ == 0; }
  // Shows the rectangles (x, y, width, height, pixels from the bottom-left) of the frame just
  // drawn, or all of it when `whole`, by copying them from the back buffer.
  void presentParts(const std::vector<glm::ivec4>& rectangles, bool whole);
  // The frame was not drawn (it was the same as the last): the window keeps showing the last
  // one, and no swap waits for the display, so the pacing has to.
  void keepShowing() { presented_ = false; }
  // Whether the last frame was presented (false after keepShowing()).
  bool presented() const { return presented_; }
  // How many times the buffers were swapped: a swap leaves the back buffer's picture
  // undefined, whoever drew it (a replay shown in the same window swaps).
  uint64_t swaps() const { return swaps_; }

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  int vsync_ = 0;
  bool canWait_ = false;
  bool presented_ = true;
  uint64_t swaps_ = 0;
  SubBufferCopy copier_;
};

}  // namespace outposts
