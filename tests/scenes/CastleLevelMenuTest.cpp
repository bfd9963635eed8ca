// The castle battle's level menu in a shipped level: the end panels with the battle's
// figures and their choices, the pause menu, and that nothing opens over an end panel.
#include "scenes/CastleLevelMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "castle/Castle.h"
#include "castle/CastleState.h"
#include "castle/Manager.h"
#include "platform/Game.h"
#include "platform/PrefStore.h"
#include "platform/UI.h"
#include "scenes/SceneList.h"
#include "ShippedCastle.h"

namespace outposts {
namespace {

// Each test of this fixture opens a shipped level, brings the battle to its end or to a pause, and
// then reads what a player would find: which objects show, what they say and which scene is
// active. Defeat comes from the Surrender button, while winBattle writes the winning state and
// leaves the rules to notice it. A press that ends a battle or changes the scene is followed by a
// frame before its result is read.
class CastleLevelMenuTest : public testing::Test, protected shippedcastle::ShippedCastle {
 protected:
  std::string text(const std::string& name) {
    Object* o = game.find(name);
    return o && o->get<UIText>() ? o->get<UIText>()->text : "<none>";
  }
  // Nothing is fought: the lives and kills are written straight into the game, and the two frames
  // give the rules time to see both and bring up the end panel.
  void winBattle() {
    for (Object* part : game.findAllWithTag("Enemy Castle"))
      if (Castle* c = part->get<Castle>()) c->lives = 0.0f;
    game.shared<ManagerState>().enemiesKilled = 100000;  // the levels that also ask for kills
    frames(2);
  }
};

TEST(BattleFigures, TimeAsMinutesAndSecondsThenTheCounts) {
  EXPECT_EQ(Manager::figuresText(0.0f, 0, 0, 0, 0), "0:00\n0\n0\n0\n0");
  // 125.9 seconds is 2 minutes and 5.9 seconds, and the fraction is dropped, not rounded up to
  // 2:06. An hour stays in minutes as 60:00, and a negative time counts as zero.
  EXPECT_EQ(Manager::figuresText(125.9f, 12, 8, 900, 1250), "2:05\n12\n8\n900\n1250");
  EXPECT_EQ(Manager::figuresText(3600.0f, 1, 2, 3, 4), "60:00\n1\n2\n3\n4");
  EXPECT_EQ(Manager::figuresText(-5.0f, 0, 0, 0, 0).substr(0, 4), "0:00");
}

TEST_F(CastleLevelMenuTest, DefeatShowsTheFiguresRetryAndMainMenuButNoNextLevel) {
  open("scene2");
  const int gold = game.shared<CharacterState>().gold;
  clickAt({640.0f, 300.0f});  // a unit placed on the field
  ASSERT_LT(game.shared<CharacterState>().gold, gold) << "the click must buy a unit";
  const int spent = gold - game.shared<CharacterState>().gold;
  frames(60 * 3);
  click("Surrender button");
  frame();
  ASSERT_TRUE(showing("Game over panel"));
  EXPECT_FALSE(showing("Game panel"));
  EXPECT_TRUE(showing("Game over panel retry button"));
  EXPECT_TRUE(showing("Game over panel menu button"));
  EXPECT_FALSE(game.find("Game over panel next button"));
  const std::string figures = text("Battle figures");
  EXPECT_EQ(figures, Manager::figuresText(game.find("Manager")->get<Manager>()->time, 0, 1, spent,
                                          game.shared<CharacterState>().goldEarned));
  // The comparison above builds its expected text with the same function, so this one looks for
  // the lines themselves: a 1 for the unit placed, followed by its cost.
  EXPECT_NE(figures.find("\n1\n" + std::to_string(spent) + "\n"), std::string::npos) << figures;
  EXPECT_GT(game.shared<CharacterState>().goldEarned, 0) << "the income counts as earned";
}

TEST_F(CastleLevelMenuTest, NothingOpensOverAnEndPanel) {
  open("scene2");
  Object* cards = game.find("Character buttons");
  ASSERT_TRUE(cards && !cards->children().empty());
  // Read while the cards still show, because after the surrender the test needs the place where
  // one used to be.
  const glm::vec2 cardPlace = cards->children().front()->get<UIRect>()->screenRect().center();
  click("Surrender button");
  frame();
  ASSERT_TRUE(showing("Game over panel"));
  key(Key::P);
  EXPECT_FALSE(showing("Settings menu content")) << "p opens no settings over the end";
  game.input().keyDown(Key::Escape);
  frames(3);
  game.input().keyUp(Key::Escape);
  frame();
  EXPECT_FALSE(showing("Pause menu"));
  // The panel lies over the unit cards: a click on a card's place reaches the panel.
  EXPECT_FALSE(showing("Character buttons"));
  const UIRect* hit = game.ui().elementAt(cardPlace);
  ASSERT_TRUE(hit);
  // Layers are compared rather than objects, so whichever element of the panel lies on top at that
  // point counts.
  EXPECT_EQ(stackingLayer(hit->object()), stackingLayer(*game.find("Game over panel")));
}

TEST_F(CastleLevelMenuTest, RetryPlaysTheLevelAgainAndMainMenuGoesHome) {
  open("scene2");
  click("Surrender button");
  frame();
  click("Game over panel retry button");
  frame();
  EXPECT_EQ(game.activeSceneName(), "scene2");
  EXPECT_TRUE(showing("Start panel")) << "a new battle begins";
  EXPECT_EQ(game.shared<CharacterState>().unitsPlaced, 0);
  click("Start button");
  frames(150);
  click("Surrender button");
  frame();
  click("Game over panel menu button");
  frame();
  EXPECT_EQ(game.activeSceneName(), "menu");
}

TEST_F(CastleLevelMenuTest, VictoryOffersTheNextLevelWhenThereIsOne) {
  struct Case {
    const char* scene;
    const char* next;  // "" when there is none
  };
  // One level with a successor and one without. Both run in the same game, so the second pass
  // opens scene10 after the first has moved on to scene3.
  for (const Case c : {Case{"scene2", "scene3"}, Case{"scene10", ""}}) {
    SCOPED_TRACE(c.scene);
    EXPECT_EQ(nextLevelScene(game, c.scene), c.next);
    open(c.scene);
    winBattle();
    ASSERT_TRUE(showing("Victory panel"));
    EXPECT_EQ(text("Victory panel title"), "Victory!");
    EXPECT_TRUE(showing("Victory panel retry button"));
    EXPECT_EQ(showing("Victory panel next button"), *c.next != '\0');
    if (*c.next) {
      click("Victory panel next button");
      frame();
      EXPECT_EQ(game.activeSceneName(), c.next);
    }
  }
}

TEST_F(CastleLevelMenuTest, EscapeOrThePauseButtonPausesAndContinueResumes) {
  open("scene2");
  game.input().keyDown(Key::Escape);
  frame();
  game.input().keyUp(Key::Escape);
  frame();
  ASSERT_TRUE(showing("Pause menu"));
  EXPECT_EQ(game.clock().timeScale(), 0.0f);
  EXPECT_FALSE(game.find("Pause next button")) << "scene3 is not open yet";
  // The settings opened and closed over it leave the game still while it shows.
  key(Key::P);
  ASSERT_TRUE(showing("Settings menu content"));
  click("Settings close button");
  frame();
  EXPECT_EQ(game.clock().timeScale(), 0.0f);
  click("Pause continue button");
  EXPECT_FALSE(showing("Pause menu"));
  EXPECT_EQ(game.clock().timeScale(), 1.0f);
  click("Pause button");
  EXPECT_TRUE(showing("Pause menu"));
  click("Pause retry button");
  frame();
  EXPECT_TRUE(showing("Start panel"));
}

TEST_F(CastleLevelMenuTest, ThePauseMenuOffersTheNextLevelOnceThisOneIsWon) {
  // Stands in for a battle won earlier: with this stored, the pause menu of scene2 offers scene3,
  // which the test before this one finds missing without it.
  game.prefs().setInt("SavedLevel2", 1);
  open("scene2");
  click("Pause button");
  ASSERT_TRUE(showing("Pause next button"));
  click("Pause next button");
  frame();
  EXPECT_EQ(game.activeSceneName(), "scene3");
}

}  // namespace
}  // namespace outposts
