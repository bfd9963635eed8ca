// What a preference write costs the frame it happens in, on a real file: the typical write,
// the worst single write out of a long run, which is what a player would see as a hitch, and
// a battle's career save, made durable against a power cut in one batch or written key by key.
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

// The results panel's save of one won battle: the level's record, the campaign counter, the
// rank and the career totals, each a read and a write as the panel does them.
void careerSave(PrefStore& store, int32_t battle) {
  auto add = [&store](const char* key, int32_t amount) { store.setInt(key, store.getInt(key) + amount); };
  store.setFloat("userRecord_Level_12_Campaign_1", static_cast<float>(60 - battle % 30));
  store.setInt("playerLevelForCampaign_1", 10);
  store.setInt("rankIndex", battle % 6);
  store.setString("currentRank", "Captain [lvl 3]");
  add("userMoney", 320);
  add("userExperience", 700);
  store.setFloat("totalGameplayTime", store.getFloat("totalGameplayTime") + 45.0f);
  add("totalUnitDestroyed", 40);
  add("totalUnitLost", 12);
  add("totalCapturedBase", 5);
  add("totalLostBase", 1);
  add("totalRetreat", 2);
}

// A battle ends with a scene load, where the game folds the log; so does every tenth save
// here, untimed.
constexpr int kSavesPerFold = 10;

void foldNow(benchmark::State& state, PrefStore& store, int64_t& saves) {
  if (++saves % kSavesPerFold != 0) return;
  state.PauseTiming();
  store.checkpoint();
  state.ResumeTiming();
}

// Twelve keys, each its own commit: each survives the game being killed, none a power cut.
void BM_CareerSaveSeparateWrites(benchmark::State& state) {
  BenchStore bench;
  PrefStore* store = bench.get(state);
  if (store == nullptr) return;
  int64_t saves = 0;
  for (auto _ : state) {
    careerSave(*store, static_cast<int32_t>(saves));
    foldNow(state, *store, saves);
  }
}
BENCHMARK(BM_CareerSaveSeparateWrites)->Unit(benchmark::kMicrosecond);

// The same keys as one batch, fsynced before it returns: all or none, through a power cut.
void BM_CareerSaveDurableBatch(benchmark::State& state) {
  BenchStore bench;
  PrefStore* store = bench.get(state);
  if (store == nullptr) return;
  int64_t saves = 0;
  for (auto _ : state) {
    PrefBatch save(*store);
    careerSave(*store, static_cast<int32_t>(saves));
    if (!save.commit()) state.SkipWithError("the file refused the batch");
    foldNow(state, *store, saves);
  }
}
BENCHMARK(BM_CareerSaveDurableBatch)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace outposts
