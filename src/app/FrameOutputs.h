// The frame outputs of a Session (FrameOutput in SessionPolicies.h): what becomes of a frame.
//
//   NoOutput         nothing is drawn: headless play and `sim`
//   WindowOutput     the frame is drawn into the window and shown (`play`)
//   OffscreenOutput  the frame is drawn into an offscreen picture of a fixed size, read back
//                    at the end, its drawing and update optionally timed (`shot`)
//
// An output that draws installs its drawer in the game when made and takes it out when it
// goes, so it must go before its drawer and its game. Owned by the command that runs the
// session, with the window's GL context current throughout.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/SessionPolicies.h"
#include "device/Stopwatch.h"

namespace outposts {

class GlDrawer;
class OffscreenTarget;
class Window;

class NoOutput final : public FrameOutput {};

// Both drawing outputs tell the game, before each tick, whether their frames can wait for
// the display (RenderAbilities::vsync); the window's applies the player's vsync count
// before it shows each frame.
class WindowOutput final : public FrameOutput {
 public:
  // `skipRepeats`: a frame the same as the last is not drawn nor shown again (the pacing then
  // waits by its timer); a network match's pacing waits on every swap, and shows them all.
  // `drawsDamage`: each frame draws again only what changed (GlDrawer::setDrawsDamage).
  WindowOutput(Game& game, Window& window, GlDrawer& drawer, bool skipRepeats = true, bool drawsDamage = true);
  // What to do once the first frame is shown (and its start-up time logged): what need not
  // delay it (opening the sound device), or ending the run to measure the start-up alone.
  void afterFirstFrame(std::function<void(Game&)> then) { afterFirst_ = std::move(then); }
  WindowOutput(const WindowOutput&) = delete;
  WindowOutput& operator=(const WindowOutput&) = delete;
  ~WindowOutput() override;

  void beforeTick(Game& game) override;
  // Shows the frame, unless the drawer found it the same as the last one and did not draw it
  // (the window then keeps showing that one); after the first, logs how long the process
  // took to show it. At the end of the run the log gets the number of frames shown.
  void afterTick(Game& game) override;

 private:
  Game& game_;
  Window& window_;
  bool partsShown_ = false;  // this frame is shown by copying what it drew again, not by a swap
  uint64_t swapsSeen_ = 0;   // the window's swaps after this output's last frame shown
  GlDrawer& drawer_;
  bool shown_ = false;
  std::function<void(Game&)> afterFirst_;
  uint64_t frames_ = 0;
  Stopwatch shownFor_;  // since the first frame was shown
};

// The timings of a run's frames after the first (the first builds the scene), one entry a
// frame: the update (the tick without its drawing) and the drawing, in milliseconds, and the
// drawer's GL draw calls.
struct FrameTimings {
  std::vector<double> updateMs;
  std::vector<double> drawMs;
  std::vector<double> drawCalls;
};

class OffscreenOutput final : public FrameOutput {
 public:
  // `timed`: every frame's update and drawing are timed; the drawing up to the point where
  // the GL driver has carried it out (OffscreenTarget::finish), so the driver's work counts.
  OffscreenOutput(Game& game, GlDrawer& drawer, OffscreenTarget& target, bool timed);
  OffscreenOutput(const OffscreenOutput&) = delete;
  OffscreenOutput& operator=(const OffscreenOutput&) = delete;
  ~OffscreenOutput() override;

  void beforeTick(Game& game) override;
  void afterTick(Game& game) override;

  const FrameTimings& timings() const { return timings_; }  // empty unless timed
  // The last frame as RGBA bytes, rows from the top down (OffscreenTarget::readPixels).
  std::vector<uint8_t> picture() const;

 private:
  void draw(Game& game);

  Game& game_;
  GlDrawer& drawer_;
  OffscreenTarget& target_;
  bool timed_;
  uint64_t ticks_ = 0;
  Stopwatch tickWatch_, drawWatch_;
  double drawSeconds_ = 0.0;  // of the frame being ticked
  FrameTimings timings_;
};

}  // namespace outposts
