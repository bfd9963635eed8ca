// SeatPlayers: the seats of a network match as the battle plays them — which side a seat
// is, and whether a person (or a peer's seat bot) plays it in this frame or its computer
// commander does.
//
// Plain functions over game.shared<MatchSeats>() and this frame's seat commands in Input.
// A Leave command of a seat clears its bit from its frame on, a Join sets it: the first
// call in a frame applies that frame's commands once, so every reader of the frame (the
// commanders, the command input, the seat bot) sees the same seats whichever runs first.
// In single play nobody is seated and every side keeps its computer player.
#pragma once

#include <cstdint>

#include "battle/BattleTypes.h"

namespace outposts {

class Game;

// Seats 0 (the player's side, "captured"), 1 (the enemy) and 2 (the outlanders).
inline constexpr int kPlayerSeat = 0;
inline constexpr int kEnemySeat = 1;
inline constexpr int kOutlanderSeat = 2;
inline constexpr int kPlayingSeats = 3;

// The side a seat plays; neutral for a number that is no playing seat (seat 3, a server).
baseSide sideOfSeat(int seat);
// The seat that plays a side; -1 for neutral.
int seatOfSide(baseSide side);

// The battle is one of a network match.
bool isNetworked(Game& game);
// A person plays `seat` in this frame (after this frame's Leave and Join commands). False
// in single play and for seats that are none.
bool personPlays(Game& game, int seat);
// The seat this peer's screen shows as the player's: MatchSeats::localSeat when it is a
// playing seat, else seat 0.
int localSeatOf(Game& game);

}  // namespace outposts
