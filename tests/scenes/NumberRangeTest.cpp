// Numbers that no field can hold — beyond a double (1e400, a run of 400 nines) or whole
// numbers beyond 64 bits — in maps and levels: each is a fault at its line and column, in
// the readers and in `outposts validate`, never an abort.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scenes/LevelFile.h"
#include "scenes/MapFile.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

const char* kMap = R"({
  "scene": "t",
  "checkPeriod": 0.5,
  "bases": [
    { "node": 1, "side": "player", "position": [-4, 0], "capacity": 30, "reach": [2] },
    { "node": 2, "side": "enemy", "position": [4, 0], "capacity": 30, "population": 10, "reach": [1] }
  ],
  "paths": [
    { "from": 1, "to": 2, "waypoints": [[0, -2], [4, 0]] },
    { "from": 2, "to": 1, "waypoints": [[-4, 0]] }
  ],
  "commanders": { "enemy": { "useNewWave": true, "waves": [10, 20] } }
})";

const char* kLevel = R"({
  "scene": "scene1",
  "missions": {"destroyCastle": true, "killEnemies": 5},
  "missionText": "Break the castle.",
  "battlefield": {"size": [60, 80]},
  "playerCastle": [{"name": "P", "kind": "gate", "position": [0, -30], "lives": 500, "size": [6, 5, 2]}],
  "enemyCastle": [{"name": "E", "kind": "tower", "position": [5, 30], "lives": 700, "size": [4, 9, 4]}],
  "spawnPoints": [[0, 20]],
  "spawner": {"startEnemyCount": 2, "spawnWait": 0.5, "waveWait": 12, "startWait": 3, "extraEnemiesPerWave": 1},
  "roster": [{"unit": "knight", "price": 200, "damage": 9, "lives": 70, "speed": 3.2}],
  "enemies": [{"unit": "knight", "damage": 8, "lives": 90, "speed": 3},
              {"unit": "spearman", "damage": 10, "lives": 80, "speed": 3.3},
              {"unit": "axeman", "damage": 12, "lives": 110, "speed": 2.8}],
  "bomb": {"loadingSpeed": 0.2, "range": 16}
})";

// The parentheses ask for 400 copies of '9'. As a number that is about 1e400, while the largest
// double is near 1.8e308, so a field for fractions cannot take it either. kCases joins these
// strings while it is being built, so they must stay defined above it.
const std::string kNines(400, '9');
const std::string k2To64 = "18446744073709551616";          // one more than 64 unsigned bits hold
const std::string kBelowInt64 = "-9223372036854775809";     // one less than 64 signed bits hold
// About 1e20, which a double could hold roughly, but 64 unsigned bits end near 1.8e19. It shows
// that a whole number is measured against 64 bits and not against a double.
const std::string kTwentyNines = "99999999999999999999";

// One row of the table: level picks kLevel or kMap as the starting text, edits are applied to it
// in order, and faults is the full list the reader must give back. An empty list means the edited
// text must read without a fault.
struct Case {
  bool level;
  std::string what;
  std::vector<std::pair<std::string, std::string>> edits;  // (text, its replacement), first occurrence each
  std::vector<std::string> faults;                          // without the file name
};

// Every number of the three kinds is a fault where it stands; the numbers at the edge of
// 64 bits are still read (and refused by the field's own range), and numbers inside strings
// are text.
const std::vector<Case> kCases = {
    {false, "1e400 as a capacity", {{"\"capacity\": 30", "\"capacity\": 1e400"}},
     {"line 5, column 69: number out of range"}},
    {false, "400 nines as a population", {{"\"population\": 10", "\"population\": " + kNines}},
     {"line 6, column 85: number out of range"}},
    {false, "2^64 as a node", {{"\"node\": 2", "\"node\": " + k2To64}}, {"line 6, column 15: number out of range"}},
    {false, "-1e400 in a position", {{"[-4, 0]", "[-1e400, 0]"}}, {"line 5, column 49: number out of range"}},
    {false, "below 64 signed bits in a waypoint", {{"[0, -2]", "[0, " + kBelowInt64 + "]"}},
     {"line 9, column 45: number out of range"}},
    {false, "a fraction field holding 400 nines", {{"\"checkPeriod\": 0.5", "\"checkPeriod\": " + kNines}},
     {"line 3, column 18: number out of range"}},
    {false, "twenty nines as a wave", {{"[10, 20]", "[10, " + kTwentyNines + "]"}},
     {"line 12, column 64: number out of range"}},
    {false, "every whole number beyond 64 bits, and the parse stops at 1e400",
     {{"\"node\": 1", "\"node\": " + k2To64}, {"\"population\": 10", "\"population\": " + kBelowInt64},
      {"[[-4, 0]]", "[[-4, 1e400]]"}, {"[10, 20]", "[10, " + kTwentyNines + "]"}},
     {"line 5, column 15: number out of range", "line 6, column 85: number out of range",
      "line 10, column 46: number out of range"}},
    {false, "the largest 64-bit numbers are read and refused by their field",
     {{"\"capacity\": 30", "\"capacity\": 18446744073709551615"}, {"[0, -2]", "[0, -9223372036854775808]"}},
     {"bases[0] (node 1): capacity 18446744073709551615 is outside 1 to 1000000",
      "paths[0]: waypoints[0] [0,-9223372036854775808] is off the screen (x from -8.88 to 8.88, z from -5 to 5)"}},
    {false, "numbers inside strings are text", {{"\"scene\": \"t\"", "\"scene\": \"t\\\" 1e400 " + k2To64 + "\""}}, {}},
    {false, "1e-400 is read as 0", {{"\"population\": 10", "\"population\": 10, \"productionSpeed\": 1e-400"}}, {}},
    {true, "1e400 as a kill count", {{"\"killEnemies\": 5", "\"killEnemies\": 1e400"}},
     {"line 3, column 54: number out of range"}},
    {true, "400 nines as a wave wait", {{"\"waveWait\": 12", "\"waveWait\": " + kNines}},
     {"line 9, column 67: number out of range"}},
    {true, "2^64 as a price", {{"\"price\": 200", "\"price\": " + k2To64}},
     {"line 10, column 42: number out of range"}},
    {true, "1e400 in a castle part's position", {{"[5, 30]", "[5, 1e400]"}},
     {"line 7, column 66: number out of range"}},
    {true, "below 64 signed bits in the battlefield", {{"[60, 80]", "[60, " + kBelowInt64 + "]"}},
     {"line 5, column 32: number out of range"}},
    {true, "-1e400 as a bomb range", {{"\"range\": 16", "\"range\": -1e400"}},
     {"line 14, column 42: number out of range"}},
};

std::string edited(const Case& c) {
  std::string text = c.level ? kLevel : kMap;
  for (const auto& [from, to] : c.edits) {
    size_t at = text.find(from);
    // ADD_FAILURE fails the test but lets it run on, and it may stand in a function that returns a
    // value, where an ASSERT may not. The edit is then skipped, since replace at npos would throw.
    if (at == std::string::npos) ADD_FAILURE() << c.what << ": the text has no " << from;
    else text.replace(at, from.size(), to);
  }
  return text;
}

// The readers open a fault with the name they were given and validate with the file's path, so the
// same table serves both tests once the name is put in front.
std::vector<std::string> named(const std::string& file, const std::vector<std::string>& faults) {
  std::vector<std::string> lines;
  for (const std::string& f : faults) lines.push_back(file + ": " + f);
  return lines;
}

TEST(NumberRange, TheReadersNameEveryNumberOutOfRangeByLineAndColumn) {
  // Both starting texts must be free of faults first, or their own faults would mix with those the
  // edits bring in.
  ASSERT_TRUE(parseMap(kMap, "t.json").ok()) << testing::PrintToString(parseMap(kMap, "t.json").faults);
  ASSERT_TRUE(parseLevel(kLevel, "t.json").ok()) << testing::PrintToString(parseLevel(kLevel, "t.json").faults);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string text = edited(c);
    std::vector<std::string> faults;
    // An exception fails the test here. The list is declared outside the macro so that it can be
    // compared afterwards.
    ASSERT_NO_THROW(faults = c.level ? parseLevel(text, "t.json").faults : parseMap(text, "t.json").faults);
    // Whole lists are compared, so an extra fault, a missing one or a different order fails too.
    EXPECT_EQ(faults, named("t.json", c.faults));
  }
  // An empty fault list does not tell which value was read, so this case is looked up again by its
  // description, which must match the table's word for word. The edit puts productionSpeed beside
  // population 10, in the second base, hence bases[1].
  for (const Case& c : kCases) {
    if (c.what != "1e-400 is read as 0") continue;
    EXPECT_FLOAT_EQ(parseMap(edited(c), "t.json").map.bases[1].productionSpeed, 0.0f);
  }
}

// Before, nlohmann's out_of_range left the reader and validate died with status 134.
TEST(NumberRange, ValidateReportsThemAndExitsWithOne) {
  const fs::path dir = fs::path(testing::TempDir()) / "outposts-number-range";
  // A run that stopped at an ASSERT leaves its folder behind, so it is emptied before use.
  fs::remove_all(dir);
  fs::create_directories(dir / "maps");
  fs::create_directories(dir / "levels");
  std::string files, expected;
  for (size_t i = 0; i < kCases.size(); ++i) {
    const Case& c = kCases[i];
    const std::string path = (dir / (c.level ? "levels" : "maps") / ("case" + std::to_string(i) + ".json")).string();
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // command reads it.
    std::ofstream(path, std::ios::binary) << edited(c);
    files += " " + path;
    // Files are passed in table order, and the output must follow that order. Cases without faults
    // add no line.
    for (const std::string& line : named(path, c.faults)) expected += line + "\n";
  }
  const std::string out = (dir / "out.txt").string();
  const std::string command = std::string(OUTPOSTS_BINARY) + " validate" + files + " >" + out + " 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << status;
  // A shell reports a program killed by abort as 128 + 6 = 134, so only the exact status 1 tells
  // reported faults from a crash.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(out);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(printed, expected);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace outposts
