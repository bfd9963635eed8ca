// SideStatistics: the five battle statistics of the referee counted for every side, each
// from that side's own view: the units its columns destroyed, its units lost in its bases,
// the bases it took and lost, the attacks that hit a good-retreat window it opened.
//
// Process-wide (game.shared<SideStatistics>()), reset by the referee when a battle map
// starts and counted by the arrival logic beside the referee's own counters. For the
// player's side they are the referee's numbers; the results panel of a network match shows
// each peer its own seat's.
#pragma once

#include <array>
#include <cstdint>

#include "battle/BattleTypes.h"

namespace outposts {

struct SideCounts {
  int32_t unitDestroyed = 0;
  int32_t unitLost = 0;
  int32_t baseCaptured = 0;
  int32_t baseLost = 0;
  int32_t successfullRetreat = 0;
};

struct SideStatistics {
  std::array<SideCounts, 3> bySide;  // by troopSide: player, enemy, outlander

  SideCounts& of(troopSide side) { return bySide[static_cast<size_t>(side)]; }
  const SideCounts& of(troopSide side) const { return bySide[static_cast<size_t>(side)]; }
};

}  // namespace outposts
