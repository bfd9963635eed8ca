// MatchSeats: who plays which seat of a conquest battle between peers over the network.
//
// Lives in Game (game.shared<MatchSeats>()); the match session sets it before the map
// loads, so every peer builds the battle from the same seats. Seats: 0 the player's side
// ("captured"), 1 the enemy, 2 the outlanders. A seat whose bit is clear keeps its
// computer commander; a Leave seat command clears the bit at its frame, a Join sets it.
// Outside a match, `networked` is false and nothing else is read.
#pragma once

#include <cstdint>

namespace outposts {

struct MatchSeats {            // game.shared<MatchSeats>()
  bool networked = false;      // a match between peers
  uint8_t peopleSeats = 0;     // bit s set: seat s is played by a person (or a seat bot)
  int localSeat = 0;           // the seat this peer's screen belongs to
};

}  // namespace outposts
