// The battle scenario of the benchmark, `outposts shot --columns` and the tests: a map of
// the catalogue opened through the loader, and the columns kept marching over its routes,
// which carry units their bases held, on every shipped map, frame after frame, so no
// population goes below empty and the battle's statistics stay counts of real units.
#include "scenes/BattleScenario.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../battle/ShippedMaps.h"
#include "../battle/UnitCensus.h"
#include "battle/UnitLedger.h"
#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/pathManager.h"
#include "battle/troopMover.h"
#include "platform/Game.h"
#include "scenes/MapFile.h"
#include "scenes/MapLoader.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kColumns = 100;
constexpr int kFrames = 60 * 30;
const std::string kBenchMaps = OUTPOSTS_TEST_DIR "/../bench/maps";

// Columns that carry units: a column of none is gone at its next frame without marching.
int columnsCarryingUnits(Game& game) {
  int n = 0;
  for (Object* column : game.findAllWithTag("Troop")) n += column->get<troopMover>()->troopPower > 0;
  return n;
}

// The (sender, target) node pairs of the routes of the active map, in the bases' order and
// each base's order of routes.
std::vector<std::pair<int32_t, int32_t>> routesOf(Game& game) {
  std::vector<std::pair<int32_t, int32_t>> routes;
  for (Object* base : game.findAllWithTag("Base"))
    for (const ObjectRef& path : base->get<baseManager>()->pathsToNodesInReach)
      routes.emplace_back(base->get<baseManager>()->nodeID, path->get<pathManager>()->toNodeID);
  return routes;
}

std::pair<int32_t, int32_t> nodesOf(const troopMover& column) {
  return {column.startPoint->get<baseManager>()->nodeID, column.destination->get<baseManager>()->nodeID};
}

class KeptColumns : public testing::TestWithParam<std::string> {};

// The frame loop of the shot: the scene's first frame, the columns, then frame after frame
// the columns topped up before the frame runs.
TEST_P(KeptColumns, NeverOverdrawTheirBases) {
  Game game;
  registerScenes(game, shippedData());
  ASSERT_EQ(openBattle(game, GetParam()), "");
  const int64_t start = census::startingUnits(game);
  MarchingColumns columns(kColumns);
  ASSERT_GE(columns.keepMarching(game), kColumns);
  ASSERT_GE(columnsCarryingUnits(game), kColumns);
  for (int frame = 1; frame < kFrames; ++frame) {
    game.input().beginFrame();
    ASSERT_GE(columns.keepMarching(game), kColumns) << "frame " << frame;  // the commanders send theirs too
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

INSTANTIATE_TEST_SUITE_P(EveryMap, KeptColumns, testing::ValuesIn(shipped::maps()), shipped::caseName);

// One more column than the map has routes: one down each route, in the order of the bases
// and of their routes, then round to the first again; each by the side that holds its base,
// a copy of the base's own template. Aerial bases have no routes and send none.
TEST(MarchingColumnsTest, ColumnsGoDownTheRoutesInTurn) {
  Game game;
  registerScenes(game, shippedData());
  ASSERT_EQ(openBattle(game, "scene14"), "");
  ASSERT_TRUE(game.findAllWithTag("Troop").empty());
  auto routes = routesOf(game);
  ASSERT_GT(routes.size(), 10u);
  const int count = static_cast<int>(routes.size()) + 1;
  MarchingColumns columns(count);
  EXPECT_EQ(columns.keepMarching(game), count);
  EXPECT_EQ(columns.launched(), count);
  std::vector<std::pair<int32_t, int32_t>> sent;
  for (Object* column : game.findAllWithTag("Troop")) {
    const troopMover& mover = *column->get<troopMover>();
    sent.push_back(nodesOf(mover));
    const baseManager& from = *mover.startPoint->get<baseManager>();
    EXPECT_EQ(from.baseAppliance, baseType::ground) << column->name();
    EXPECT_EQ(mover.troopAlliance, troopSideOf(from.baseAlliance)) << column->name();
    EXPECT_EQ(mover.troopPower, kMeasuringColumnUnits) << column->name();
    EXPECT_FLOAT_EQ(mover.speed, 1.0f) << column->name();
    EXPECT_FLOAT_EQ(mover.waypointRadius, kColumnWaypointRadius) << "the maps' template: " << column->name();
    EXPECT_TRUE(mover.pathToFollow) << column->name();
  }
  routes.push_back(routes.front());
  EXPECT_EQ(sent, routes);
  EXPECT_EQ(columns.keepMarching(game), count) << "enough on their way: none sent";
  EXPECT_EQ(columns.launched(), count);
  EXPECT_EQ(game.findAllWithTag("Troop").size(), static_cast<size_t>(count));
}

// `shot --script` may leave the battle: the routes of the old map are gone with its bases.
TEST(MarchingColumnsTest, ANewSceneHasItsRoutesFoundAgain) {
  Game game;
  registerScenes(game, shippedData());
  MarchingColumns columns(4);
  ASSERT_EQ(openBattle(game, "scene11"), "");
  ASSERT_EQ(columns.keepMarching(game), 4);
  // The menu has no bases: the routes of scene11 are not used on it.
  ASSERT_EQ(openBattle(game, "menu"), "the scene \"menu\" is no conquest battle: it has no bases");
  EXPECT_EQ(columns.keepMarching(game), 0) << "no bases, no routes";
  EXPECT_TRUE(game.findAllWithTag("Troop").empty());
  // From one battle straight to another, and from no routes to a battle: each map's own
  // routes, from its first.
  for (const char* scene : {"scene12", "scene13"}) {
    SCOPED_TRACE(scene);
    ASSERT_EQ(openBattle(game, scene), "");
    const auto routes = routesOf(game);
    ASSERT_EQ(columns.keepMarching(game), 4);
    const std::vector<Object*> sent = game.findAllWithTag("Troop");
    ASSERT_EQ(sent.size(), 4u);
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(nodesOf(*sent[i]->get<troopMover>()), routes[i]) << i;
  }
}

// A base short of a column's units is given the rest first, and the ledger says so.
TEST(MarchingColumnsTest, AShortBaseIsGivenWhatItLacksAsBroughtIn) {
  Game game;
  registerScenes(game, shippedData());
  ASSERT_EQ(openBattle(game, "scene11"), "");
  const auto routes = routesOf(game);
  for (Object* base : game.findAllWithTag("Base")) base->get<baseManager>()->baseCurrentPopulation = 2;
  const int64_t broughtBefore = game.shared<UnitLedger>().broughtIn;
  MarchingColumns columns(static_cast<int>(routes.size()));
  ASSERT_EQ(columns.keepMarching(game), static_cast<int>(routes.size()));
  std::map<int32_t, int> launches;  // sender node: columns sent
  for (const auto& route : routes) ++launches[route.first];
  for (Object* base : game.findAllWithTag("Base")) {
    const baseManager& b = *base->get<baseManager>();
    // The first launch of a base tops it up to one column's units and takes them all.
    EXPECT_EQ(b.baseCurrentPopulation, launches.count(b.nodeID) ? 0 : 2) << base->name();
  }
  int64_t expected = 0;
  for (const auto& [node, count] : launches) expected += count * kMeasuringColumnUnits - 2;
  EXPECT_EQ(game.shared<UnitLedger>().broughtIn - broughtBefore, expected);
}

TEST(OpenBattleTest, SaysWhyAScenePlaysNoBattle) {
  Game game;
  game.scenes().add("nothing", [](Game& g) { g.createObject("nothing"); });
  game.scenes().add("faulty", [](Game& g) { g.createObject("never built"); },
                    [](Game&) { return std::string("faulty.json: bases: the map has no player base"); });
  game.scenes().refuse("broken", "broken.json: line 1, column 2: syntax error");
  const struct {
    const char* scene;
    std::string why;
  } cases[] = {
      {"nothing", "the scene \"nothing\" is no conquest battle: it has no bases"},
      {"faulty", "faulty.json: bases: the map has no player base"},
      {"broken", "the scene \"broken\" is missing: broken.json: line 1, column 2: syntax error"},
      {"nowhere", game.scenes().whyMissing("nowhere")},
  };
  for (const auto& c : cases) EXPECT_EQ(openBattle(game, c.scene), c.why) << c.scene;
  EXPECT_EQ(game.find("never built"), nullptr);
}

// The benchmark's battle is a map like any other: valid, built by the loader with both
// commanders, and its ground bases send columns down every route.
TEST(BenchmarkBattleTest, TheGridMapIsAValidBattleWithCommandersAndRoutes) {
  const MapReadResult read = readMapFile(kBenchMaps + "/grid-200.json", "grid-200.json");
  ASSERT_TRUE(read.ok()) << testing::PrintToString(read.faults);
  EXPECT_EQ(read.map.bases.size(), 200u);
  Game game;
  registerMapScenes(game.scenes(), kBenchMaps);
  ASSERT_EQ(openBattle(game, read.map.scene), "");
  EXPECT_EQ(game.findAllWithTag("Base").size(), 200u);
  for (const char* name : {"EnemyAI", "OutlanderAI", "GameManager", "GlobalTouchManager"})
    EXPECT_NE(game.find(name), nullptr) << name;
  EXPECT_EQ(routesOf(game).size(), read.map.paths.size());
  MarchingColumns columns(static_cast<int>(read.map.paths.size()));
  EXPECT_EQ(columns.keepMarching(game), static_cast<int>(read.map.paths.size()));
}

}  // namespace
}  // namespace outposts
