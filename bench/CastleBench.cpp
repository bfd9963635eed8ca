// The castle battle's cost per frame: the level "scene1" loaded through the level loader
// and started, then 500, 2 000 or 5 000 units added from its own unit templates, half the
// player's knights, half enemy knights, scattered over the field between the castles so that
// the two halves overlap in a band across the middle: there they fight, elsewhere they
// march on the other castle. One Game::tick (no drawing) per iteration, the crowd included.
//
// Also the nearest-opposing-unit search on its own: the UnitIndex (built once a frame, then
// one query per unit) against the scan of every unit of the tag that it replaces.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "castle/Character.h"
#include "castle/DESTROY.h"
#include "castle/Manager.h"
#include "castle/UnitIndex.h"
#include "platform/Game.h"
#include "platform/Navigation.h"
#include "platform/Random.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelLoader.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Lives are raised by this factor so that the field keeps its count while the benchmark
// runs; everything else is the level's.
constexpr float kToughness = 20.0f;

class CastleField {
 public:
  explicit CastleField(int units) {
    const std::string file = std::string(OUTPOSTS_ASSET_DIR) + "/levels/scene1.json";
    const LevelReadResult read = readLevelFile(file, "scene1.json");
    if (!read.ok()) {
      error = read.faults.front();
      return;
    }
    registerLevelScenes(game.scenes(), std::string(OUTPOSTS_ASSET_DIR) + "/levels");
    game.loadScene("scene1");
    game.tick(kFrame);
    Object* managerObject = game.find("Manager");
    if (!managerObject || !managerObject->get<Manager>()) {
      error = "scene1 has no Manager";
      return;
    }
    // The level's tutorial holds the time at 0 until its last page is closed.
    if (Object* tutorialObject = game.find("Tutorial"))
      if (DESTROY* tutorial = tutorialObject->get<DESTROY>())
        for (void (DESTROY::*page)() : {&DESTROY::DestroyObject, &DESTROY::DestroyObject2, &DESTROY::DestroyObject3,
                                        &DESTROY::DestroyObject4, &DESTROY::DestroyObject5, &DESTROY::DestroyObject6})
          (tutorial->*page)();
    managerObject->get<Manager>()->startGame();

    LevelUnit knight = read.level.roster.front();
    LevelUnit enemy = read.level.enemies.front();
    knight.lives *= kToughness;
    enemy.lives *= kToughness;
    const Prefab knights = makeUnitTemplate(knight, true), enemies = makeUnitTemplate(enemy, false);
    const float halfWidth = read.level.battlefield.x * 0.5f - 2.0f;
    const float halfDepth = read.level.battlefield.y * 0.5f;
    Random random(5);
    for (int i = 0; i < units; ++i) {
      // Knights from a third of the depth on their castle's side to a tenth into the enemy's
      // half, enemies the other way round.
      const bool player = i % 2 == 0;
      const float lo = -0.66f * halfDepth, hi = 0.1f * halfDepth;
      const float z = random.range(lo, hi);
      const glm::vec3 at(random.range(-halfWidth, halfWidth), 0.0f, player ? z : -z);
      game.instantiate(player ? knights : enemies, at);
    }
    for (int i = 0; i < 30; ++i) game.tick(kFrame);  // paths found, under way
    if (game.clock().timeScale() != 1.0f) error = "the battle's time does not run";
  }

  size_t count(const char* tag) const { return game.findAllWithTag(tag).size(); }

  Game game;
  std::string error;
};

void BM_CastleBattleFrame(benchmark::State& state) {
  CastleField field(static_cast<int>(state.range(0)));
  if (!field.error.empty()) {
    state.SkipWithError(field.error.c_str());
    return;
  }
  for (auto _ : state) field.game.tick(kFrame);
  state.counters["units_at_end"] = static_cast<double>(field.count("Knight") + field.count("Enemy"));
  state.counters["agents"] = static_cast<double>(field.game.navigation().agentCount());
}
BENCHMARK(BM_CastleBattleFrame)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(120);

// The crowd's part of that frame: the same field, only the navigation stage.
void BM_CastleBattleCrowd(benchmark::State& state) {
  CastleField field(static_cast<int>(state.range(0)));
  if (!field.error.empty()) {
    state.SkipWithError(field.error.c_str());
    return;
  }
  for (auto _ : state) field.game.navigation().step(static_cast<float>(kFrame));
  state.counters["agents"] = static_cast<double>(field.game.navigation().agentCount());
}
BENCHMARK(BM_CastleBattleCrowd)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(120);

// The nearest search of one frame: every one of N units (half of each side, scattered over
// an 80 × 90 m field) finds its nearest opponent, by the scan or through the index.
struct SearchField {
  explicit SearchField(int units) {
    Random random(9);
    for (int i = 0; i < units; ++i) {
      Object& o = game.createObject("unit");
      o.setTag(i % 2 == 0 ? "Knight" : "Enemy");
      o.setPosition({random.range(-40.0f, 40.0f), 0.0f, random.range(-45.0f, 45.0f)});
      all.push_back(&o);
    }
  }
  static const char* opponents(const Object& o) { return o.tag() == "Knight" ? "Enemy" : "Knight"; }
  Game game;
  std::vector<Object*> all;
};

void BM_CastleNearestScan(benchmark::State& state) {
  SearchField field(static_cast<int>(state.range(0)));
  std::vector<Object*> found;
  for (auto _ : state)
    for (Object* unit : field.all) {
      field.game.findAllWithTag(SearchField::opponents(*unit), found);
      benchmark::DoNotOptimize(Character::findNearest(found, unit->position()));
    }
  state.counters["searches"] = benchmark::Counter(static_cast<double>(field.all.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CastleNearestScan)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_CastleNearestIndex(benchmark::State& state) {
  SearchField field(static_cast<int>(state.range(0)));
  UnitIndex& index = field.game.shared<UnitIndex>();
  for (auto _ : state) {
    field.game.tick(kFrame);  // a new frame: each tag's grid is built again on its first search
    for (Object* unit : field.all)
      benchmark::DoNotOptimize(index.of(field.game, SearchField::opponents(*unit)).nearest(unit->position()));
  }
  state.counters["searches"] = benchmark::Counter(static_cast<double>(field.all.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CastleNearestIndex)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace outposts
