// The pacings of a Session (FramePacing in SessionPolicies.h): how long a frame is.
//
//   FixedPacing    every frame kFixedFrameSeconds, and the next one at once: headless play,
//                  `sim` and `shot` run as fast as the machine goes, and a seed and a script
//                  give the same run on every machine
//   DisplayPacing  the real length of each frame of a window, paced by the display's
//                  vertical sync or, without it, by a timer (FrameClock)
//   MatchPacing    paced by the display like DisplayPacing, yet every frame
//                  kFixedFrameSeconds long: the peers of a network match must agree on
//                  every frame's time, whatever their displays do
//
// Owned by the command that runs the session.
#pragma once

#include "app/SessionPolicies.h"
#include "device/FrameClock.h"

namespace outposts {

// One frame of a run that is not paced by a display, seconds.
inline constexpr double kFixedFrameSeconds = 1.0 / 60.0;

class FixedPacing final : public FramePacing {
 public:
  double nextFrame() override { return kFixedFrameSeconds; }
};

class DisplayPacing final : public FramePacing {
 public:
  // `vsync`: the window's swap waits for the display (Window::hasVsync).
  explicit DisplayPacing(bool vsync) : clock_(vsync) {}
  double nextFrame() override { return clock_.nextFrame(); }

 private:
  FrameClock clock_;
};

class MatchPacing final : public FramePacing {
 public:
  explicit MatchPacing(bool vsync) : clock_(vsync) {}
  double nextFrame() override {
    clock_.nextFrame();
    return kFixedFrameSeconds;
  }

 private:
  FrameClock clock_;
};

}  // namespace outposts
