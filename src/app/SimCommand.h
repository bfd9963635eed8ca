// `outposts sim`: one conquest battle or castle battle played headless, at 1/60 s a frame,
// by its bot or by nobody, until it is finished or the time runs out; then its result.
// A castle battle ("scene1" … "scene10") starts with a click on its Start button (also for
// the idle player); its time is the battle manager's, counted from Start.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/DataFolder.h"

namespace CLI {
class App;
}

namespace outposts {

class SceneCatalogue;

struct SimOptions {
  std::string scene;  // "" plays the data's map file (--map)
  DataFolder data;    // where the game's own scenes are read from
  uint64_t seed = 1;
  double seconds = 900.0;  // game time at most
  std::string player = "bot";  // "bot" or "idle"
  bool json = false;
  bool log = false;  // echo the engine log to `err`
  std::string record;  // --record FILE: the battle's replay goes there; "" none
  // Fills the scene catalogue; null: the game's own scenes, from `data`.
  std::function<void(SceneCatalogue&)> scenes;
};

// Prints to `out` the result word ("WIN", "LOSE", or "UNFINISHED" when the time ran out),
// the finish time and its clock text, the five statistics and the frames played: one
// `name: value` a line, or one JSON object. Only the wall time goes to `err`, so `out`
// depends on the options alone. A castle battle reports instead the result, the finish
// time and clock, the gold left, the enemies killed, the units the bot placed and the
// frames. Exit status 0; 2 for a scene that is not in the catalogue (with the fault of its
// file when that was refused), that cannot be loaded or that is no battle, and for a map
// file (--map) that was refused; 1 when the replay of --record cannot be written.
// Adds the `sim` subcommand, filling `options`.
CLI::App* addSimCommand(CLI::App& app, SimOptions& options);

int runSim(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace outposts
