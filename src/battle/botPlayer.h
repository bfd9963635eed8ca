// botPlayer: the battle bot (BattleBot.h) as a component, so that a map can play the
// player's side by itself ("Multiplayer demo").
//
// Its update feeds the bot's taps into game.input() for the frame being played. The loader
// creates its object before the command input's (GlobalTouchManager), and objects update in
// creation order, so the command input reads those taps in the same frame — just as it reads
// the taps `outposts sim` makes before the frame. Whatever the device delivers in the same
// frame is still read too; the bot abandons a move whose selection it does not find.
#pragma once

#include "battle/BattleBot.h"
#include "platform/Component.h"

namespace outposts {

class botPlayer : public Component {
 public:
  float thinkPeriod = 1.5f;  // setting: seconds of game time between two looks at the map

  void awake() override { bot_ = BattleBot(thinkPeriod); }
  void update() override;

  const BattleBot& bot() const { return bot_; }

 private:
  BattleBot bot_;
};

}  // namespace outposts
