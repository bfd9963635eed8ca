// The golden determinism file: the `sim --json` report of every shipped map and level for
// seeds 1 to 3, and the digest of the engine log of a scripted run from the splash screen
// into a battle. A change of results between builds, compilers or machines fails here with
// the scene, the seed and the fields that differ. After a balance change made on purpose,
// `tools/golden.py` writes the file anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/SimCommand.h"
#include "platform/Log.h"
#include "scenes/JsonFaults.h"
#include "scenes/LevelFile.h"
#include "scenes/MapFile.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kGoldenDir = fs::path(OUTPOSTS_TEST_DIR) / "golden";
const fs::path kAssetDir = fs::path(OUTPOSTS_TEST_DIR).parent_path() / "assets";

std::vector<json> goldenLines() {
  std::vector<json> lines;
  std::ifstream in(kGoldenDir / "golden.jsonl");
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(json::parse(line));
  return lines;
}

struct SimCase {
  std::string scene;
  uint64_t seed;
  json report;
};

void PrintTo(const SimCase& c, std::ostream* os) { *os << c.scene << " seed " << c.seed; }

std::vector<SimCase> simCases() {
  std::vector<SimCase> cases;
  for (const json& line : goldenLines())
    if (line.contains("sim")) cases.push_back({line["scene"], line["seed"], line["sim"]});
  return cases;
}

// The fields of two reports that differ, one "name: golden -> now" a line.
std::string differences(const json& golden, const json& now) {
  std::ostringstream text;
  for (const auto& [key, value] : golden.items())
    if (!now.contains(key) || now[key] != value)
      text << "  " << key << ": " << value.dump() << " -> " << (now.contains(key) ? now[key].dump() : "missing")
           << '\n';
  for (const auto& [key, value] : now.items())
    if (!golden.contains(key)) text << "  " << key << ": missing -> " << value.dump() << '\n';
  return text.str();
}

class GoldenSim : public testing::TestWithParam<SimCase> {};

TEST_P(GoldenSim, ReportIsTheGoldenOne) {
  const SimCase& c = GetParam();
  SimOptions options;
  options.data = shippedData();
  options.scene = c.scene;
  options.seed = c.seed;
  options.json = true;
  std::ostringstream out, err;
  ASSERT_EQ(runSim(options, out, err), 0) << err.str();
  const json now = json::parse(out.str());
  EXPECT_EQ(now, c.report) << c.scene << " seed " << c.seed << " differs from tests/golden/golden.jsonl:\n"
                           << differences(c.report, now);
}

std::string caseName(const testing::TestParamInfo<SimCase>& info) {
  std::string name = info.param.scene + "_seed" + std::to_string(info.param.seed);
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(ShippedBattles, GoldenSim, testing::ValuesIn(simCases()), caseName);

// Every shipped map and level has its three seeds in the file, so a new one cannot slip by.
TEST(GoldenFile, CoversEveryShippedMapAndLevel) {
  std::vector<std::string> shipped;
  for (const char* folder : {"maps", "levels"})
    for (const auto& entry : fs::directory_iterator(kAssetDir / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      shipped.push_back(jsonfaults::headOfText(text.str()).scene);
    }
  ASSERT_FALSE(shipped.empty());
  const std::vector<SimCase> cases = simCases();
  for (const std::string& scene : shipped)
    for (uint64_t seed = 1; seed <= 3; ++seed) {
      bool found = false;
      for (const SimCase& c : cases) found = found || (c.scene == scene && c.seed == seed);
      EXPECT_TRUE(found) << scene << " seed " << seed << " is not in tests/golden/golden.jsonl (run tools/golden.py)";
    }
}

// FNV-1a, 64 bits, over the log's lines each ended by a newline: what tools/golden.py computes
// over the same lines as `play --headless --log` writes them.
std::string digestOf(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char ch : text) {
    hash ^= ch;
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

TEST(GoldenFile, ScriptedRunLogsTheGoldenLines) {
  json golden;
  for (const json& line : goldenLines())
    if (line.contains("script")) golden = line;
  ASSERT_FALSE(golden.is_null()) << "no script line in tests/golden/golden.jsonl";
  HeadlessOptions options;
  options.data = shippedData();
  options.scriptPath = (kGoldenDir / golden["script"].get<std::string>()).string();
  options.prefsPath = ":memory:";
  options.log = true;
  std::ostringstream out, log;
  ASSERT_EQ(runHeadless(options, out, log), 0) << log.str();
  EXPECT_EQ(digestOf(log.str()), golden["logDigest"].get<std::string>())
      << "the engine log of " << golden["script"] << " differs from the golden run; it was:\n"
      << log.str().substr(0, 4000);
}

}  // namespace
}  // namespace outposts
