// The HUD and the results panel on a real campaign map, with the referee deciding the end.
#include <gtest/gtest.h>

#include <string>

#include "PresentationFixture.h"
#include "battle/baseManager.h"
#include "platform/Game.h"
#include "scenes/BattlePresentation.h"
#include "scenes/MapLoader.h"

namespace outposts {
namespace {

using presentation::Battle;

void openMap(Battle& b, const std::string& scene) {
  b.game.scenes().add(scene, [scene](Game& g) {
    // The loader adds the HUD and the results panel itself.
    buildMapScene(g, readMapFile(std::string(OUTPOSTS_ASSET_DIR) + "/maps/" + scene + ".json", scene + ".json"));
  });
  b.game.loadScene(scene);
  b.frame();
}

TEST(HudInBattle, ButtonsAreReachedAboveTheMap) {
  Battle b;
  openMap(b, "scene11");
  ASSERT_NE(b.game.find("GameManager"), nullptr);
  b.tap("pauseBtn");
  EXPECT_EQ(b.game.clock().timeScale(), 0.001f);
  b.frame();
  b.tap("_resume");
  EXPECT_EQ(b.game.clock().timeScale(), 1.0f);
  b.tap("_sound");
  EXPECT_EQ(b.game.prefs().getInt("soundEnabled"), 1);
}

TEST(ResultsInBattle, RefereesVictoryIsRevealedSavedAndLeftByTheNextButton) {
  Battle b;
  openMap(b, "scene11");
  EXPECT_FALSE(b.object("holder").activeInHierarchy());
  // Every base the player's before any column marches: the next status check ends the battle.
  for (Object* base : b.game.findAllWithTag("Base")) base->get<baseManager>()->baseAlliance = baseSide::captured;
  b.seconds(2.5);  // the next status check, then the fade
  ASSERT_TRUE(b.game.shared<gameManager::Shared>().GameIsFinished);
  EXPECT_EQ(b.text("winLoseText"), "You Win");
  EXPECT_EQ(b.object("HUD").localPosition(), glm::vec3(8.88f, 0.0f, 5.14f));
  EXPECT_GT(b.game.prefs().getInt("userExperience"), 0);
  EXPECT_EQ(b.game.prefs().getInt("playerLevelForCampaign_1"), 10);
  const float record = b.game.prefs().getFloat("userRecord_Level_11_Campaign_1");
  EXPECT_GE(record, 2.0f);
  EXPECT_LE(record, 4.0f);

  b.tap("pauseBtn");  // under the panel now: the panel takes the tap
  EXPECT_EQ(b.game.clock().timeScale(), 1.0f);
  b.loads.clear();
  b.tap("__nextLevel");
  b.seconds(1.6);
  EXPECT_EQ(b.loads, std::vector<std::string>{"levelSelection-c#"});
}

}  // namespace
}  // namespace outposts
