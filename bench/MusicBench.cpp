// What the battle's music costs the machine now that it streams as it plays: making a
// track's plan (once a track, on the device's music worker: every note played twice, to
// learn how long it rings and the loudness of the whole), and making one second of it
// (the filler's work while the track plays, for each track and layer playing). The shipped
// "music/battle" at the mixer's 44 100 frames a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "art/ScoreStream.h"
#include "art/Sounds.h"

namespace outposts {
namespace {

constexpr int kRate = 44100;

void BM_TrackPlan(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(makeTrackPlan("music/battle", kRate));
}
BENCHMARK(BM_TrackPlan)->Unit(benchmark::kMillisecond);

// One iteration is a second of the track, read in the feed's blocks, round and round the
// loop (its seam included).
void BM_TrackSecond(benchmark::State& state) {
  const auto plan = makeTrackPlan("music/battle", kRate);
  ScoreStream stream(plan);
  std::vector<int16_t> second(2 * kRate);
  for (auto _ : state) {
    stream.readPcm(second.data(), kRate);
    benchmark::DoNotOptimize(second.data());
  }
}
BENCHMARK(BM_TrackSecond)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace outposts
