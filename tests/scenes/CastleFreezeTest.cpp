// The settings menu and the pause menu of a shipped castle level hold the battle: while
// either shows, nothing of the battle moves, a press beside the menu reaches neither the
// battle ground nor the battle's buttons, and once it closes the battle goes on exactly as
// a battle that was never held (the same units at the same places, the same lives and gold
// at the same battle time).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "ShippedCastle.h"
#include "castle/Castle.h"
#include "castle/CastleState.h"
#include "castle/Character.h"
#include "castle/Manager.h"
#include "platform/Physics.h"

namespace outposts {
namespace {

using shippedcastle::ShippedCastle;

constexpr const char* kLevel = "scene2";

// A screen point over the battle ground in front of the player's castle, `across` metres
// from the middle.
glm::vec2 groundPoint(ShippedCastle& c, float across) {
  const Object* gate = c.game.find("Player gate");
  const glm::vec3 at = gate ? gate->position() + glm::vec3(across, 0.0f, 8.0f) : glm::vec3(across, 0.0f, 0.0f);
  return c.game.physics().worldToScreenPoint(at).value_or(glm::vec2(0.0f));
}

// What the battle is: every unit where it stands with its lives, every castle part's
// lives, the gold, the kills and the battle's clock.
std::string battleState(ShippedCastle& c) {
  std::ostringstream out;
  out.precision(9);
  for (const char* tag : {"Knight", "Enemy"})
    for (Object* unit : c.game.findAllWithTag(tag)) {
      const glm::vec3 p = unit->position();
      const Character* ch = unit->get<Character>();
      out << unit->name() << " " << p.x << " " << p.y << " " << p.z << " " << (ch ? ch->lives : -1.0f) << "\n";
    }
  for (const char* tag : {"Player Castle", "Enemy Castle"})
    for (Object* part : c.game.findAllWithTag(tag)) out << part->name() << " " << part->get<Castle>()->lives << "\n";
  out << "gold " << c.game.shared<CharacterState>().gold << " kills " << c.game.shared<ManagerState>().enemiesKilled
      << " time " << c.game.find("Manager")->get<Manager>()->time << " clock " << c.game.clock().preciseTime();
  return out.str();
}

// Places knights along the front and lets the battle run into its first fights.
void playOpening(ShippedCastle& c) {
  for (float across : {-6.0f, -2.0f, 2.0f, 6.0f}) c.clickAt(groundPoint(c, across));
  c.frames(12 * 60);
}

// A point of the screen beside `card` (left or right of it) where a press would reach the
// battle ground of `held`, and where `open` (the same battle with no menu) has no element
// of its interface.
std::optional<glm::vec2> freeGround(ShippedCastle& held, ShippedCastle& open, const Rect& card, bool left) {
  const float width = static_cast<float>(held.game.screen().width);
  for (float y = card.center().y; y > 20.0f; y -= 10.0f)
    for (float x = left ? card.x - 10.0f : card.max().x + 10.0f; x > 0.0f && x < width; x += left ? -10.0f : 10.0f) {
      const glm::vec2 p{x, y};
      const auto hit = held.game.physics().raycastFromScreen(p);
      if (hit && hit->object->tag() == "Battle ground" && !open.game.ui().pointerOverElement(p)) return p;
    }
  return std::nullopt;
}

void runUntil(ShippedCastle& c, double battleClock) {
  while (c.game.clock().preciseTime() < battleClock - 1e-9) c.frame();
}

struct Menu {
  const char* name;
  const char* shown;  // the object that shows while it is open
  std::function<void(ShippedCastle&)> open, close;
};

TEST(CastleMenusHoldTheBattle, NothingMovesBehindThemAndTheBattleResumesExactly) {
  const Menu menus[] = {
      {"settings menu", "Settings menu content", [](ShippedCastle& c) { c.key(Key::P); },
       [](ShippedCastle& c) { c.key(Key::P); }},
      {"settings menu by its buttons", "Settings menu content", [](ShippedCastle& c) { c.click("Settings button"); },
       [](ShippedCastle& c) { c.click("Settings close button"); }},
      {"pause menu", "Pause menu", [](ShippedCastle& c) { c.key(Key::Escape); },
       [](ShippedCastle& c) { c.click("Pause continue button"); }},
  };
  // The battle never held: the same opening, then on to a later battle time.
  ShippedCastle straight;
  straight.open(kLevel);
  playOpening(straight);
  const double resumeAt = straight.game.clock().preciseTime();
  straight.frames(10 * 60);
  const double endAt = straight.game.clock().preciseTime();
  const std::string expected = battleState(straight);

  for (const Menu& m : menus) {
    SCOPED_TRACE(m.name);
    ShippedCastle held;
    held.open(kLevel);
    playOpening(held);
    ASSERT_EQ(held.game.clock().preciseTime(), resumeAt);
    const int gold = held.game.shared<CharacterState>().gold;
    m.open(held);
    ASSERT_TRUE(held.showing(m.shown));
    const std::string frozen = battleState(held);
    held.frames(300);
    // Presses beside the menu's card, on the battle ground either side where nothing of the
    // battle's own interface is, and on a unit card.
    const Rect card = held.rectOf(m.shown);
    for (const bool left : {true, false}) {
      const std::optional<glm::vec2> beside = freeGround(held, straight, card, left);
      ASSERT_TRUE(beside) << "no battle ground beside the card to press on, " << (left ? "left" : "right");
      held.clickAt(*beside);
    }
    held.clickAt(held.rectOf("Character buttons").center());
    held.frames(60);
    EXPECT_EQ(battleState(held), frozen) << "the battle moved while the menu showed";
    EXPECT_EQ(held.game.shared<CharacterState>().gold, gold) << "a press beside the menu placed a unit";
    m.close(held);
    EXPECT_FALSE(held.showing(m.shown));
    runUntil(held, endAt);
    EXPECT_EQ(battleState(held), expected) << "the held battle went on otherwise";
  }
}

}  // namespace
}  // namespace outposts
