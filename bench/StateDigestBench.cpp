// The cost of one state digest, which a replay and a network match take once a second: a
// shipped battle loaded from its file and played for a while by the bots (the conquest map
// "scene18" with columns on the march, the castle level "scene5" with both sides' units on
// the field), then stateDigest() of that state per iteration. The counter "objects" is the
// number of objects walked.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "battle/BattleBot.h"
#include "castle/CastleBot.h"
#include "platform/DataFolder.h"
#include "platform/Game.h"
#include "platform/InputEvents.h"
#include "platform/StateDigest.h"
#include "scenes/SceneList.h"

namespace outposts {
namespace {

// The scene after `seconds` of play by the bot of its kind, seed 1.
std::unique_ptr<Game> playedScene(const std::string& scene, bool castle, int seconds) {
  auto game = std::make_unique<Game>();
  // The source tree's data alone: no map of the home folder of whoever measures.
  registerScenes(*game, DataFolder::shipped(std::filesystem::path(OUTPOSTS_ASSET_DIR).parent_path()));
  game->loadScene(scene);
  BattleBot conquestBot;
  CastleBot castleBot(true);
  for (int frame = 0; frame < seconds * 60; ++frame) {
    game->input().beginFrame();
    if (castle)
      castleBot.beforeFrame(*game);
    else
      conquestBot.beforeFrame(*game);
    game->tick(kFrameTime);
  }
  return game;
}

void digestOf(benchmark::State& state, const std::string& scene, bool castle, int seconds) {
  const std::unique_ptr<Game> game = playedScene(scene, castle, seconds);
  if (game->activeSceneName() != scene) {
    state.SkipWithError(("the scene " + scene + " did not load").c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(stateDigest(*game));
  state.counters["objects"] = static_cast<double>(game->objectCount());
}

void BM_StateDigestConquest(benchmark::State& state) { digestOf(state, "scene18", false, 20); }
void BM_StateDigestCastle(benchmark::State& state) { digestOf(state, "scene5", true, 60); }

BENCHMARK(BM_StateDigestConquest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateDigestCastle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace outposts
