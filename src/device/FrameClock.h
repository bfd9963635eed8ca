// FrameClock: the pace of a window's frames and the real length of each.
//
// Owned by the windowed run beside its Window; asked once per frame on the window's
// thread, after the previous frame was shown and before the next is ticked. When the swap
// itself waits for the display, the clock only measures; when the player asked for a wait
// the display cannot give (a virtual display, a driver that ignores the request) the clock
// sleeps away what is left of that many 60ths of a second; with no wait asked for, frames
// come as fast as they are drawn.
#pragma once

#include <cstdint>

namespace outposts {

// The display rate the clock paces to without vertical sync: one frame, seconds.
inline constexpr double kFrameSeconds = 1.0 / 60.0;

class FrameClock {
 public:
  // The real length of the coming frame, seconds. The first call starts the clock and
  // gives kFrameSeconds, as if one frame had passed; each later call first sleeps until
  // `leastSeconds` have passed since the previous one (0: no sleep), then gives the seconds
  // since it.
  double nextFrame(double leastSeconds);

 private:
  bool started_ = false;
  uint64_t last_ = 0;  // counter ticks at the previous call
};

}  // namespace outposts
