// DeveloperOptions: process-wide switches for the game's developers, off in every normal run.
//
// Lives in Game (game.shared<DeveloperOptions>()); the command line's --dev switches it on.
// What it unlocks:
//   - the results panel's W key, which plays the whole reveal once more and saves it again
//     (without the switch a player could farm experience and gold with it).
#pragma once

namespace outposts {

struct DeveloperOptions {
  bool enabled = false;
};

}  // namespace outposts
