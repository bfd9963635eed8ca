// seatBotPlayer: the seat bot (SeatBot.h) playing the player's seat of a network match
// while no person has it — a match hosted on a server with that seat empty, or a player
// who dropped out — as the computer commanders play the other seats.
//
// Made by the map loader in a network match only, after the command input. Every peer runs
// it alike, so its commands need not travel: its update plays them at once through the
// command input, each as a tap of seat 0. It does nothing from the frame a person takes the
// seat (a Join) and plays again from the frame they leave.
#pragma once

#include <vector>

#include "battle/SeatBot.h"
#include "battle/SeatPlayers.h"
#include "platform/Component.h"

namespace outposts {

class seatBotPlayer : public Component {
 public:
  float thinkPeriod = 1.5f;  // setting: seconds of game time between two looks at the map

  void awake() override { bot_ = SeatBot(kPlayerSeat, thinkPeriod); }
  void update() override;

  const SeatBot& bot() const { return bot_; }

 private:
  SeatBot bot_;
  std::vector<SeatCommand> commands_;  // reused each frame
};

}  // namespace outposts
