// CastleBot: a stand-in for the player of a castle battle, for headless play and balance
// checks.
//
// It lives outside the Game and plays only through real clicks of the primary mouse
// button, each held down for one frame and let go the next. First it clicks the start
// panel's "Start button". Then, when `deploys` is set, every `thinkPeriod` seconds of game
// time it looks at the gold and, when some unit is affordable, clicks that unit's button in
// the roster row and then a point of the battle ground in front of the player's castle.
// Among the affordable units it takes the one with the highest price ÷ (1 + bought so far),
// so stronger units come first and the cheaper ones get their turn. Placing points cycle
// along the castle's front. Its choices depend on the game's state only, so a seed gives
// the same battle every time.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace outposts {

class Game;

class CastleBot {
 public:
  explicit CastleBot(bool deploys = true, float thinkPeriod = 0.5f) : deploys_(deploys), thinkPeriod_(thinkPeriod) {}

  // Call after Input::beginFrame() and before Game::tick().
  void beforeFrame(Game& game);

  bool started() const { return started_; }
  int clicksMade() const { return clicks_; }
  int unitsOrdered() const { return ordered_; }

  // How far in front of the player's castle (world units, towards the enemy) units go.
  static constexpr float kFrontDistance = 6.0f;

 private:
  // Presses at a screen point; the button goes up on the next frame.
  void click(Game& game, glm::vec2 point);
  std::optional<glm::vec2> groundPoint(Game& game);
  int chooseUnit(Game& game) const;

  bool deploys_;
  float thinkPeriod_;
  bool buttonHeld_ = false;
  bool started_ = false;
  double nextThink_ = 0.0;
  std::optional<glm::vec2> pendingPlace_;  // the ground click that follows a button click
  std::vector<int> bought_;
  int chosen_ = -1;
  size_t nextSpot_ = 0;
  int clicks_ = 0;
  int ordered_ = 0;
};

}  // namespace outposts
