// SeatBot: the battle bot (BattleBot.h) playing one seat of a network match by seat
// commands instead of screen taps — the same choices, for the seat's own side.
//
// It lives outside the battle's objects: a peer started with --bot keeps one for its own
// seat and hands its commands to the match (the SeatOutbox), and an empty player's seat is
// played by one inside the battle (seatBotPlayer.h), on every peer alike. Every
// `thinkPeriod` seconds of game time it looks at the map and gives a whole move at once: a
// tap on the ground first if its seat has something selected, then one tap on the sender
// for half of its units or two for all of them, then one on the target. Given in one frame,
// the commands act in one frame, in that order, however late they arrive; so the move
// cannot be torn apart by the match's input delay. Its choices depend on the game's state
// only.
#pragma once

#include <vector>

#include "platform/Object.h"
#include "platform/SeatCommand.h"

namespace outposts {

class Game;

class SeatBot {
 public:
  explicit SeatBot(int seat = 0, float thinkPeriod = 1.5f) : seat_(seat), thinkPeriod_(thinkPeriod) {}

  // Appends this frame's commands to `commands` (none in most frames, and none once the
  // battle is finished). Call once a frame, before the frame or during it.
  void beforeFrame(Game& game, std::vector<SeatCommand>& commands);

  int seat() const { return seat_; }
  int movesGiven() const { return moves_; }

 private:
  int seat_;
  float thinkPeriod_;
  double nextThink_ = 0.0;
  int moves_ = 0;
  std::vector<Object*> bases_;  // reused by each look at the map
};

}  // namespace outposts
