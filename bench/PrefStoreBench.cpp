// What a preference write costs the frame it happens in, on a real file: the typical write,
// and the worst single write out of a long run, which is what a player would see as a hitch.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/PrefStore.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

// The game folds the log at every scene load; between two loads a busy scene writes
// perhaps a few hundred values, so the benchmarks fold it about as often.
constexpr int kWritesPerScene = 1000;

class BenchStore {
 public:
  BenchStore() {
    std::random_device random;
    do {
      dir_ = fs::temp_directory_path() / ("outposts-prefs-bench-" + std::to_string(getpid()) +
                                          "-" + std::to_string(random()));
    } while (!fs::create_directory(dir_));
    PrefStoreOpenResult opened = openSqlitePrefStore((dir_ / "prefs.sqlite").string());
    store_ = std::move(opened.store);
    message_ = opened.message;
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  // Null (with the reason reported to the benchmark) when no store could be opened.
  PrefStore* get(benchmark::State& state) {
    if (!store_) state.SkipWithError(("no store: " + message_).c_str());
    return store_.get();
  }

 private:
  fs::path dir_;
  std::unique_ptr<PrefStore> store_;
  std::string message_;
};

void foldEveryScene(benchmark::State& state, PrefStore& store, int64_t& writes) {
  if (++writes % kWritesPerScene != 0) return;
  state.PauseTiming();
  store.checkpoint();
  state.ResumeTiming();
}

void BM_PrefStoreSetInt(benchmark::State& state) {
  BenchStore bench;
  PrefStore* store = bench.get(state);
  if (store == nullptr) return;
  int64_t writes = 0;
  for (auto _ : state) {
    store->setInt("gold", static_cast<int32_t>(writes));
    foldEveryScene(state, *store, writes);
  }
}
BENCHMARK(BM_PrefStoreSetInt);

void BM_PrefStoreSetFloat(benchmark::State& state) {
  BenchStore bench;
  PrefStore* store = bench.get(state);
  if (store == nullptr) return;
  int64_t writes = 0;
  for (auto _ : state) {
    store->setFloat("music volume", static_cast<float>(writes) * 0.001f);
    foldEveryScene(state, *store, writes);
  }
}
BENCHMARK(BM_PrefStoreSetFloat);

void BM_PrefStoreGetInt(benchmark::State& state) {
  BenchStore bench;
  PrefStore* store = bench.get(state);
  if (store == nullptr) return;
  for (int i = 0; i < 200; ++i) store->setInt("level" + std::to_string(i) + " stars", i % 4);
  store->checkpoint();
  const std::string key = "level117 stars";
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key));
}
BENCHMARK(BM_PrefStoreGetInt);

// A scene's worth of mixed writes, timed one by one; the log is folded between scenes, as
// the game does at scene loads, and that folding is not counted against any write.
void BM_PrefStoreLongestWrite(benchmark::State& state) {
  BenchStore bench;
  PrefStore* store = bench.get(state);
  if (store == nullptr) return;
  constexpr int kWrites = 2000;
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(kWrites) * 16);
  for (auto _ : state) {
    for (int i = 0; i < kWrites; ++i) {
      const std::string key = "stat" + std::to_string(i % 64);
      const auto start = std::chrono::steady_clock::now();
      switch (i % 3) {
        case 0: store->setInt(key, i); break;
        case 1: store->setFloat(key, static_cast<float>(i) * 0.5f); break;
        default: store->setString(key, "castle " + std::to_string(i)); break;
      }
      const auto took = std::chrono::steady_clock::now() - start;
      micros.push_back(std::chrono::duration<double, std::micro>(took).count());
    }
    state.PauseTiming();
    store->checkpoint();
    state.ResumeTiming();
  }
  std::sort(micros.begin(), micros.end());
  state.counters["writes"] = static_cast<double>(micros.size());
  state.counters["max_write_us"] = micros.back();
  state.counters["p99_write_us"] = micros[micros.size() * 99 / 100];
  state.counters["median_write_us"] = micros[micros.size() / 2];
}
BENCHMARK(BM_PrefStoreLongestWrite)->Unit(benchmark::kMillisecond);

// What the scene load pays for a scene's worth of writes.
void BM_PrefStoreCheckpoint(benchmark::State& state) {
  BenchStore bench;
  PrefStore* store = bench.get(state);
  if (store == nullptr) return;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kWritesPerScene; ++i) store->setInt("stat" + std::to_string(i % 64), i);
    state.ResumeTiming();
    store->checkpoint();
  }
}
BENCHMARK(BM_PrefStoreCheckpoint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace outposts
