// Units never come from nothing: whole bot battles on every shipped map, held on every
// frame to the count of where the units came from and where they went.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedMaps.h"
#include "UnitCensus.h"
#include "battle/BattleBot.h"
#include "battle/UnitLedger.h"
#include "battle/botPlayer.h"
#include "battle/gameManager.h"
#include "platform/Game.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kLongestBattle = 900.0;  // seconds of game time, as `outposts sim`

// Looks for a botPlayer on the map's own objects, so the answer holds only once the scene has
// loaded.
bool playsItself(const Game& game) {
  for (const auto& object : game.objects())
    if (object->get<botPlayer>()) return true;
  return false;
}

class ShippedMapConservation : public testing::TestWithParam<std::string> {};

// Each seed plays in a Game of its own, so no ledger or shared state carries over from one battle
// to the next. A map that failed to load stops the test before anything is counted.
TEST_P(ShippedMapConservation, BotBattleAccountsForEveryUnitOnEveryFrame) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    GameConfig config;
    config.seed = seed;
    Game game(std::move(config));
    registerScenes(game, shippedData());
    game.loadScene(GetParam());
    game.tick(kFrame);
    ASSERT_EQ(game.activeSceneName(), GetParam());
    const int64_t start = census::startingUnits(game);
    ASSERT_GT(start, 0);

    // A map that brings its own botPlayer plays without the BattleBot, otherwise two bots would
    // give orders in one battle.
    const bool botPlays = !playsItself(game);
    BattleBot bot;
    const auto& state = game.shared<gameManager::Shared>();
    // Checked once before the loop so that the first frame counts too. The loop stops at the first
    // fault, which leaves `frame` at the frame that broke the count.
    std::string fault = census::conservationFault(game, start);
    int frame = 1;
    while (fault.empty() && !state.GameIsFinished && game.clock().timeSinceLevelLoad() < kLongestBattle) {
      // The bot acts between beginFrame() and tick(), so its orders belong to the frame about to
      // run.
      game.input().beginFrame();
      if (botPlays) bot.beforeFrame(game);
      game.tick(kFrame);
      ++frame;
      fault = census::conservationFault(game, start);
    }
    EXPECT_EQ(fault, "") << "frame " << frame;
    const UnitLedger& ledger = game.shared<UnitLedger>();
    EXPECT_GT(ledger.bred, 0) << "the battle bred nothing: nothing was checked";
    EXPECT_GT(ledger.destroyed, 0) << "no fight in " << frame << " frames: nothing was checked";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryMap, ShippedMapConservation, testing::ValuesIn(shipped::maps()),
                         shipped::caseName);

}  // namespace
}  // namespace outposts
