// A career end to end: from the splash screen into the first conquest level, a battle won
// by real taps, the results saved, on to the next level — and the career found again when
// the game starts anew on the same store file.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "app/HeadlessRunner.h"
#include "battle/BattleBot.h"
#include "battle/gameManager.h"
#include "platform/Game.h"
#include "platform/Physics.h"
#include "platform/PrefStore.h"
#include "platform/Script.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::unique_ptr<Game> startGame(const std::string& store) {
  GameConfig config;
  config.seed = 5;
  PrefStoreOpenResult opened = openSqlitePrefStore(store);
  config.prefs = std::move(opened.store);
  auto game = std::make_unique<Game>(std::move(config));
  registerScenes(*game, shippedData());
  game->loadScene(0);
  game->tick(kFrame);
  return game;
}

// Plays a script as the headless runner does; false when it fails.
bool playScript(Game& game, const std::string& text) {
  ScriptParseResult parsed = parseScript(text);
  if (!parsed.ok) return false;
  ScriptPlayer player(std::move(parsed.commands), scriptHooksFor(game));
  for (;;) {
    game.input().beginFrame();
    ScriptPlayer::Status status = player.step(game.input(), static_cast<float>(kFrame));
    if (status == ScriptPlayer::Status::Failed) {
      ADD_FAILURE() << player.error();
      return false;
    }
    if (status != ScriptPlayer::Status::Running) return true;
    game.tick(kFrame);
  }
}

TEST(Career, AWonBattleIsSavedAndFoundOnTheNextStart) {
  auto dir = std::filesystem::temp_directory_path() / ("outposts-career-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string store = (dir / "prefs.sqlite").string();
  {
    PrefStoreOpenResult opened = openSqlitePrefStore(store);
    ASSERT_TRUE(opened.store);
    opened.store->setInt("SavedLevel10", 1);  // the castle levels are won: level 11 is open
  }
  {
    auto game = startGame(store);
    ASSERT_TRUE(playScript(*game,
                           "wait 3.2\n"
                           "expect-scene menu\n"
                           "tap MenuButton_01\n"
                           "wait 0.7\n"
                           "expect-scene levelselect\n"
                           "tap MenuButton_11\n"
                           "wait 0.7\n"
                           "expect-scene scene11\n"));
    // The bot plays the player's side by real presses on the bases.
    BattleBot bot;
    auto& battle = game->shared<gameManager::Shared>();
    for (int frame = 0; frame < 60 * 600 && !battle.GameIsFinished; ++frame) {
      game->input().beginFrame();
      bot.beforeFrame(*game);
      game->tick(kFrame);
    }
    ASSERT_TRUE(battle.GameIsFinished);
    ASSERT_EQ(battle.winOrLose, "WIN");
    EXPECT_GT(bot.ordersPlaced(), 0);
    // The panel slides in and saves; its next-level button leads to the conquest level list,
    // where level 12 is the next one to play.
    ASSERT_TRUE(playScript(*game,
                           "wait 6\n"
                           "tap __nextLevel\n"
                           "wait 2\n"
                           "expect-scene levelSelection-c#\n"
                           "tap LevelButton_12\n"
                           "wait 2\n"
                           "expect-scene scene12\n"));
    EXPECT_GT(game->prefs().getInt("userExperience"), 0);
  }
  {
    auto game = startGame(store);  // a new run on the same file
    PrefStore& prefs = game->prefs();
    EXPECT_GT(prefs.getInt("userExperience"), 0);
    EXPECT_NE(prefs.getString("currentRank"), "");
    EXPECT_GT(prefs.getFloat("userRecord_Level_11_Campaign_1"), 0.0f);
    EXPECT_EQ(prefs.getInt("playerLevelForCampaign_1"), 10) << "level 11 won: the counter stops at 10";
    EXPECT_GT(prefs.getInt("totalCapturedBase"), 0);
    EXPECT_EQ(prefs.hasKey("tmpLevelGoldTime"), false);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace outposts
