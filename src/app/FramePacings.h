// The pacings of a Session (FramePacing in SessionPolicies.h): how long a frame is.
//
//   FixedPacing    every frame kFixedFrameSeconds, and the next one at once: headless play,
//                  `sim` and `shot` run as fast as the machine goes, and a seed and a script
//                  give the same run on every machine
//   DisplayPacing  the real length of each frame of a window, paced by the display's
//                  vertical sync as the player set it (RenderSettings::vSyncCount) or, where
//                  the display cannot wait, by a timer (FrameClock); with vsync off, as
//                  fast as frames are drawn
//   MatchPacing    paced by the display like DisplayPacing, yet every frame
//                  kFixedFrameSeconds long: the peers of a network match must agree on
//                  every frame's time, whatever their displays do
//
// Owned by the command that runs the session.
#pragma once

#include "app/SessionPolicies.h"
#include "device/FrameClock.h"

namespace outposts {

class Window;

// One frame of a run that is not paced by a display, seconds.
inline constexpr double kFixedFrameSeconds = 1.0 / 60.0;

class FixedPacing final : public FramePacing {
 public:
  double nextFrame() override { return kFixedFrameSeconds; }
};

class DisplayPacing final : public FramePacing {
 public:
  DisplayPacing(Game& game, const Window& window) : game_(game), window_(window) {}
  double nextFrame() override;

 private:
  Game& game_;
  const Window& window_;
  FrameClock clock_;
};

class MatchPacing final : public FramePacing {
 public:
  // `displayPaces`: the swap waits for the display; else a timer paces 60 frames a second.
  explicit MatchPacing(bool displayPaces) : displayPaces_(displayPaces) {}
  double nextFrame() override {
    clock_.nextFrame(displayPaces_ ? 0.0 : kFrameSeconds);
    return kFixedFrameSeconds;
  }

 private:
  bool displayPaces_;
  FrameClock clock_;
};

}  // namespace outposts
