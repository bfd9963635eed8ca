// `outposts shot --columns N`: the columns it keeps marching for a measurement carry units
// their bases held, on every shipped map, frame after frame, so no population goes below
// empty and the battle's statistics stay counts of real units.
#include <gtest/gtest.h>

#include <string>

#include "../battle/ShippedMaps.h"
#include "../battle/UnitCensus.h"
#include "app/WindowRunner.h"
#include "battle/UnitLedger.h"
#include "battle/gameManager.h"
#include "battle/troopMover.h"
#include "platform/Game.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kColumns = 100;
constexpr int kFrames = 60 * 30;

class ShotColumns : public testing::TestWithParam<std::string> {};

// Columns that carry units: a column of none is gone at its next frame without marching.
int columnsCarryingUnits(Game& game) {
  int n = 0;
  for (Object* column : game.findAllWithTag("Troop")) n += column->get<troopMover>()->troopPower > 0;
  return n;
}

// The frame loop of the shot: the scene's first frame, the columns, then frame after frame
// the columns topped up before the frame runs.
TEST_P(ShotColumns, KeptColumnsNeverOverdrawTheirBases) {
  Game game;
  registerScenes(game, shippedData());
  game.loadScene(GetParam());
  game.tick(kFrame);
  ASSERT_EQ(game.activeSceneName(), GetParam());
  const int64_t start = census::startingUnits(game);
  size_t next = 0;
  ASSERT_GE(keepColumnsMarching(game, kColumns, next), kColumns);
  ASSERT_GE(columnsCarryingUnits(game), kColumns);
  for (int frame = 1; frame < kFrames; ++frame) {
    game.input().beginFrame();
    ASSERT_GE(keepColumnsMarching(game, kColumns, next), kColumns) << "frame " << frame;  // the commanders send theirs too
    ASSERT_GE(columnsCarryingUnits(game), kColumns) << "frame " << frame;
    game.tick(kFrame);
    const std::string fault = census::conservationFault(game, start);
    ASSERT_EQ(fault, "") << "frame " << frame;
  }
  const auto& stats = game.shared<gameManager::Shared>();
  EXPECT_GE(stats.unitDestroyed, 0);
  EXPECT_GE(stats.unitLost, 0);
  EXPECT_GT(game.shared<UnitLedger>().destroyed, 0) << "no column arrived: nothing was checked";
}

INSTANTIATE_TEST_SUITE_P(EveryMap, ShotColumns, testing::ValuesIn(shipped::maps()), shipped::caseName);

}  // namespace
}  // namespace outposts
