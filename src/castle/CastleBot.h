// CastleBot: a stand-in for the player of a castle battle, for headless play and balance
// checks.
//
// It lives outside the Game and plays only through real clicks of the primary mouse
// button, each held down for one frame and let go the next. First it clicks the start
// panel's "Start button" (or, when a tutorial shows, each page's button up to "Play").
// Then, when `deploys` is set, every `thinkPeriod` seconds of game time it looks at the
// field as a player would and plans a short run of clicks:
//
// - The bomb, when it is loaded and enough enemies stand within its reach of one of them:
//   "Bomb button", then that enemy.
// - A group: it reads price, damage and lives off the unit buttons, takes the unit with
//   the most damage × lives for the square of its price, holds its gold until it can pay
//   for a whole group of them, then clicks that unit's button once and the ground once per
//   unit at one spot, so the group marches and fights together.
// - In an emergency (an enemy close to the player's castle) it places what it can afford
//   at once, in that enemy's path.
//
// The spot is in front of the player's castle, on the line of the enemy nearest to the
// castle, or, with the field clear, on the line of one of the enemy spawn points; a group
// stands there in a row across that line. Which line, the next group's size and small
// offsets in the row are drawn from a generator of its own, seeded from the game's random
// source when the battle starts without taking a draw from it: a seed gives the same
// battle every time, and different seeds different battles. Where a level narrows the
// ground units may be placed on, it keeps its row inside that zone, as it is shown. It gives
// no move orders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/Random.h"

namespace outposts {

class CharacterManager;
class Game;
class Object;

class CastleBot {
 public:
  explicit CastleBot(bool deploys = true, float thinkPeriod = 0.25f) : deploys_(deploys), thinkPeriod_(thinkPeriod) {}

  // Call after Input::beginFrame() and before Game::tick().
  void beforeFrame(Game& game);

  bool started() const { return started_; }
  int clicksMade() const { return clicks_; }
  int unitsOrdered() const { return ordered_; }
  int bombsDropped() const { return bombs_; }

  // How far in front of the player's castle (world units, towards the enemy) units go.
  static constexpr float kFrontDistance = 6.0f;
  // Fewest and most units of one group.
  static constexpr int kGroupMin = 3;
  static constexpr int kGroupMax = 5;
  // An enemy this near to a part of the player's castle (world units) is an emergency.
  static constexpr float kDangerDistance = 22.0f;
  // The bomb is dropped only on at least this many enemies.
  static constexpr int kBombMinEnemies = 5;

 private:
  // What a roster button tells: its entry, price, damage and lives.
  struct Offer {
    int index = -1;
    int32_t price = 0;
    float damage = 0.0f;
    float lives = 0.0f;
  };
  enum class ClickKind { Plain, Unit, Bomb };
  struct Click {
    glm::vec2 point;
    ClickKind kind = ClickKind::Plain;
  };

  // Presses at a screen point; the button goes up on the next frame.
  void click(Game& game, glm::vec2 point);
  // Before the battle runs: the tutorial's pages, then Start.
  void startBattle(Game& game);
  void think(Game& game, CharacterManager& manager);
  bool planBomb(Game& game, CharacterManager& manager);
  void planGroup(Game& game, CharacterManager& manager);
  std::vector<Offer> readOffers(const CharacterManager& manager) const;
  // The screen point of a world point, if a click there reaches the scene (with
  // `groundOnly`, the battle ground itself: a unit is placed only there; the bomb lands on
  // whatever the click hits).
  std::optional<glm::vec2> groundPoint(Game& game, glm::vec3 world, bool groundOnly) const;
  // Where a group goes: in front of the player's castle, on the line of the nearest enemy
  // (x, y, z), and which way along z the enemy is (w, +1 or -1).
  std::optional<glm::vec4> spot(Game& game);
  // Screen points for `count` units in a row across the line at `where` (as spot() gives it),
  // each moved into the roster's placement zone where the row leaves it.
  std::vector<glm::vec2> rowClicks(Game& game, const CharacterManager& manager, glm::vec4 where, int count);
  std::optional<glm::vec2> buttonCentre(const Object* button) const;
  // The centre of the showing page's button of a tutorial, if one shows.
  std::optional<glm::vec2> tutorialButton(Game& game) const;

  bool deploys_;
  float thinkPeriod_;
  bool buttonHeld_ = false;
  bool started_ = false;
  bool seeded_ = false;
  double nextThink_ = 0.0;
  Random rng_;
  std::deque<Click> pending_;
  int groupSize_ = kGroupMin;
  int clicks_ = 0;
  int ordered_ = 0;
  int bombs_ = 0;
};

}  // namespace outposts
