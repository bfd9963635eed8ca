// libFuzzer target for the map reader; not part of the default build. Build and run (the
// fuzzer writes new inputs into its corpus directory, so give it a scratch copy):
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc fuzz/MapFileFuzz.cpp src/scenes/MapFile.cpp src/scenes/JsonFaults.cpp src/battle/BattleTypes.cpp -o map-fuzz && mkdir -p corpus && cp assets/maps/*.json corpus/ && ./map-fuzz corpus
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scenes/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  outposts::MapReadResult read = outposts::parseMap(text, "fuzz.json");
  // A map read without faults has only values inside their ranges.
  if (read.ok())
    for (const outposts::MapBase& b : read.map.bases)
      if (b.capacity < 1 || b.fortification < 1 || b.fortification > 3) __builtin_trap();
  (void)outposts::sceneNameOfMap(text);
  return 0;
}
