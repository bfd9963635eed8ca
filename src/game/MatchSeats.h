// MatchSeats: who plays which side of a network match, as every game folder sees it.
//
// Lives in Game (game.shared<MatchSeats>()); the match's session sets it before the battle
// map loads, the same on every peer but for `localSeat`. Seats: 0 the player's side
// ("captured"), 1 the enemy, 2 the outlanders. A seat whose bit is clear keeps its computer
// commander (the player's seat: the seat bot); the battle clears a seat's bit at the frame of
// its Leave command and sets it at a Join (battle/SeatPlayers.h). In single play it stays as
// made: not networked, nobody seated, seat 0 on this screen.
#pragma once

#include <cstdint>

namespace outposts {

struct MatchSeats {            // game.shared<MatchSeats>()
  bool networked = false;      // a match between peers
  uint8_t peopleSeats = 0;     // bit s set: seat s is played by a person (or a seat bot)
  int localSeat = 0;           // the seat this peer's screen belongs to
};

}  // namespace outposts
