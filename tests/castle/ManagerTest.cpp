// The castle battle manager: the start panel and its fade, the mission text, victory and
// defeat by the missions, the end panels with their adverts and the level lock key, the
// strength displays, the unit count, the minimap and the panel buttons.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CastleBattleScene.h"
#include "castle/CamController.h"
#include "castle/Castle.h"
#include "castle/Character.h"
#include "platform/Camera.h"
#include "platform/Gui.h"
#include "platform/UI.h"

namespace outposts {
namespace {

using castletest::CastleBattle;
using castletest::SceneSetup;

// Sets the lives and nothing more. The parts break in their own update and the manager reads the
// result after that, so callers run a few frames before they look at the outcome.
void breakCastle(CastleBattle& b, const char* tag) {
  for (Object* part : b.game.findAllWithTag(tag)) part->get<Castle>()->lives = 0.0f;
}

TEST(CastleManagerStart, HoldsTheGameBehindTheStartPanel) {
  CastleBattle b;
  // These live in the game's shared state, which exists before the scene is opened; opening it
  // must clear them.
  b.battle().enemiesKilled = 7;  // left over from an earlier battle
  b.battle().gameOver = true;
  b.battle().victory = true;
  b.open();
  EXPECT_EQ(b.game.clock().timeScale(), 0.0f);
  EXPECT_TRUE(b.showing("Start panel"));
  EXPECT_FALSE(b.showing("Game over panel"));
  EXPECT_FALSE(b.showing("Victory panel"));
  EXPECT_FALSE(b.showing("Game panel"));
  EXPECT_FALSE(b.showing("Mission"));
  EXPECT_EQ(b.battle().enemiesKilled, 0);
  EXPECT_FALSE(b.battle().victory);
  EXPECT_TRUE(b.battle().StartMenu.is(&b.object("Start panel")));

  const float before = b.manager().time;
  // Frames still run at time scale 0, but with no scaled time passing; hence the exact comparison
  // below.
  b.frames(30);
  EXPECT_EQ(b.manager().time, before) << "battle time stands still behind the start panel";
  EXPECT_FALSE(b.battle().victory || b.battle().gameOver);
}

TEST(CastleManagerStart, StartGameFadesThePanelIntoPlay) {
  CastleBattle b;
  b.open();
  b.manager().startGame();
  EXPECT_EQ(b.game.clock().timeScale(), 1.0f);
  EXPECT_TRUE(b.showing("Start panel")) << "the panel itself stays while its picture fades";
  EXPECT_FALSE(b.showing("Start button"));
  EXPECT_FALSE(b.showing("Start caption"));

  b.frame();  // fadespeed 8: half of the alpha goes in 1/16 s
  EXPECT_FLOAT_EQ(b.object("Start panel").get<UIImage>()->color.a, 0.5f);
  EXPECT_TRUE(b.manager().fading);
  // One more frame takes the alpha from 0.5 to 0; the second leaves room for the panel to be
  // switched off and the game panel to appear.
  b.frames(2);
  EXPECT_FALSE(b.showing("Start panel"));
  EXPECT_TRUE(b.showing("Game panel"));
  EXPECT_FALSE(b.manager().fading);
}

TEST(MissionText, FollowsTheMissionSettings) {
  struct Row {
    bool destroy;
    int kill;
    int seconds;
    const char* text;
  };
  // The castle mission takes the whole text even when kills or seconds are set too, although those
  // can still win the battle. Zero and negative amounts count as not set. Two missions together
  // are written as a list with dashes.
  const std::vector<Row> rows{
      {true, 0, 0, "Destroy castle of the opponent"},
      {true, 5, 60, "Destroy castle of the opponent"},
      {false, 0, 0, "No mission"},
      {false, -3, -1, "No mission"},
      {false, 0, 90, "Battle at least 90 seconds."},
      {false, 12, 0, "Kill 12 enemies."},
      {false, 12, 90, "- Kill 12 enemies. \n- Battle at least 90 seconds."},
  };
  for (const Row& row : rows) {
    SceneSetup setup;
    setup.destroyCastle = row.destroy;
    setup.killEnemies = row.kill;
    setup.timeSeconds = row.seconds;
    CastleBattle b(setup);
    b.open();
    EXPECT_EQ(b.text("Mission text"), row.text) << row.destroy << " " << row.kill << " " << row.seconds;
    b.manager().openMissionPanel();
    EXPECT_TRUE(b.showing("Mission"));
  }
}

// Runs a battle after the fade; stops at the first frame that ends it or after `limit` s.
void playUntilEnd(CastleBattle& b, double limit) {
  // Unscaled time goes on even when the time scale is 0, so the limit also ends the loop in a
  // battle that stands still.
  const double end = b.game.clock().unscaledTime() + limit;
  while (!b.battle().victory && !b.battle().gameOver && b.game.clock().unscaledTime() < end) b.frame();
}

// Destroying the castle wins by itself when it is a mission. Kills and time, when both are set,
// must both be met, but as a pair they need not wait for the castle. With nothing set, nothing
// wins, however many kills there are.
TEST(MissionRules, DecideVictoryByEachMissionKind) {
  struct Row {
    const char* what;
    bool destroy;
    int kill;
    int seconds;
    bool breakEnemyCastle;
    int kills;
    bool won;
  };
  // The time missions ask for 1 s while the battle may run for 2, so in the row with kills short
  // the time is met and the missing kill alone prevents the win.
  const std::vector<Row> rows{
      {"castle destroyed", true, 0, 0, true, 0, true},
      {"castle standing", true, 0, 0, false, 0, false},
      {"castle destroyed without the mission", false, 0, 0, true, 0, false},
      {"kills reached", false, 3, 0, false, 3, true},
      {"kills passed", false, 3, 0, false, 5, true},
      {"kills short", false, 3, 0, false, 2, false},
      {"kills and time: kills short", false, 3, 1, false, 2, false},
      {"kills and time: both met", false, 3, 1, false, 3, true},
      {"kills also win beside the castle mission", true, 3, 0, false, 3, true},
      {"time also wins beside the castle mission", true, 0, 1, false, 0, true},
      {"no mission", false, 0, 0, false, 50, false},
  };
  for (const Row& row : rows) {
    SceneSetup setup;
    setup.destroyCastle = row.destroy;
    setup.killEnemies = row.kill;
    setup.timeSeconds = row.seconds;
    CastleBattle b(setup);
    b.open();
    b.startAndFade();
    if (row.breakEnemyCastle) breakCastle(b, "Enemy Castle");
    // The count is written directly, so the rules are tested without any fighting; 5 against a
    // mission of 3 shows that passing the number is as good as hitting it.
    b.battle().enemiesKilled = row.kills;
    // A row that does not win runs through the full 2 s, 32 frames of 1/16 s, so a late victory
    // would be caught as well.
    playUntilEnd(b, 2.0);
    EXPECT_EQ(b.battle().victory, row.won) << row.what;
    EXPECT_EQ(b.showing("Victory panel"), row.won) << row.what;
    EXPECT_FALSE(b.battle().gameOver) << row.what;
    if (row.won) {
      EXPECT_EQ(b.game.clock().timeScale(), 0.0f) << row.what;
    }
  }
}

// The comparison is strict: from a start at 0, the time is exactly 2.0 after 32 steps of 1/16 s,
// and a win needs a later frame.
TEST(MissionRules, TimeMissionIsWonOnlyOnceTimeExceedsIt) {
  SceneSetup setup;
  setup.destroyCastle = false;
  setup.timeSeconds = 2;
  CastleBattle b(setup);
  b.open();
  b.manager().startGame();
  // Guards the check inside the loop: if the time jumped over 2.0, that check would never run and
  // the test would pass without having shown anything.
  bool sawExactly = false;
  // The bound of 100 frames, 6.25 s, ends the loop if victory never comes.
  for (int i = 0; i < 100 && !b.battle().victory; ++i) {
    b.frame();
    if (b.manager().time == 2.0f) {
      sawExactly = true;
      EXPECT_FALSE(b.battle().victory) << "time equal to T does not win";
    }
  }
  ASSERT_TRUE(b.battle().victory);
  EXPECT_TRUE(sawExactly) << "the frames should pass through T exactly";
  EXPECT_GT(b.manager().time, 2.0f);
  const float atVictory = b.manager().time;
  b.frames(10);
  EXPECT_EQ(b.manager().time, atVictory) << "time stands still after the end";
}

TEST(MissionRules, KillMissionMetInTheFrameABombKillsSeveral) {
  SceneSetup setup;
  setup.destroyCastle = false;
  setup.killEnemies = 3;
  CastleBattle b(setup);
  b.open();
  b.startAndFade();
  // All three stand within half a unit of the point clicked below, so a single blast takes them
  // and the count goes from 0 to 3 without stopping at the mission's number in between.
  for (float x : {0.0f, 0.5f, -0.5f}) b.addEnemy({x, 0.0f, 0.0f}, {.addGold = 10});
  b.frame();
  b.roster().bombProgress = 1.0f;
  b.roster().placeBomb();
  b.clickWorld({0.0f, 0.0f, 0.0f});
  // The units hit die in their own update, and the manager has to see the new count after that.
  b.frames(2);
  EXPECT_EQ(b.battle().enemiesKilled, 3);
  EXPECT_TRUE(b.battle().victory);
  EXPECT_TRUE(b.showing("Victory panel"));
}

TEST(CastleManagerEnd, DefeatAndVictoryInOneFrameShowBothPanels) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  // Counted before the castles break, so the checks below measure what the two end panels add.
  const size_t adverts = b.interstitials();
  breakCastle(b, "Player Castle");
  breakCastle(b, "Enemy Castle");
  b.frames(3);  // the parts break, then the manager sees both sides at 0
  EXPECT_TRUE(b.battle().gameOver);
  EXPECT_TRUE(b.battle().victory);
  EXPECT_TRUE(b.showing("Game over panel"));
  EXPECT_TRUE(b.showing("Victory panel"));
  EXPECT_EQ(b.interstitials(), adverts + 2);
  // Both end conditions still hold in these frames; the manager must not ask again each time it
  // finds them true.
  b.frames(5);
  EXPECT_EQ(b.interstitials(), adverts + 2) << "each panel asks for one advert";
}

TEST(CastleManagerEnd, NoPlayerCastleLosesInTheFirstFrame) {
  SceneSetup setup;
  // Without parts the castle's strength adds up to 0, the same as a destroyed one. The defeat
  // therefore comes as soon as the scene opens, and its panel joins the start panel, which nobody
  // has dismissed.
  setup.playerCastle = {};
  CastleBattle b(setup);
  b.open();
  EXPECT_TRUE(b.battle().gameOver);
  EXPECT_TRUE(b.showing("Game over panel"));
  EXPECT_TRUE(b.showing("Start panel"));
  EXPECT_EQ(b.interstitials(), 1u);
}

TEST(CastleManagerEnd, TheGamePanelStaysHiddenUnderAnEndPanel) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  // Stops the time and marks the defeat at once; the panel is looked for after the next frame.
  b.manager().surrender();
  EXPECT_EQ(b.game.clock().timeScale(), 0.0f);
  EXPECT_TRUE(b.battle().gameOver);
  b.frame();
  EXPECT_TRUE(b.showing("Game over panel"));
  b.frames(3);
  EXPECT_FALSE(b.showing("Game panel")) << "the fade shows the game panel once, not again over the end";
  EXPECT_EQ(b.interstitials(), 1u);
}

TEST(CastleManagerEnd, VictorySavesTheLevelOnlyForTheFirstTenScenes) {
  struct Row {
    const char* scene;
    const char* key;  // "" when nothing is saved
  };
  // The scene name must match exactly, from scene1 to scene10. A leading zero, a capital letter, a
  // number outside the range or any other name saves nothing, though the battle is won all the
  // same.
  const std::vector<Row> rows{{"scene1", "SavedLevel1"}, {"scene7", "SavedLevel7"}, {"scene10", "SavedLevel10"},
                              {"scene11", ""},           {"scene01", ""},           {"scene0", ""},
                              {"Scene3", ""},            {"castle test", ""}};
  for (const Row& row : rows) {
    SceneSetup setup;
    setup.name = row.scene;
    CastleBattle b(setup);
    b.open();
    b.startAndFade();
    breakCastle(b, "Enemy Castle");
    b.frames(3);
    ASSERT_TRUE(b.battle().victory) << row.scene;
    EXPECT_EQ(b.manager().currentLevel, row.scene);
    // All stored keys are gathered, so a key saved under a wrong name or besides the right one
    // fails the comparison too.
    std::vector<std::string> keys;
    for (const PrefEntry& e : b.game.prefs().list()) keys.push_back(e.key);
    if (*row.key) {
      EXPECT_EQ(keys, std::vector<std::string>{row.key}) << row.scene;
      EXPECT_EQ(b.game.prefs().getInt(row.key), 1);
    } else {
      EXPECT_TRUE(keys.empty()) << row.scene << " saved " << (keys.empty() ? "" : keys.front());
    }
  }
}

TEST(CastleManagerEnd, EndGameAsksForAnAdvertAndLeavesForTheMenu) {
  CastleBattle b;
  b.open();
  b.manager().surrender();
  b.frame();
  // The second request for an advert: the first came with the defeat panel in the frame before.
  b.manager().endGame();
  EXPECT_EQ(b.interstitials(), 2u);
  // The change of scene takes effect in a frame after the call, so the active scene is checked
  // after this one.
  b.frame();
  EXPECT_EQ(b.game.activeSceneName(), "menu");
  EXPECT_EQ(b.game.clock().timeScale(), 0.0f) << "the menu sets the time scale back, not endGame";
}

TEST(CastleManagerEnd, SecondBattleStartsCleared) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  b.battle().enemiesKilled = 4;
  breakCastle(b, "Enemy Castle");
  b.frames(3);
  ASSERT_TRUE(b.battle().victory);
  // Opens the scene again in the same game, so the shared battle state still holds the victory and
  // the kills of the first battle until the manager clears them.
  b.open();
  EXPECT_FALSE(b.battle().victory);
  EXPECT_FALSE(b.battle().gameOver);
  EXPECT_EQ(b.battle().enemiesKilled, 0);
  EXPECT_FALSE(b.showing("Victory panel"));
}

TEST(CastleManagerDisplays, StrengthTextsAndBarsFollowTheCastleParts) {
  SceneSetup setup;
  setup.playerCastle = {400.0f, 100.0f};
  setup.enemyCastle = {300.0f, 100.0f};
  CastleBattle b(setup);
  b.open();
  EXPECT_EQ(b.manager().playerCastleStrengthStart, 500.0f);
  EXPECT_EQ(b.manager().enemyCastleStrengthStart, 400.0f);
  b.startAndFade();
  std::vector<Object*> enemy = b.game.findAllWithTag("Enemy Castle");
  // The first part falls from 300 to 149.75 and the second keeps 100, together 249.75. The text
  // cuts the fraction off and shows 249, while the bar uses the full value, 249.75 / 400.
  enemy[0]->get<Castle>()->lives = 149.75f;
  std::vector<Object*> player = b.game.findAllWithTag("Player Castle");
  // The part with 100 lives is left with 0.5, which still counts: 400.5 in all, shown as 400, over
  // a starting strength of 500.
  player[1]->get<Castle>()->lives = 0.5f;
  b.frame();
  EXPECT_EQ(b.text("Enemy castle strength text"), "249");
  EXPECT_EQ(b.text("Player castle strength text"), "400");
  EXPECT_FLOAT_EQ(b.object("Enemy castle strength bar").get<UIImage>()->fillAmount, 249.75f / 400.0f);
  EXPECT_FLOAT_EQ(b.object("Player castle strength bar").get<UIImage>()->fillAmount, 400.5f / 500.0f);
}

TEST(CastleManagerDisplays, UnitLabelCountsBothSidesAndTheSelection) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  Object& k1 = b.addKnight({-3.0f, 0.0f, 0.0f});
  b.addKnight({-2.0f, 0.0f, 0.0f});
  b.addKnight({-1.0f, 0.0f, 0.0f});
  b.addEnemy({3.0f, 0.0f, -20.0f});
  // The selected knight is counted among the three player units as well; the last number is not a
  // separate group.
  k1.get<Character>()->selected = true;
  b.frame();
  EXPECT_EQ(b.text("Amount of units label"), "Player Units: 3  |  Enemy Units: 1  |  Selected Units: 1");
}

TEST(CastleManagerDisplays, MinimapShowsOnlyWhenSwitchedOnAndNoPanelCoversIt) {
  CastleBattle b;
  b.open();
  // Counts the boxes drawn at the minimap's place, the lower right corner of a 1280 by 720 screen:
  // the left edge at 1017.6 plus the width 262.4 reaches 1280. The products are spelled out
  // because the rectangles are compared for equality.
  auto minimapBoxes = [&] {
    size_t n = 0;
    for (const Gui::Command& c : b.game.gui().commands())
      if (c.kind == Gui::Command::Kind::Box &&
          c.rect == GuiRect{0.795f * 1280.0f, 0.69f * 720.0f, 0.205f * 1280.0f, 0.31f * 720.0f})
        ++n;
    return n;
  };
  // The switch and its label change at once even behind the start panel; the view itself waits
  // until no panel covers it.
  b.manager().showHideMinimap();
  EXPECT_EQ(b.text("Show/hide minimap"), "-");
  b.frame();
  EXPECT_FALSE(b.showing("Minimap view")) << "the start panel covers it";
  EXPECT_EQ(minimapBoxes(), 0u);
  b.startAndFade();
  EXPECT_TRUE(b.showing("Minimap view"));
  EXPECT_EQ(minimapBoxes(), 1u);
  b.manager().showHideMinimap();
  EXPECT_EQ(b.text("Show/hide minimap"), "+");
  b.frame();
  EXPECT_FALSE(b.showing("Minimap view"));
  EXPECT_EQ(minimapBoxes(), 0u);
  // Switched on again before the surrender, so it is the defeat panel that hides the view and not
  // the switch.
  b.manager().showHideMinimap();
  b.manager().surrender();
  b.frame();
  EXPECT_FALSE(b.showing("Minimap view")) << "the defeat panel covers it";
}

TEST(CastleManagerButtons, ShowHideUnitsTogglesTheUnitPanel) {
  CastleBattle b;
  b.open();
  // The unit panel is open at the start, so the first call hides it. The label names what the next
  // press does: plus to show, minus to hide.
  b.manager().showHideUnits();
  EXPECT_FALSE(b.showing("Character panel"));
  EXPECT_EQ(b.text("Show/hide units"), "+");
  b.manager().showHideUnits();
  EXPECT_TRUE(b.showing("Character panel"));
  EXPECT_EQ(b.text("Show/hide units"), "-");
}

TEST(CastleManagerButtons, HalfTurnLooksAtTheSameGroundFromTheOtherSide) {
  CastleBattle b;
  b.open();
  Object& camera = Camera::main(b.game)->object();
  camera.setPosition({3.0f, 30.0f, -40.0f});
  camera.setEulerAngles({40.0f, 0.0f, 0.0f});  // a battlefield camera, tilted down
  const glm::vec3 forward = camera.forward(), right = camera.right();
  // The point of the ground in the middle of the view, empty when there is none. From a height of
  // 30 with a tilt of 40 degrees it lies 30 / tan 40, about 35.75, ahead, so near z -4.25 for
  // ground at height 0.
  const std::optional<glm::vec3> centre = CamController::groundPoint(camera);
  ASSERT_TRUE(centre);
  b.manager().camrotate();
  // A half turn about the vertical through the view's centre: still looking down at it.
  EXPECT_NEAR(glm::distance(camera.forward(), glm::vec3(-forward.x, forward.y, -forward.z)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(camera.right(), -right), 0.0f, 1e-5f);
  const std::optional<glm::vec3> after = CamController::groundPoint(camera);
  ASSERT_TRUE(after) << "the field stays in view";
  EXPECT_NEAR(glm::distance(*after, *centre), 0.0f, 1e-3f);
  EXPECT_NEAR(camera.position().y, 30.0f, 1e-4f);
  // The camera ends as far beyond the centre as it was before it, near z 31.5. Turning it on the
  // spot would leave it at -40, looking away from the field.
  EXPECT_GT(camera.position().z, centre->z) << "now on the far side";
}

}  // namespace
}  // namespace outposts
