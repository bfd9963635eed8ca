// The fuzz corpus under tests/fuzz/ — seeds and the crash inputs the fuzzers found, named
// after what they hold — and the shipped maps and levels that scripts/fuzz seeds from,
// replayed through the bodies of the fuzz targets with the normal compiler: every input
// keeps every promise of its decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzEntries.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

struct Decoder {
  const char* name;
  std::vector<std::string> folders;
  std::string (*entry)(std::string_view);
};

std::vector<fs::path> filesOf(const std::string& folder) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && e.path().extension() != ".md") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzCorpus, EveryInputKeepsItsDecodersPromises) {
  const std::string corpus = OUTPOSTS_TEST_DIR "/fuzz/";
  const std::string assets = OUTPOSTS_ASSET_DIR "/";
  const Decoder decoders[] = {
      {"map", {corpus + "map", assets + "maps"}, fuzz::mapInput},
      {"level", {corpus + "level", assets + "levels"}, fuzz::levelInput},
      {"script", {corpus + "script"}, fuzz::scriptInput},
      {"replay", {corpus + "replay"}, fuzz::replayInput},
      {"message", {corpus + "message"}, fuzz::messageInput},
  };
  for (const Decoder& d : decoders) {
    ASSERT_FALSE(filesOf(d.folders.front()).empty()) << "the " << d.name << " corpus is missing";
    for (const std::string& folder : d.folders)
      for (const fs::path& file : filesOf(folder)) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string broken;
        EXPECT_NO_THROW(broken = d.entry(text)) << file;
        EXPECT_EQ(broken, "") << file;
      }
  }
}

}  // namespace
}  // namespace outposts
