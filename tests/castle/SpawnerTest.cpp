// The enemy spawner: the wave schedule (sizes and times), the cycling or random choice of
// spawn points, empty and shrinking waves, no spawn point at all, and the pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "CastleFixture.h"
#include "castle/EnemySpawner.h"
#include "platform/Random.h"

namespace outposts {
namespace {

// A power of two, so that every wait of the cases below ends exactly on a frame.
constexpr double kTick = 1.0 / 16.0;

Prefab marker(const char* name) {
  return Prefab{name, [](Object& root) { root.setTag("Enemy"); }};
}

struct Settings {
  int n, e;
  float s;
  int w, t;
  bool random = false;
};

EnemySpawner& addSpawner(Game& game, const Settings& c) {
  EnemySpawner& spawner = game.createObject("Spawner").add<EnemySpawner>();
  spawner.enemy = marker("Swordsman");
  spawner.enemy2 = marker("Spearman");
  spawner.enemy3 = marker("Archer");
  spawner.startEnemyCount = c.n;
  spawner.extraEnemiesPerWave = c.e;
  spawner.spawnWait = c.s;
  spawner.waveWait = c.w;
  spawner.startWait = c.t;
  spawner.randomSpawnPositions = c.random;
  return spawner;
}

std::vector<Object*> addSpawnPoints(Game& game, int count) {
  std::vector<Object*> points;
  for (int i = 0; i < count; ++i) {
    Object& p = game.createObject("Spawn point");
    p.setTag("Enemy spawn position");
    p.setPosition({10.0f * static_cast<float>(i), 0.0f, 30.0f});
    p.setEulerAngles({0.0f, 45.0f * static_cast<float>(i), 0.0f});
    points.push_back(&p);
  }
  return points;
}

// One created group: when (seconds of play) and where.
struct Group {
  double at;
  glm::vec3 where;
};

// Runs the game for `seconds`, noting each group when its units appear under "Enemies".
std::vector<Group> watch(Game& game, EnemySpawner& spawner, double seconds) {
  std::vector<Group> groups;
  size_t seen = 0;
  const double start = game.clock().preciseTime();
  while (game.clock().preciseTime() - start < seconds) {
    game.tick(kTick);
    const auto& children = spawner.enemyParent()->children();
    for (; seen + 3 <= children.size(); seen += 3) {
      EXPECT_EQ(children[seen]->name(), "Swordsman");
      EXPECT_EQ(children[seen + 1]->name(), "Spearman");
      EXPECT_EQ(children[seen + 2]->name(), "Archer");
      EXPECT_EQ(children[seen]->position(), children[seen + 2]->position());
      groups.push_back({game.clock().preciseTime() - start, children[seen]->position()});
    }
  }
  return groups;
}

TEST(SpawnerSchedule, WaveSizesAndTimesFollowTheSettings) {
  const std::vector<Settings> cases = {
      {2, 1, 1.0f, 3, 5},
      {1, 2, 0.5f, 4, 2},
      {0, 1, 0.25f, 2, 1},   // an empty first wave still pauses and grows
      {3, -1, 0.5f, 1, 2},   // shrinking waves, down to empty ones
      {1, 0, 2.0f, 1, 3},
  };
  for (const Settings& c : cases) {
    Game game;
    addSpawnPoints(game, 1);
    EnemySpawner& spawner = addSpawner(game, c);
    game.tick(0.0);  // awake and start; no time passes
    // The expected times: wave k has max(0, n + k·e) groups, the first at the start wait
    // plus k wave pauses plus one spawn pause for every group of the waves before it.
    std::vector<double> expected;
    double before = 0.0;
    const double horizon = 40.0;
    for (int k = 0; k < 50; ++k) {
      const int groups = std::max(0, c.n + k * c.e);
      const double first = c.t + k * c.w + static_cast<double>(c.s) * before;
      for (int g = 0; g < groups; ++g) expected.push_back(first + g * static_cast<double>(c.s));
      before += groups;
    }
    std::erase_if(expected, [&](double t) { return t > horizon - 1.0; });
    const std::vector<Group> groups = watch(game, spawner, horizon - 1.0 + 1e-6);
    ASSERT_EQ(groups.size(), expected.size()) << "n=" << c.n << " e=" << c.e;
    for (size_t i = 0; i < groups.size(); ++i)
      EXPECT_NEAR(groups[i].at, expected[i], 1e-6) << "n=" << c.n << " e=" << c.e << " group " << i;
  }
}

TEST(SpawnerSchedule, TheWaveFormulaHoldsForTheFirstGroupOfEachWave) {
  const Settings c{2, 3, 0.5f, 4, 6};
  Game game;
  addSpawnPoints(game, 1);
  EnemySpawner& spawner = addSpawner(game, c);
  game.tick(0.0);
  const std::vector<Group> groups = watch(game, spawner, 60.0);
  size_t index = 0;
  for (int k = 0; k < 4; ++k) {
    const double first = c.t + k * c.w + static_cast<double>(c.s) * (k * c.n + c.e * k * (k - 1) / 2.0);
    ASSERT_LT(index, groups.size());
    EXPECT_NEAR(groups[index].at, first, 1e-6) << "wave " << k;
    index += static_cast<size_t>(c.n + k * c.e);
  }
}

TEST(SpawnerPoints, WithoutRandomEachWaveUsesOnePointAndTheWavesCycle) {
  Game game;
  const std::vector<Object*> points = addSpawnPoints(game, 2);
  EnemySpawner& spawner = addSpawner(game, {2, 1, 1.0f, 2, 1});
  game.tick(0.0);
  const std::vector<Group> groups = watch(game, spawner, 15.0);
  // Waves of 2, 3 and 4 groups from points 0, 1, 0, the last ending at 13 s.
  const std::vector<int> expectedPoint = {0, 0, 1, 1, 1, 0, 0, 0, 0};
  ASSERT_EQ(groups.size(), expectedPoint.size());
  for (size_t i = 0; i < groups.size(); ++i)
    EXPECT_EQ(groups[i].where, points[static_cast<size_t>(expectedPoint[i])]->position()) << i;
  // Each unit also takes the point's rotation.
  EXPECT_NEAR(spawner.enemyParent()->child(6)->yaw(), 45.0f, 0.01f);
}

TEST(SpawnerPoints, WithRandomTheFirstGroupComesFromPointZeroThenEachDrawsItsOwn) {
  const uint64_t seed = 77;
  GameConfig config;
  config.seed = seed;
  Game game(std::move(config));
  const std::vector<Object*> points = addSpawnPoints(game, 3);
  EnemySpawner& spawner = addSpawner(game, {4, 0, 1.0f, 1, 1, true});
  game.tick(0.0);
  const std::vector<Group> groups = watch(game, spawner, 12.0);
  ASSERT_GE(groups.size(), 8u);
  Random draws(seed);
  int expected = 0;
  std::vector<bool> used(points.size(), false);
  for (size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(groups[i].where, points[static_cast<size_t>(expected)]->position()) << i;
    used[static_cast<size_t>(expected)] = true;
    expected = draws.range(0, 3);
  }
  EXPECT_EQ(std::count(used.begin(), used.end(), true), 3);
}

TEST(SpawnerPoints, WithOnePointBothChoicesGiveTheSameBattle) {
  std::vector<std::vector<Group>> runs;
  for (bool random : {false, true}) {
    Game game;
    addSpawnPoints(game, 1);
    EnemySpawner& spawner = addSpawner(game, {1, 1, 0.5f, 2, 1, random});
    game.tick(0.0);
    runs.push_back(watch(game, spawner, 15.0));
  }
  ASSERT_EQ(runs[0].size(), runs[1].size());
  ASSERT_FALSE(runs[0].empty());
  for (size_t i = 0; i < runs[0].size(); ++i) {
    EXPECT_EQ(runs[0][i].at, runs[1][i].at);
    EXPECT_EQ(runs[0][i].where, runs[1][i].where);
  }
}

TEST(SpawnerPoints, WithoutASpawnPointNothingIsCreated) {
  Game game;
  EnemySpawner& spawner = addSpawner(game, {2, 1, 1.0f, 1, 0});
  game.tick(0.0);
  EXPECT_TRUE(watch(game, spawner, 10.0).empty());
  EXPECT_EQ(game.find("Enemies"), spawner.enemyParent());
}

TEST(SpawnerPause, NoWaveComesWhileTheGameIsPaused) {
  Game game;
  addSpawnPoints(game, 1);
  game.clock().setTimeScale(0.0f);
  EnemySpawner& spawner = addSpawner(game, {1, 1, 1.0f, 1, 3});
  for (int i = 0; i < 200; ++i) game.tick(kTick);
  EXPECT_TRUE(spawner.enemyParent()->children().empty());
  game.clock().setTimeScale(1.0f);
  const std::vector<Group> groups = watch(game, spawner, 3.5);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_NEAR(groups[0].at, 3.0, 1e-6);  // startWait seconds of play after the start
}

}  // namespace
}  // namespace outposts
