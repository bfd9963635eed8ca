// libFuzzer target for the network message decoder (decodeMessage) and what takes its
// messages, a room's guard and a peer; built by the fuzz preset only and run by
// scripts/fuzz. The body is fuzz::messageInput, which the corpus replay test calls too; a
// broken promise is printed and trapped, so that libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string broken = outposts::fuzz::messageInput(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!broken.empty()) {
    std::fprintf(stderr, "broken promise: %s\n", broken.c_str());
    __builtin_trap();
  }
  return 0;
}
