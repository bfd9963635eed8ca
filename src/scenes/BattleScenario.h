// BattleScenario: a conquest battle set up the one way the game sets it up, for the
// benchmark, `outposts shot --columns` and the tests alike — a map of the catalogue (a
// shipped map, or one added from another folder such as the benchmark's generated grid)
// loaded through the map loader with its commanders, and columns kept marching along its
// routes by the launch procedure every side uses, each a copy of the column template its
// base carries, so the columns' effects, sound and speed are the game's own.
//
// Used on the main thread between frames. The columns sent are objects of the scene like
// any others: they arrive, fight and remove themselves, and end with the scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"

namespace outposts {

class Game;

// Loads the scene `scene` of the game's catalogue and runs its first frame (the bases take
// their names, looks and reach in it). "" when `scene` is then the active scene and holds
// bases; otherwise why not, in one line.
std::string openBattle(Game& game, std::string_view scene);

// The units of each column that MarchingColumns sends.
inline constexpr int32_t kMeasuringColumnUnits = 5;

// Keeps a number of columns of kMeasuringColumnUnits on the march, so that a battle of that
// many columns can be drawn and timed. Columns go over the routes of the map in turn:
// round the bases in their order, round each base's routes (ground bases only; aerial ones
// have no routes, their columns come from the commanders). A sender holding fewer units is
// first given what it lacks, as the measuring run's own reserve (brought in, in the unit
// ledger): every column carries units its base held, and no population goes below empty.
class MarchingColumns {
 public:
  explicit MarchingColumns(int count) : count_(count) {}

  // Sends columns until `count` are on their way (the commanders' columns count too) and
  // returns how many are; 0 when the scene has no bases with routes. Call it before each
  // frame; the routes are found again when the scene has changed.
  int keepMarching(Game& game);

  int count() const { return count_; }
  // The columns this has sent since it was made.
  int64_t launched() const { return launched_; }

 private:
  struct Route {
    ObjectRef sender;
    ObjectRef target;
  };
  bool routesStand() const;
  void findRoutes(Game& game);
  bool send(Game& game, const Route& route);

  int count_;
  size_t next_ = 0;             // the route of the next column, round the list
  int64_t launched_ = 0;
  std::vector<Route> routes_;
  std::vector<Object*> found_;  // the columns of this call, refilled (no allocation per frame)
};

}  // namespace outposts
