// Stopwatch: wall-clock seconds from the system's high-resolution counter, for measuring a
// run from outside the game: `shot --stats` times its frames, `sim` its whole battle.
//
// Owned by whoever measures; any thread. Never a source of game time: the game reads only
// its Clock, so a seed plays the same however fast the machine is. Needs no window (the
// counter works before and without SDL_Init).
#pragma once

#include <cstdint>

namespace outposts {

class Stopwatch {
 public:
  Stopwatch();  // running from now

  void restart();          // counts from now again
  double seconds() const;  // since construction or the last restart()

 private:
  uint64_t start_ = 0;  // counter ticks
};

}  // namespace outposts
