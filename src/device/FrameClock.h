// FrameClock: the pace of a window's frames and the real length of each.
//
// Owned by the windowed run beside its Window; asked once per frame on the window's
// thread, after the previous frame was shown and before the next is ticked. With vertical
// sync the swap itself waits for the display; without it (a virtual display, a driver that
// ignores the request) the clock sleeps away what is left of a 60th of a second, so the
// game never runs faster than 60 frames a second.
#pragma once

#include <cstdint>

namespace outposts {

// The display rate the clock paces to without vertical sync: one frame, seconds.
inline constexpr double kFrameSeconds = 1.0 / 60.0;

class FrameClock {
 public:
  // `vsync`: the window's swap waits for the display (Window::hasVsync), so no sleep.
  explicit FrameClock(bool vsync) : vsync_(vsync) {}

  // The real length of the coming frame, seconds. The first call starts the clock and
  // gives kFrameSeconds, as if one frame had passed; each later call first sleeps (without
  // vsync) until kFrameSeconds have passed since the previous one, then gives the seconds
  // since it.
  double nextFrame();

 private:
  bool vsync_;
  bool started_ = false;
  uint64_t last_ = 0;  // counter ticks at the previous call
};

}  // namespace outposts
