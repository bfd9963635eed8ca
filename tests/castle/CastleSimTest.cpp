// `outposts sim` on a castle level: Start is clicked, the castle bot buys and places units
// through real clicks, and a seed gives the same report every time. Then the bot itself on
// the first level: it places a group at once, in one spot, draws its choices from the seed,
// and drops the bomb on a bunch of enemies but not on a few.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/SimCommand.h"
#include "castle/CastleBot.h"
#include "castle/Character.h"
#include "castle/CharacterManager.h"
#include "castle/EnemySpawner.h"
#include "platform/Game.h"
#include "platform/PrefStore.h"
#include "scenes/LevelLoader.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

struct CastleRun {
  int status = -1;
  std::string out;
};

CastleRun castleSim(const std::string& player, double seconds, uint64_t seed = 7) {
  SimOptions options;
  options.data = shippedData();
  options.scene = "scene1";
  options.seed = seed;
  options.seconds = seconds;
  options.player = player;
  std::ostringstream out, err;
  CastleRun run;
  run.status = runSim(options, out, err);
  run.out = out.str();
  return run;
}

int valueOf(const std::string& report, const std::string& name) {
  const size_t at = report.find(name + ": ");
  if (at == std::string::npos) return -1;
  return std::stoi(report.substr(at + name.size() + 2));
}

TEST(CastleSimTest, SameSeedGivesTheSameReportAndTheBotSpendsGold) {
  const CastleRun first = castleSim("bot", 30.0);
  const CastleRun second = castleSim("bot", 30.0);
  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(first.out, second.out);
  EXPECT_EQ(first.out.rfind("result: ", 0), 0u) << first.out;
  EXPECT_GT(valueOf(first.out, "unitsPlaced"), 0) << first.out;

  // The idle player only clicks Start: in the same time it keeps every coin of its income.
  const CastleRun idle = castleSim("idle", 30.0);
  ASSERT_EQ(idle.status, 0);
  EXPECT_EQ(valueOf(idle.out, "unitsPlaced"), 0) << idle.out;
  EXPECT_GT(valueOf(idle.out, "gold"), valueOf(first.out, "gold") + 100) << "the bot spent its gold";
  EXPECT_NE(idle.out.find("result: UNFINISHED"), std::string::npos) << "Start was clicked: 30 s of battle ran";
  EXPECT_NE(idle.out.find("finishTime: 30."), std::string::npos) << idle.out;
}

TEST(CastleSimTest, TheSeedChangesTheBotsBattle) {
  // The first level's enemies always come from the same points, so only the bot's own
  // choices can tell the seeds apart.
  std::set<std::string> reports;
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    const CastleRun run = castleSim("bot", 40.0, seed);
    ASSERT_EQ(run.status, 0);
    reports.insert(run.out);
  }
  EXPECT_GT(reports.size(), 1u) << "four seeds, one battle";
}

// The first level loaded as `outposts sim` loads it, with the bot playing.
class CastleBotOnScene1 : public testing::Test {
 protected:
  CastleBotOnScene1() : game(config()) {
    registerScenes(game, shippedData());
    load();
  }
  // From a folder of levels of its own.
  explicit CastleBotOnScene1(const std::string& levelDir) : game(config()) {
    registerLevelScenes(game.scenes(), levelDir);
    load();
  }

  void load() {
    game.loadScene("scene1");
    game.tick(kHeadlessFrameTime);
  }

  static GameConfig config() {
    GameConfig c;
    c.seed = 3;
    c.prefs = makeMemoryPrefStore();
    return c;
  }

  void frame() {
    game.input().beginFrame();
    bot.beforeFrame(game);
    game.tick(kHeadlessFrameTime);
  }

  // Frames until Start is clicked and the battle runs.
  void start() {
    for (int i = 0; i < 600 && !bot.started(); ++i) frame();
    ASSERT_TRUE(bot.started());
  }

  CharacterManager& roster() { return *game.find("Manager")->get<CharacterManager>(); }

  Game game;
  CastleBot bot;
};

TEST_F(CastleBotOnScene1, TheFirstGroupIsPlacedAtOnceInOneSpot) {
  start();
  std::vector<Object*> knights;
  int frames = 0;
  for (; frames < 600 && knights.empty(); ++frames) {
    frame();
    knights = game.findAllWithTag("Knight");
  }
  ASSERT_FALSE(knights.empty()) << "the bot placed nothing in 10 s with 500 gold";
  // Each unit takes a press and a release, after one press on its button.
  for (int i = 0; i < 2 * CastleBot::kGroupMax; ++i) frame();
  knights = game.findAllWithTag("Knight");
  ASSERT_GE(static_cast<int>(knights.size()), CastleBot::kGroupMin) << "a whole group, not one unit";
  EXPECT_EQ(static_cast<int>(knights.size()), bot.unitsOrdered()) << "every click placed a unit";
  for (const Object* knight : knights)
    EXPECT_LT(glm::distance(knight->position(), knights.front()->position()), 8.0f) << "one spot";
  // The roster's best buy for its price is the knight (damage 12, lives 120, price 100).
  const Character* first = knights.front()->get<Character>();
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->damage, 12.0f);
}

// The first level with the tutorial written for it, in a folder of its own.
std::string tutorialLevelDir() {
  const std::string dir = testing::TempDir() + "/castle-bot-tutorial/levels";
  std::filesystem::create_directories(dir);
  nlohmann::json level = nlohmann::json::parse(std::ifstream(OUTPOSTS_ASSET_DIR "/levels/scene1.json"));
  level["tutorial"] =
      nlohmann::json::parse(std::ifstream(OUTPOSTS_TEST_DIR "/scenes/tutorial/scene1-tutorial.json")).at("tutorial");
  std::ofstream(dir + "/scene1.json") << level.dump(2);
  return dir;
}

// The first level with its units kept to a band just in front of the player's castle
// (its front at z = -36; the bot's rows go 6 m in front of it), in a folder of its own.
std::string zoneLevelDir() {
  const std::string dir = testing::TempDir() + "/castle-bot-zone/levels";
  std::filesystem::create_directories(dir);
  nlohmann::json level = nlohmann::json::parse(std::ifstream(OUTPOSTS_ASSET_DIR "/levels/scene1.json"));
  level["placementZone"] = {{"from", {-40, -45}}, {"to", {40, -33}}};
  std::ofstream(dir + "/scene1.json") << level.dump(2);
  return dir;
}

class CastleBotInAZone : public CastleBotOnScene1 {
 protected:
  CastleBotInAZone() : CastleBotOnScene1(zoneLevelDir()) {}
};

TEST_F(CastleBotInAZone, KeepsItsRowsInsideThePlacementZone) {
  start();
  for (int i = 0; i < 900; ++i) frame();
  const std::vector<Object*> knights = game.findAllWithTag("Knight");
  ASSERT_GE(static_cast<int>(knights.size()), CastleBot::kGroupMin) << "the bot placed no group inside the zone";
  EXPECT_EQ(static_cast<int>(knights.size()), bot.unitsOrdered()) << "a click outside the zone placed nothing";
  EXPECT_EQ(game.shared<CharacterState>().unitsPlaced, bot.unitsOrdered());
}

class CastleBotWithTutorial : public CastleBotOnScene1 {
 protected:
  CastleBotWithTutorial() : CastleBotOnScene1(tutorialLevelDir()) {}
};

TEST_F(CastleBotWithTutorial, TurnsThePagesAndPlays) {
  const Object* first = game.find("Tutorial next button 1");
  ASSERT_NE(first, nullptr) << "the level has its tutorial";
  ASSERT_TRUE(first->activeInHierarchy());
  start();
  EXPECT_GT(game.clock().timeScale(), 0.0f) << "the battle runs";
  for (int i = 0; i < 300; ++i) frame();
  EXPECT_GT(bot.unitsOrdered(), 0);
  EXPECT_EQ(static_cast<int>(game.findAllWithTag("Knight").size()), bot.unitsOrdered());
}

struct BombCase {
  int enemies;
  bool bombed;
};

// "a bunch of 6, bombed": listed and reported by what the bot sees and does.
void PrintTo(const BombCase& c, std::ostream* os) {
  *os << "a bunch of " << c.enemies << (c.bombed ? ", bombed" : ", left alone");
}

std::string bombCaseName(const testing::TestParamInfo<BombCase>& param) {
  return "bunch_of_" + std::to_string(param.param.enemies) + (param.param.bombed ? "_bombed" : "_left_alone");
}

class CastleBotBomb : public CastleBotOnScene1, public testing::WithParamInterface<BombCase> {};

TEST_P(CastleBotBomb, TheBombFallsOnABunchOfEnemiesOnly) {
  start();
  // Gold spent first, so that only the bomb is left to think about.
  for (int i = 0; i < 60; ++i) frame();
  const int ordered = bot.unitsOrdered();
  CharacterManager& manager = roster();
  manager.bombProgress = 1.0f;
  game.shared<CharacterState>().gold = 0;
  Prefab unit;
  for (const auto& object : game.objects())
    if (const EnemySpawner* spawner = object->get<EnemySpawner>()) unit = spawner->enemy;
  ASSERT_TRUE(static_cast<bool>(unit));
  // Mid-field, in a tight block.
  std::vector<ObjectRef> bunch;
  for (int i = 0; i < GetParam().enemies; ++i) {
    const glm::vec3 at(static_cast<float>(i % 3), 0.0f, 5.0f + static_cast<float>(i / 3));
    bunch.emplace_back(&game.instantiate(unit, at));
  }
  for (int i = 0; i < 30; ++i) frame();

  int alive = 0;
  for (const ObjectRef& e : bunch) alive += e ? 1 : 0;
  if (GetParam().bombed) {
    EXPECT_EQ(bot.bombsDropped(), 1);
    EXPECT_EQ(alive, 0) << "the bomb reaches all of a bunch";
    EXPECT_LT(manager.bombProgress, 1.0f) << "the bomb is loading again";
  } else {
    EXPECT_EQ(bot.bombsDropped(), 0);
    EXPECT_EQ(alive, GetParam().enemies);
    EXPECT_FLOAT_EQ(manager.bombProgress, 1.0f);
  }
  EXPECT_EQ(bot.unitsOrdered(), ordered) << "no gold, no unit";
}

INSTANTIATE_TEST_SUITE_P(Bunches, CastleBotBomb,
                         testing::Values(BombCase{CastleBot::kBombMinEnemies + 1, true},
                                         BombCase{CastleBot::kBombMinEnemies - 2, false}),
                         bombCaseName);

}  // namespace
}  // namespace outposts
