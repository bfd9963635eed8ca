// The rank computation and the experience bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "PresentationFixture.h"
#include "battle/gameManager.h"
#include "platform/Game.h"
#include "results/rankManager.h"
#include "results/xpBarScaler.h"

namespace outposts {
namespace {

// Each rank is tried at its first and last value. The steps are 4000 wide, so 11999 gives index 2
// and 12000 gives 3; from 20000 on the index stays at 5, up to the largest int32_t.
TEST(RankTable, BoundsAreInclusiveFromBelow) {
  struct Case {
    int32_t exp;
    int32_t index;
    const char* title;
  } cases[] = {
      {0, 0, "Soldier [lvl 0]"},       {3999, 0, "Soldier [lvl 0]"},     {4000, 1, "Private [lvl 1]"},
      {7999, 1, "Private [lvl 1]"},    {8000, 2, "Lieutenant [lvl 2]"},  {11999, 2, "Lieutenant [lvl 2]"},
      {12000, 3, "Captain [lvl 3]"},   {15999, 3, "Captain [lvl 3]"},    {16000, 4, "Colonel [lvl 4]"},
      {19999, 4, "Colonel [lvl 4]"},   {20000, 5, "General [lvl 5]"},    {1000000, 5, "General [lvl 5]"},
      {INT32_MAX, 5, "General [lvl 5]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exp);
    // A new game for each value, so a rank left by the previous one cannot satisfy the checks.
    Game game;
    rankManager::updateRankState(game, c.exp);
    EXPECT_EQ(game.prefs().getInt("rankIndex"), c.index);
    EXPECT_EQ(game.prefs().getString("currentRank"), c.title);
  }
}

// Below zero no rank matches, so the stored pair has to survive untouched, and an empty store has
// to stay empty rather than receive rank 0.
TEST(RankTable, NegativeExperienceKeepsTheStoredRank) {
  for (int32_t exp : {-1, -4000, INT32_MIN}) {
    SCOPED_TRACE(exp);
    Game game;
    game.prefs().setInt("rankIndex", 3);
    game.prefs().setString("currentRank", "Captain [lvl 3]");
    rankManager::updateRankState(game, exp);
    EXPECT_EQ(game.prefs().getInt("rankIndex"), 3);
    EXPECT_EQ(game.prefs().getString("currentRank"), "Captain [lvl 3]");
  }
  Game empty;
  rankManager::updateRankState(empty, -1);
  EXPECT_TRUE(empty.prefs().list().empty());
}

// The thresholds and titles are filled in even when the experience is negative and no rank is
// written, so -5 is enough to read them.
TEST(RankTable, SharedThresholdsAreFilledByTheComputation) {
  Game game;
  rankManager::updateRankState(game, -5);
  const auto& s = game.shared<rankManager::Shared>();
  EXPECT_EQ(s.rank_lvl_1_min, 4000);
  EXPECT_EQ(s.rank_lvl_5_min, 20000);
  EXPECT_EQ(s.rank_lvl_3_lable, "Captain [lvl 3]");
}

// A bar and its arrow in one parent, on a scene built in code.
struct BarScene {
  Game game;
  Object* bar = nullptr;
  Object* arrow = nullptr;

  // The experience is stored before the scene loads because the bar reads it as it starts. The
  // builder fills bar and arrow, so they are valid once loadScene() and the first tick have run.
  explicit BarScene(int32_t experience, bool withSceneGraph = false) {
    game.prefs().setInt("userExperience", experience);
    game.scenes().add("bar", [this, withSceneGraph](Game& g) {
      // The presence of this object is what makes the bar treat the scene as a battle.
      if (withSceneGraph) g.createObject("___SceneGraph");
      Object& track = g.createObject("track");
      arrow = &g.createObject("arrow", &track);
      arrow->setLocalPosition({-0.3f, 0.2f, 0.0f});
      bar = &g.createObject("bar", &track);
      bar->setLocalPosition({0.1f, 0.1f, 0.0f});
      bar->setLocalScale({0.25f, 1.0f, 1.0f});
      // The arrow is attached before the first tick, so the bar already has it when it first
      // places both.
      bar->add<xpBarScaler>().arrowObject = arrow;
    });
    game.loadScene("bar");
    game.tick(presentation::kFrame);
  }
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.4 s is 24 frames even if the product falls just
    // under 24.
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) game.tick(presentation::kFrame);
  }
};

TEST(ExperienceBar, LengthAndArrowFollowTheExperienceUpToTheirLimits) {
  struct Case {
    int32_t exp;
    float barZ, barLength, arrowZ;
  } cases[] = {
      {0, -4.3f, 0.0f, -4.3f},
      {9300, -2.3f, 4.65f, -0.504082f},
      {20000, 0.0f, 10.0f, 3.863265f},   // the bar at its limits, the arrow just short of its own
      {24500, 0.0f, 10.0f, 3.9f},        // 5.7 before the arrow's limit
      {500000, 0.0f, 10.0f, 3.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exp);
    BarScene s(c.exp);
    EXPECT_NEAR(s.bar->localPosition().z, c.barZ, 1e-4f);
    EXPECT_NEAR(s.bar->localScale().z, c.barLength, 1e-4f);
    EXPECT_NEAR(s.arrow->localPosition().z, c.arrowZ, 1e-4f);
    // Only z may change: the offsets and the scale given in BarScene must come through as they
    // were.
    EXPECT_EQ(s.bar->localPosition().x, 0.1f);
    EXPECT_EQ(s.bar->localScale().x, 0.25f);
    EXPECT_EQ(s.arrow->localPosition().x, -0.3f);
  }
}

TEST(ExperienceBar, RereadsHalfASecondAfterTheBattleOnlyInABattleScene) {
  for (bool battleScene : {false, true}) {
    SCOPED_TRACE(battleScene);
    BarScene s(0, battleScene);
    // Changed after the bar's first read, so xp stays at 0 until the bar reads the store again.
    s.game.prefs().setInt("userExperience", 8000);
    s.run(1.0);
    EXPECT_EQ(s.bar->get<xpBarScaler>()->xp, 0.0f) << "the battle is not over";
    s.game.shared<gameManager::Shared>().GameIsFinished = true;
    // The wait starts with the end of the battle, not with the scene: after 0.4 s nothing has
    // changed, and 0.2 s more passes the half second.
    s.run(0.4);
    EXPECT_EQ(s.bar->get<xpBarScaler>()->xp, 0.0f);
    s.run(0.2);
    EXPECT_EQ(s.bar->get<xpBarScaler>()->xp, battleScene ? 8000.0f : 0.0f);
    EXPECT_EQ(s.bar->get<xpBarScaler>()->fetchPrefs, battleScene);
    // 8000 / 2000 gives a length of 4 once the new value is read; outside a battle scene the bar
    // stays empty.
    EXPECT_NEAR(s.bar->localScale().z, battleScene ? 4.0f : 0.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace outposts
