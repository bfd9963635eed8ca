// The unit cards' statistics panels in a shipped level: each card's panel tells its own
// unit's figures as the level gives them, shows while the mouse is over the card (or a
// touch rests on it), hides when the pointer leaves or presses, and lies inside the screen
// on every shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedCastle.h"
#include "castle/CharacterManager.h"
#include "scenes/LevelFile.h"

namespace outposts {
namespace {

using shippedcastle::ShippedCastle;

constexpr const char* kLevel = "scene2";

// Reads the level file straight from the asset folder, apart from any running game, so the
// expected figures don't come from the cards under test. EXPECT is used because gtest's ASSERT
// macros can't return from a function with a result; after a failed read the level is still
// returned.
LevelData shippedLevel() {
  const LevelReadResult read =
      readLevelFile(std::string(OUTPOSTS_ASSET_DIR) + "/levels/" + kLevel + ".json", kLevel);
  EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.faults.front());
  return read.level;
}

// Cards are children of "Character buttons" named by their index from 0. Null marks an index
// without a card, which ends the loop of the shapes test.
Object* card(ShippedCastle& c, size_t i) { return c.object("Character buttons").findChild(std::to_string(i)); }

// A missing card or a missing panel also counts as not showing, so only a true result proves that
// the panel exists.
bool statsShowing(ShippedCastle& c, size_t i) {
  Object* stats = card(c, i) ? card(c, i)->findChild("Stats") : nullptr;
  return stats && stats->activeInHierarchy();
}

// The card must exist and have a UIRect, since neither is checked here.
glm::vec2 cardCentre(ShippedCastle& c, size_t i) { return card(c, i)->get<UIRect>()->screenRect().center(); }

TEST(UnitCardStats, SayTheFiguresAsAPlayerReadsThem) {
  CharacterManager::UnitFigures knight{"knight", 100, 120.0f, 12.0f, 1.5f, 3.5f};
  EXPECT_EQ(CharacterManager::statsText(knight),
            "Knight\nCost: 100 gold\nLives: 120\nDamage: 12 a second\nReach: 1.5 m\nSpeed: 3.5 m/s");
  // Whole numbers lose their decimals (12.0 gives "12") while fractions stay (70.5, 9.25), and a
  // price of 0 is still printed.
  CharacterManager::UnitFigures odd{"archer", 0, 70.5f, 9.25f, 12.0f, 0.1f};
  EXPECT_EQ(CharacterManager::statsText(odd),
            "Archer\nCost: 0 gold\nLives: 70.5\nDamage: 9.25 a second\nReach: 12 m\nSpeed: 0.1 m/s");
}

TEST(UnitCardStats, EachCardTellsItsOwnUnitAsTheLevelGivesIt) {
  const LevelData level = shippedLevel();
  ShippedCastle c;
  c.open(kLevel);
  ASSERT_GE(level.roster.size(), 2u);
  for (size_t i = 0; i < level.roster.size(); ++i) {
    const LevelUnit& u = level.roster[i];
    ASSERT_NE(card(c, i), nullptr) << i;
    Object* stats = card(c, i)->findChild("Stats");
    ASSERT_NE(stats, nullptr) << "card " << i << " has no statistics panel";
    const UIText* text = stats->getInChildren<UIText>();
    ASSERT_NE(text, nullptr);
    // Both sides use the wording of statsText, so this checks that card i is paired with roster
    // entry i; the wording itself is pinned by the test above. The unit's stoppingDistance is what
    // the panel calls reach.
    EXPECT_EQ(text->text, CharacterManager::statsText({unitKindName(u.unit), u.price, u.lives, u.damage,
                                                       u.stoppingDistance, u.speed}))
        << "card " << i;
  }
}

TEST(UnitCardStats, ShowWhileTheMouseIsOverACardAndHideOnLeavingOrPressing) {
  ShippedCastle c;
  c.open(kLevel);
  for (size_t i = 0; i < 2; ++i) EXPECT_FALSE(statsShowing(c, i)) << "nothing shows before the pointer comes";
  c.game.input().mouseMoved(cardCentre(c, 0));
  c.frame();
  EXPECT_TRUE(statsShowing(c, 0));
  EXPECT_FALSE(statsShowing(c, 1));
  c.game.input().mouseMoved(cardCentre(c, 1));
  c.frame();
  EXPECT_FALSE(statsShowing(c, 0)) << "the pointer left card 0";
  EXPECT_TRUE(statsShowing(c, 1));
  // Press and release are separate frames here, instead of one clickAt, so that the hiding can be
  // checked while the button is still down.
  c.game.input().mouseButtonDown(MouseButton::Primary);
  c.frame();
  EXPECT_FALSE(statsShowing(c, 1)) << "a press on the card hides its panel";
  c.game.input().mouseButtonUp(MouseButton::Primary);
  c.frame();
  EXPECT_EQ(c.game.find("Manager")->get<CharacterManager>()->selectedUnit, 1) << "and the press still chooses it";
  c.game.input().mouseMoved(c.rectOf("Game panel").center());
  c.frame();
  EXPECT_FALSE(statsShowing(c, 1));
}

TEST(UnitCardStats, ALongTouchShowsThePanelUntilItLifts) {
  ShippedCastle c;
  c.open(kLevel);
  const glm::vec2 at = cardCentre(c, 1);
  c.game.input().touchBegan(1, at);
  c.frame();
  EXPECT_FALSE(statsShowing(c, 1)) << "a tap is no hover";
  // 0.3 s is 18 frames, 19 with the one above, so about 0.32 s held. The 9 frames added below make
  // 28, about 0.47 s, so the panel must open somewhere between the two.
  c.frames(static_cast<int>(0.3 / shippedcastle::kFrame));
  EXPECT_FALSE(statsShowing(c, 1));
  c.frames(static_cast<int>(0.15 / shippedcastle::kFrame));
  EXPECT_TRUE(statsShowing(c, 1)) << "held past the long-touch time";
  c.game.input().touchEnded(1, at);
  c.frame();
  EXPECT_FALSE(statsShowing(c, 1));
}

TEST(UnitCardStats, LieInsideTheScreenOnEveryShape) {
  struct Shape {
    int width, height;
    float density;
  };
  for (const Shape s : {Shape{1280, 720, 1.0f}, Shape{1024, 768, 1.0f}, Shape{720, 1280, 1.0f},
                        Shape{1080, 2340, 3.0f}, Shape{800, 600, 1.0f}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " at " + std::to_string(s.density));
    // A new game for each shape, so no layout or hover carries over from the last one.
    ShippedCastle c(s.width, s.height, s.density);
    c.open(kLevel);
    for (size_t i = 0; card(c, i); ++i) {
      const glm::vec2 centre = cardCentre(c, i);
      if (centre.x < 0.0f || centre.x >= static_cast<float>(s.width)) continue;  // a card off the screen: no hover
      c.game.input().mouseMoved(centre);
      c.frame();
      ASSERT_TRUE(statsShowing(c, i)) << "card " << i;
      const Rect r = card(c, i)->findChild("Stats")->get<UIRect>()->screenRect();
      EXPECT_GE(r.x, 0.0f) << "card " << i;
      EXPECT_GE(r.y, 0.0f) << "card " << i;
      // Touching the edge is allowed: on a 1280 wide screen a panel may end at exactly 1280.
      EXPECT_LE(r.x + r.width, static_cast<float>(s.width)) << "card " << i;
      EXPECT_LE(r.y + r.height, static_cast<float>(s.height)) << "card " << i;
    }
  }
}

}  // namespace
}  // namespace outposts
