// BattleBot: a stand-in for the player of a conquest battle, for headless play, balance
// checks and benchmarks.
//
// It lives outside the Game and plays only through real taps: before each frame it may
// press the primary mouse button at the screen point of a base's collider, so every order
// goes through the command input's rules exactly as a person's would. Every `thinkPeriod`
// seconds of game time it looks at the map and picks one move:
//   attack     the player base with the most units sends half of them (one tap) or all of
//              them (two taps) to the weakest hostile or neutral base it reaches and can
//              take: m × garrison × fortification + margin < units sent;
//   reinforce  otherwise the biggest player base out of reach of any other side sends
//              all its units to the weakest player base that is in such reach.
// It checks the selection before each tap and abandons a move that went wrong. Its
// choices depend on the game's state only, so a seed gives the same battle every time.
// The choice is chooseBattleMove(), for any side: the seat bot (SeatBot.h) plays a seat of
// a network match by the same choices, with seat commands instead of taps.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/BattleTypes.h"
#include "platform/Object.h"

namespace outposts {

class Game;

// A move of the battle bot: the sender selected by half (1 tap) or in full (2 taps), then
// the tap on the target.
struct BattleMove {
  ObjectRef sender;
  ObjectRef target;
  int32_t selectionLevel = 2;  // 1 half, 2 full
};

// The move the bot makes for `side` now, by the rules above; none when it sees nothing to
// do. `bases` is the caller's scratch list, refilled.
std::optional<BattleMove> chooseBattleMove(Game& game, baseSide side, std::vector<Object*>& bases);

class BattleBot {
 public:
  explicit BattleBot(float thinkPeriod = 1.5f) : thinkPeriod_(thinkPeriod) {}

  // Call after Input::beginFrame() and before Game::tick().
  void beforeFrame(Game& game);

  int tapsMade() const { return taps_; }
  int ordersPlaced() const { return orders_; }

  // Units a column must bring to be sure of taking a base: beyond m × garrison ×
  // fortification, a margin for growth on the way.
  static constexpr int32_t kMargin = 2;
  // A base sends reinforcements only from this many units on.
  static constexpr int32_t kReinforceFrom = 10;

 private:
  // One tap of a move in progress, and the selection it expects to find before it lands.
  struct PlannedTap {
    ObjectRef object;           // null: the Deactivator
    ObjectRef expectedSelected;
    int32_t expectedLevel = 0;
    bool isOrder = false;
  };

  void plan(const BattleMove& move);
  // Presses at the object's collider centre; false when it cannot be tapped from the camera.
  bool press(Game& game, Object* object);
  std::optional<glm::vec2> deactivatorPoint(Game& game);

  float thinkPeriod_;
  double nextThink_ = 0.0;
  bool buttonHeld_ = false;
  std::vector<PlannedTap> plannedTaps_;
  size_t nextTap_ = 0;
  int taps_ = 0;
  int orders_ = 0;
  std::vector<Object*> bases_;  // reused by each look at the map
};

}  // namespace outposts
