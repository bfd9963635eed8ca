// The three policies that make a Session one mode or another (Session.h runs them):
//
//   InputSource  where a frame's input comes from: the device's events, a script, a bot
//                (InputSources.h); later a replay or the network
//   FramePacing  how long each frame is: a fixed 1/60 s, as fast as the machine goes, or
//                the display's real frame time (FramePacings.h)
//   FrameOutput  what happens around the frame's tick: nothing, the frame shown in the
//                window, or drawn offscreen and read back at the end (FrameOutputs.h)
//
// and the stop rule, a test the session asks before each frame after the first.
//
// A new mode is new policies, never a change to the loop: a source that records what
// another gives, say, is an InputSource holding that other one. Policies are owned by the
// command that runs the session and used on its thread, one call each per frame.
#pragma once

#include <functional>
#include <string>

namespace outposts {

class Game;

class InputSource {
 public:
  enum class Status {
    Playing,  // this frame's input is in; go on
    Ended,    // nothing more will come (the script ran out, the window was closed)
    Failed,   // the input went wrong while playing (error() says how)
  };
  virtual ~InputSource() = default;

  // This frame's input, called after Input::beginFrame() and before Game::tick(): events
  // into game.input(), or orders through it. `frameSeconds` is the real length of the
  // coming frame, as the pacing gave it. After Ended or Failed the session plays no more.
  virtual Status fill(Game& game, double frameSeconds) = 0;
  // Once fill() said Failed: what went wrong, whole ("my.txt: line 3: no object named …").
  virtual std::string error() const { return {}; }
};

class FramePacing {
 public:
  virtual ~FramePacing() = default;
  // The real length of the coming frame in seconds, asked once per frame before its input;
  // a paced source may wait here first.
  virtual double nextFrame() = 0;
};

class FrameOutput {
 public:
  virtual ~FrameOutput() = default;
  // Just before the frame's tick (after its input): where a timing of the tick starts.
  virtual void beforeTick(Game& game) { (void)game; }
  // Just after it: the frame is shown, or its timing recorded. The drawing itself runs
  // inside the tick (Game::setDrawer), in its drawing stage.
  virtual void afterTick(Game& game) { (void)game; }
};

// True when the session must stop before the next frame.
using StopRule = std::function<bool()>;

}  // namespace outposts
