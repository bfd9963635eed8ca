// The conquest battle's cost per frame, as the game plays it: the benchmark's map
// bench/maps/grid-200.json (200 bases on a grid, each ground base joined to its neighbours;
// written by tools/mapgen.py) read and built by the map loader with everything a shipped map
// gets — the registry, the referee, both commanders, the command input, the HUD and results
// panel, the clouds — and 2 000 columns of the shipped template kept marching between the
// bases at their real speed (MarchingColumns, as `outposts shot --columns` does). Columns
// arrive, fight and capture all the time, so every frame launches about as many as arrive.
//
// One iteration is the top-up of the columns and one Game::tick (no drawing). The iterations
// are fixed so that every run measures the same frames of the same battle: the seed is the
// game's default, and the battle is the same on every machine.
#include <benchmark/benchmark.h>

#include <string>

#include "battle/gameManager.h"
#include "platform/Game.h"
#include "scenes/BattleScenario.h"
#include "scenes/MapLoader.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kBenchMap = "bench-grid-200";
constexpr int kMarchingColumns = 2000;
// Two seconds before measuring: the first columns have arrived, and launches and arrivals
// keep pace with each other.
constexpr int kWarmUpFrames = 120;
// Ten seconds of the battle, cycles of both commanders included.
constexpr int kMeasuredFrames = 600;

void BM_BattleFrame(benchmark::State& state) {
  Game game;
  registerMapScenes(game.scenes(), OUTPOSTS_BENCH_DIR "/maps");
  if (const std::string fault = openBattle(game, kBenchMap); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  MarchingColumns columns(kMarchingColumns);
  for (int i = 0; i < kWarmUpFrames; ++i) {
    columns.keepMarching(game);
    game.tick(kFrame);
  }
  if (columns.keepMarching(game) < kMarchingColumns) {
    state.SkipWithError("the map has no routes for the columns");
    return;
  }
  const int64_t launchedBefore = columns.launched();
  for (auto _ : state) {
    columns.keepMarching(game);
    game.tick(kFrame);
  }
  const double launchedPerFrame = static_cast<double>(columns.launched() - launchedBefore) / kMeasuredFrames;
  const auto& battle = game.shared<gameManager::Shared>();
  if (battle.GameIsFinished) {
    state.SkipWithError("the battle ended while it was measured: the frames are not the battle's");
    return;
  }
  state.counters["bases"] = static_cast<double>(game.findAllWithTag("Base").size());
  state.counters["columns"] = static_cast<double>(game.findAllWithTag("Troop").size());
  state.counters["objects"] = static_cast<double>(game.objectCount());
  state.counters["sent_per_frame"] = launchedPerFrame;  // as many arrive, or nearly
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

}  // namespace
}  // namespace outposts
