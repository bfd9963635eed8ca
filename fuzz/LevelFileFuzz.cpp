// libFuzzer target for the castle level reader; not part of the default build. Build and
// run (the fuzzer writes new inputs into its corpus directory, so give it a scratch copy):
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc fuzz/LevelFileFuzz.cpp src/scenes/LevelFile.cpp src/scenes/JsonFaults.cpp -o level-fuzz && mkdir -p corpus && cp assets/levels/*.json corpus/ && ./level-fuzz corpus
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scenes/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  outposts::LevelReadResult read = outposts::parseLevel(text, "fuzz.json");
  // A level read without faults is one the loader can build.
  if (read.ok()) {
    const outposts::LevelData& l = read.level;
    if (l.enemies.size() != outposts::kLevelEnemyTemplates || l.roster.empty() || l.playerCastle.empty() ||
        l.enemyCastle.empty() || l.spawnPoints.empty())
      __builtin_trap();
  }
  (void)outposts::sceneNameOfLevel(text);
  return 0;
}
