// `outposts sim` and its bot: a battle played to the end through real taps, and a report
// that depends on the seed alone.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BattleFixture.h"
#include "app/Cli.h"
#include "app/SimCommand.h"
#include "battle/BattleBot.h"
#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/globalTouchManager.h"
#include "battle/sceneGraph.h"
#include "battle/troopMover.h"
#include "platform/Game.h"
#include "platform/Physics.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

using S = baseSide;

// One row of a test map: reach lists the nodes this base can send to, and x is its place in the
// row.
struct MapBase {
  baseSide side;
  int32_t node;
  std::vector<int32_t> reach;
  int32_t population;
  float production;
  float x;
};

// A battle map in a row along x: the bases, the ground, the ring, the camera, the input
// and the referee.
void buildMap(Game& game, const std::vector<MapBase>& map) {
  addTopDownCamera(game);
  Object& ground = game.createObject("Ground");
  ground.setTag("Deactivator");
  ground.add<BoxCollider>().size = {16.0f, 0.1f, 9.0f};
  for (const MapBase& m : map) {
    Object& o = fixture::addBase(game, m.side, baseType::ground, m.node, 60, m.population, 1, m.reach,
                                 {m.x, 0.2f, 0.0f});
    // The collider gives a ray cast from the screen something to hit, so a tap at the base's
    // position can find it.
    o.add<BoxCollider>();
    fixture::baseOf(o).baseProductionSpeed = m.production;
  }
  fixture::addSceneGraph(game);
  Object& ring = game.createObject("Selection ring");
  game.createObject("Referee").add<gameManager>();
  Object& input = game.createObject("Input");
  input.setTag("GlobalTouchManager");
  input.add<globalTouchManager>().selectionCircle = &ring;
}

// The player's big base, a small neutral and a small enemy base that it reaches. The
// enemy has no commander here, so a sound player takes both.
const std::vector<MapBase> kSmallMap = {
    {S::captured, 1, {2, 3}, 20, 2.0f, -5.0f},
    {S::neutral, 2, {}, 4, 0.0f, 0.0f},
    {S::enemy, 3, {1}, 3, 0.5f, 5.0f},
};

// The second scene loads but holds neither bases nor a referee, which is what the refusal test
// needs.
void testScenes(SceneCatalogue& catalogue) {
  catalogue.add("small map", [](Game& g) { buildMap(g, kSmallMap); });
  catalogue.add("empty", [](Game& g) { g.createObject("nothing"); });
}

struct SimRun {
  int status;
  std::string out;
  std::string err;
};

// Takes the options by value, so setting data and scenes here leaves the caller's copy alone and a
// test can pass the same options to two runs.
SimRun sim(SimOptions options) {
  options.data = shippedData();
  options.scenes = testScenes;
  std::ostringstream out, err;
  const int status = runSim(options, out, err);
  return {status, out.str(), err.str()};
}

SimOptions smallMap(const std::string& player, double seconds = 120.0) {
  SimOptions options;
  options.scene = "small map";
  options.player = player;
  options.seconds = seconds;
  return options;
}

// The player's 20 units face garrisons of 4 and 3, so both other bases should fall. The newline in
// each expected string ends the value, so a count of 20 would not pass for 2.
TEST(SimTest, BotTakesTheSmallMap) {
  const SimRun run = sim(smallMap("bot"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("result: WIN\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("baseCaptured: 2\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("baseLost: 0\n"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("wall time: "), std::string::npos);
  // Wall time differs between equal runs and would break the comparison of reports.
  EXPECT_EQ(run.out.find("wall"), std::string::npos) << "the wall time stays off stdout";
}

// Running out of time is still status 0, with the result telling the difference. Thirty seconds at
// 60 frames a second make 1800 frames, and the report counts one more.
TEST(SimTest, IdlePlayerRunsOutOfTime) {
  const SimRun run = sim(smallMap("idle", 30.0));
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("result: UNFINISHED\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("clock: 00 : 30\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("baseCaptured: 0\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("frames: 1801\n"), std::string::npos) << run.out;
}

TEST(SimTest, SameSeedGivesTheSameReport) {
  SimOptions options = smallMap("bot");
  options.seed = 7;
  const SimRun first = sim(options);
  const SimRun second = sim(options);
  EXPECT_EQ(first.out, second.out);
  // Two empty reports would also be equal, so the comparison needs this check.
  EXPECT_FALSE(first.out.empty());
}

TEST(SimTest, JsonReportAgreesWithThePlainOne) {
  SimOptions options = smallMap("bot");
  const SimRun plain = sim(options);
  options.json = true;
  const SimRun json = sim(options);
  ASSERT_EQ(json.status, 0);
  const nlohmann::json report = nlohmann::json::parse(json.out);
  std::istringstream lines(plain.out);
  std::string line;
  int fields = 0;
  while (std::getline(lines, line)) {
    // Splits at the first separator only: "clock: 00 : 30" gives the key "clock" and the value "00
    // : 30".
    const size_t colon = line.find(": ");
    ASSERT_NE(colon, std::string::npos) << line;
    const std::string key = line.substr(0, colon), value = line.substr(colon + 2);
    ASSERT_TRUE(report.contains(key)) << key;
    const nlohmann::json& field = report[key];
    // The JSON type picks the comparison: text and integers must match exactly, while other
    // numbers may differ by half a unit in the third decimal, since the plain line can be rounded.
    if (field.is_string())
      EXPECT_EQ(field.get<std::string>(), value) << key;
    else if (field.is_number_integer())
      EXPECT_EQ(std::to_string(field.get<int64_t>()), value) << key;
    else
      EXPECT_NEAR(field.get<double>(), std::stod(value), 5e-4) << key;
    ++fields;
  }
  // Every field of the lines, and the battle's story after them, which only the JSON carries.
  EXPECT_EQ(static_cast<size_t>(fields) + 1, report.size());
  // The count above only shows that one field is extra; this shows which one it is.
  EXPECT_TRUE(report.contains("series") && report["series"].is_object());
}

// An unknown name and a scene without a battle end alike: status 2, nothing on stdout, and the
// scene's name on stderr.
TEST(SimTest, RefusesScenesThatAreNoBattle) {
  for (const char* scene : {"no such map", "empty"}) {
    SimOptions options;
    options.scene = scene;
    const SimRun run = sim(options);
    EXPECT_EQ(run.status, 2) << scene;
    EXPECT_TRUE(run.out.empty()) << scene;
    EXPECT_NE(run.err.find(scene), std::string::npos) << run.err;
  }
}

TEST(SimTest, CommandLineRunsTheGamesOwnMaps) {
  std::ostringstream out, err;
  const char* unknown[] = {"outposts", "sim", "--scene", "no such map"};
  EXPECT_EQ(runCommandLine(4, unknown, out, err), 2);
  EXPECT_NE(err.str().find("no such map"), std::string::npos);

  // A separate game registers the scenes just to ask whether scene11 exists, so a build without it
  // skips the rest instead of failing.
  Game probe;
  registerScenes(probe, shippedData());
  if (probe.scenes().indexOf("scene11") < 0) GTEST_SKIP() << "no scene11 in this build";
  const char* battle[] = {"outposts", "sim", "--scene", "scene11", "--seed", "3", "--seconds", "60"};
  // Both runs' stderr goes to one ignored stream, because the wall time written there may differ;
  // only stdout is compared.
  std::ostringstream first, second, ignored;
  ASSERT_EQ(runCommandLine(8, battle, first, ignored), 0);
  ASSERT_EQ(runCommandLine(8, battle, second, ignored), 0);
  EXPECT_EQ(first.str(), second.str());
  EXPECT_NE(first.str().find("frames: "), std::string::npos);
}

// The bot on its own, frame by frame, through a game that a test looks into.
class SimBotTest : public ::testing::Test {
 protected:
  // The lambda holds its own copy of the map, so the scene does not depend on the caller's
  // temporary list. The tests index bases in the order of the map's rows.
  void play(const std::vector<MapBase>& map) {
    game.scenes().add("map", [map](Game& g) { buildMap(g, map); });
    game.loadScene("map");
    game.tick(fixture::kFrame);
    game.findAllWithTag("Base", bases);
  }
  // Plays on for the given game time from wherever the clock stands. The bot must act between
  // beginFrame and tick, so that its press belongs to the frame the tick plays. Each column is
  // recorded once, when first seen, so its units are those it set out with.
  void run(double seconds) {
    const double end = game.clock().preciseTime() + seconds;
    while (game.clock().preciseTime() < end) {
      game.input().beginFrame();
      bot.beforeFrame(game);
      game.tick(fixture::kFrame);
      for (Object* column : game.findAllWithTag("Troop"))
        if (!seen(column)) launched.push_back({fixture::moverOf(*column).startPoint.get(),
                                               fixture::moverOf(*column).destination.get(),
                                               fixture::moverOf(*column).troopPower, column});
    }
  }
  bool seen(Object* column) const {
    for (const Launch& l : launched)
      if (l.column == column) return true;
    return false;
  }
  // The column pointer serves only as an identity to compare, as the object itself may be gone by
  // the time a test reads the list.
  struct Launch {
    Object* from;
    Object* to;
    int32_t units;
    Object* column;
  };

  Game game;
  BattleBot bot;
  std::vector<Object*> bases;
  std::vector<Launch> launched;
};

// Base 1 reaches only base 2, and its 15 units could not beat the enemy's 40 anyway. With no
// production the numbers stay put, so the one useful order moves all 15 forward: two taps select
// them and a third picks the destination.
TEST_F(SimBotTest, ReinforcesTheFrontierWhenNothingCanBeTaken) {
  play({{S::captured, 1, {2}, 15, 0.0f, -5.0f},
        {S::captured, 2, {1, 3}, 1, 0.0f, 0.0f},
        {S::enemy, 3, {2}, 40, 0.0f, 5.0f}});
  run(2.0);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].from, bases[0]);
  EXPECT_EQ(launched[0].to, bases[1]);
  EXPECT_EQ(launched[0].units, 15) << "a full selection: two taps";
  EXPECT_EQ(bot.ordersPlaced(), 1);
  EXPECT_EQ(bot.tapsMade(), 3);
}

// One tap selects half of 30, and 15 are enough against 6 neutral units, so a second tap on the
// target completes the order.
TEST_F(SimBotTest, SendsHalfWhenHalfIsEnough) {
  play({{S::captured, 1, {2}, 30, 0.0f, -5.0f},
        {S::neutral, 2, {}, 6, 0.0f, 0.0f},
        {S::enemy, 3, {}, 50, 0.0f, 5.0f}});  // out of reach: the battle goes on
  run(1.0);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].to, bases[1]);
  EXPECT_EQ(launched[0].units, 15);
  EXPECT_EQ(bot.tapsMade(), 2);
}

// Even all 8 units would outnumber the 7 defenders by just one, and the bot is expected to refuse
// so thin a margin. There is no second base to reinforce and no production to change the odds, so
// five seconds pass without a tap.
TEST_F(SimBotTest, HoldsBackWhenNothingCanBeWon) {
  play({{S::captured, 1, {2}, 8, 0.0f, -5.0f}, {S::enemy, 2, {1}, 7, 0.0f, 5.0f}});
  run(5.0);
  EXPECT_TRUE(launched.empty());
  EXPECT_EQ(bot.tapsMade(), 0);
}

}  // namespace
}  // namespace outposts
