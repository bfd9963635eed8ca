// UnitLedger: where the units of a conquest battle came from and where they went. Units
// are made by breeding in the bases or brought in from outside any base (the enemy's backup
// troops, the reserve of a measuring run); they are destroyed in the fights at arrivals, on
// both sides, and by anything else that takes units off the map (the half of a
// reinforcement that arrives at a base of the other kind). A launch only moves units from a
// base into a column, so it leaves the ledger alone.
//
// So at every moment between frames, for a battle that began with S units in its bases:
//   S + bred + broughtIn = units in bases + units marching + destroyed.
// A unit that appears or vanishes anywhere else breaks that equation; the whole-battle
// checks of the tests hold every frame of every shipped map to it.
//
// Process-wide (game.shared<UnitLedger>()), reset by the referee when a battle map starts;
// written by the bases, the columns and the enemy commander on the main thread.
#pragma once

#include <cstdint>

namespace outposts {

struct UnitLedger {
  int64_t bred = 0;       // units grown in the bases
  int64_t broughtIn = 0;  // units that came from no base
  int64_t destroyed = 0;  // units that left the map
};

}  // namespace outposts
