// Helpers shared by the effect tests: a game whose audio is the recording one, and a
// frame loop in game time.
#pragma once


#include "platform/Game.h"
#include "platform/Services.h"

namespace outposts::effects_test {

inline RecordingAudio& recording(Game& game) { return dynamic_cast<RecordingAudio&>(game.audio()); }

// Frames of `frame` seconds until at least `seconds` of game time have passed; `each` runs
// after every frame.
template <class Each>
void runFor(Game& game, double seconds, double frame, Each each) {
  const double end = game.clock().preciseTime() + seconds - 1e-9;
  while (game.clock().preciseTime() < end) {
    game.tick(frame);
    each();
  }
}

inline void runFor(Game& game, double seconds, double frame = 0.05) {
  runFor(game, seconds, frame, [] {});
}

}  // namespace outposts::effects_test
