// SeatResult: how a finished conquest battle ended for one seat — its result word and its
// five statistics — for the results panel of the screen that seat plays on.
//
// In single play it is the referee's word and counters, as they are. In a network match the
// referee decides WIN or LOSE for the player's side (seat 0), and another seat wins when
// the player's side lost while that seat's side was still in the battle (it held a base or
// had a column on the move at the referee's last check); its statistics are its own side's
// (SideStatistics.h). Read it once the referee has finished the battle.
#pragma once

#include <string>

#include "battle/SideStatistics.h"

namespace outposts {

class Game;

struct SeatResult {
  std::string winOrLose;  // "WIN" or "LOSE"
  SideCounts statistics;
};

SeatResult resultOfSeat(Game& game, int seat);

}  // namespace outposts
