// The castle level reader: a good level reads into its data, and every kind of fault is
// named with its entry.
#include "scenes/LevelFile.h"

#include <gtest/gtest.h>

#include <utility>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace outposts {
namespace {

using json = nlohmann::json;

// A whole level that reads without a fault, made anew on each call, so one test's change never
// reaches another. Names and numbers here are quoted in the fault lines further down: size [60,
// 80] gives x from -30 to 30 and z from -40 to 40, and the archer's attackDistance 14 stands
// against its stoppingDistance 12. The counts matter too, with exactly three enemies and six
// tutorial pages. Change a value here and those lines must follow.
json goodLevel() {
  // parse throws on bad text, so a slip in this literal shows as an exception in the tests that
  // use it, not as a reader fault.
  return json::parse(R"({
    "scene": "scene1",
    "missions": {"destroyCastle": true, "killEnemies": 5, "timeSeconds": 0, "fadespeed": 2},
    "missionText": "Break the castle.",
    "battlefield": {"size": [60, 80]},
    "playerCastle": [{"name": "P gate", "kind": "gate", "position": [0, -30], "yaw": 90, "lives": 500, "size": [6, 5, 2]}],
    "enemyCastle": [{"name": "E tower", "kind": "tower", "position": [5, 30], "lives": 700, "size": [4, 9, 4]}],
    "spawnPoints": [[0, 20], [-10, 20]],
    "spawner": {"startEnemyCount": 2, "spawnWait": 0.5, "waveWait": 12, "startWait": 3, "extraEnemiesPerWave": 1,
                "randomSpawnPositions": true},
    "roster": [{"unit": "archer", "price": 200, "damage": 9, "lives": 70, "speed": 3.2, "stoppingDistance": 12,
                "attackDistance": 14, "castleStoppingDistance": 12, "bounty": 10}],
    "enemies": [{"unit": "knight", "damage": 8, "lives": 90, "speed": 3},
                {"unit": "spearman", "damage": 10, "lives": 80, "speed": 3.3},
                {"unit": "axeman", "damage": 12, "lives": 110, "speed": 2.8, "bounty": 25}],
    "bomb": {"loadingSpeed": 0.2, "range": 16},
    "touch": true,
    "tutorial": ["Buy.", "Place.", "Gold.", "Bomb.", "Camera.", "Win."]
  })");
}

// The level goes through dump, so the reader gets text as it would from a file. The checks sample
// each section of the level rather than every field.
TEST(LevelFile, AGoodLevelReadsIntoItsData) {
  LevelReadResult read = parseLevel(goodLevel().dump(), "good.json");
  // The message is built only when the check fails, so front() is not called on the empty fault
  // list of a good read.
  ASSERT_TRUE(read.ok()) << read.faults.front();
  const LevelData& l = read.level;
  EXPECT_EQ(l.scene, "scene1");
  EXPECT_TRUE(l.missions.destroyCastle);
  EXPECT_EQ(l.missions.killEnemies, 5);
  EXPECT_FLOAT_EQ(l.missions.fadespeed, 2.0f);
  EXPECT_EQ(l.battlefield, glm::vec2(60.0f, 80.0f));
  // An ASSERT, because the next lines index into the list and must not run when it is empty.
  ASSERT_EQ(l.playerCastle.size(), 1u);
  EXPECT_EQ(l.playerCastle[0].kind, CastlePartKind::gate);
  EXPECT_FLOAT_EQ(l.playerCastle[0].yaw, 90.0f);
  EXPECT_EQ(l.enemyCastle[0].size, glm::vec3(4.0f, 9.0f, 4.0f));
  EXPECT_EQ(l.spawnPoints.size(), 2u);
  EXPECT_TRUE(l.spawner.randomSpawnPositions);
  EXPECT_FLOAT_EQ(l.spawner.spawnWait, 0.5f);
  ASSERT_EQ(l.roster.size(), 1u);
  EXPECT_EQ(l.roster[0].unit, UnitKind::archer);
  EXPECT_EQ(l.roster[0].price, 200);
  EXPECT_FLOAT_EQ(l.roster[0].attackDistance, 14.0f);
  // Stops the test before enemies[2] is read from a shorter list.
  ASSERT_EQ(l.enemies.size(), 3u);
  EXPECT_EQ(l.enemies[2].bounty, 25);
  // The knight's entry gives no stoppingDistance. Comparing with a fresh LevelUnit instead of a
  // written number keeps the check right when the default changes.
  EXPECT_FLOAT_EQ(l.enemies[0].stoppingDistance, LevelUnit{}.stoppingDistance) << "left out, the default stays";
  EXPECT_FLOAT_EQ(l.bomb.range, 16.0f);
  EXPECT_TRUE(l.touch);
  // Vector equality compares the order as well, so pages that came out shuffled would fail.
  EXPECT_EQ(l.tutorial, (std::vector<std::string>{"Buy.", "Place.", "Gold.", "Bomb.", "Camera.", "Win."}));
}

// The title is optional: without one the level reads with an empty title, which is not a fault.
TEST(LevelFile, ATitleIsReadWhenGiven) {
  json level = goodLevel();
  EXPECT_EQ(parseLevel(level.dump(), "good.json").level.title, "");
  // On a JSON object, operator[] adds the key when it is absent, so this turns the untitled level
  // into a titled one.
  level["title"] = "The first gate";
  const LevelReadResult read = parseLevel(level.dump(), "good.json");
  ASSERT_TRUE(read.ok()) << read.faults.front();
  EXPECT_EQ(read.level.title, "The first gate");
}

// Leaving the tutorial out is allowed and gives an empty list. A tutorial that is present but
// empty is a fault, as the "tutorial empty list" row below expects.
TEST(LevelFile, ALevelWithoutATutorialHasNoPages) {
  json level = goodLevel();
  level.erase("tutorial");
  LevelReadResult read = parseLevel(level.dump(), "good.json");
  ASSERT_TRUE(read.ok()) << read.faults.front();
  EXPECT_TRUE(read.level.tutorial.empty());
}

// The two corners may be given in either order; the reader must sort them into a smallest and a
// largest corner. From (30, -5) to (-30, -40) must give min (-30, -40) and max (30, -5), the same
// as the other way round.
TEST(LevelFile, APlacementZoneIsReadCornerToCornerInEitherOrder) {
  json level = goodLevel();
  EXPECT_FALSE(parseLevel(level.dump(), "good.json").level.placementZone) << "without one, the whole ground";
  for (const auto& [from, to] : {std::pair{json{-30, -40}, json{30, -5}}, std::pair{json{30, -5}, json{-30, -40}}}) {
    // A braced list whose items are all pairs starting with a string becomes a JSON object, so
    // this writes an object with the keys from and to.
    level["placementZone"] = {{"from", from}, {"to", to}};
    const LevelReadResult read = parseLevel(level.dump(), "good.json");
    ASSERT_TRUE(read.ok()) << read.faults.front();
    // The zone is dereferenced below, so a level read without one has to stop the test here.
    ASSERT_TRUE(read.level.placementZone);
    EXPECT_EQ(read.level.placementZone->min, glm::vec2(-30.0f, -40.0f)) << from << " " << to;
    EXPECT_EQ(read.level.placementZone->max, glm::vec2(30.0f, -5.0f)) << from << " " << to;
  }
}

// One row of the fault table: a single change to a good level and the one line the reader must
// answer with.
struct FaultCase {
  // Printed when a check fails, to tell which row of the table it was.
  const char* what;
  // Changes the level in place; it gets a fresh good level, so a row names just what it breaks.
  std::function<void(json&)> change;
  std::string expected;  // the whole fault line
};

// Fault lines are compared whole, so the wording, the entry's index and name, and the quoted
// limits are all fixed here; a reworded message needs its row changed too. A line runs from the
// file name to the entry to the fault, as in "f.json: enemies[0]: must be an object, not a whole
// number".
TEST(LevelFile, EachFaultIsNamedWithItsEntry) {
  // Many rows sit just past a limit: a title of 41 characters against 40, z 41 on a field that
  // ends at 80 / 2 = 40, a page of 401 bytes against 400, a zone from z -40 to -38.5, which is 1.5
  // m against 2. Widening a limit in the reader means moving its row as well.
  const std::vector<FaultCase> cases{
      {"scene missing", [](json& j) { j.erase("scene"); }, "f.json: level: \"scene\" is missing"},
      {"scene built in", [](json& j) { j["scene"] = "menu-c#"; },
       "f.json: level: scene \"menu-c#\" is one of the game's own scenes (splash, menu, quit, levelselect, levelselect2, menu-c#, levelSelection-c#, friends, Unit viewer); give the battle a name of its own"},
      {"title too long", [](json& j) { j["title"] = std::string(41, 't'); },
       "f.json: level: title is 41 characters long; at most 40"},
      {"title of a tab", [](json& j) { j["title"] = "A\tB"; },
       "f.json: level: title holds a control character (a line break or a tab, say); a title is one line"},
      {"unknown top field", [](json& j) { j["sceen"] = 1; },
       "f.json: level: unknown field \"sceen\" (did you mean \"scene\"?)"},
      {"no mission", [](json& j) { j["missions"] = {{"destroyCastle", false}}; },
       "f.json: missions: no mission is set; give destroyCastle, killEnemies or timeSeconds, or the level cannot be won"},
      {"kill count negative", [](json& j) { j["missions"]["killEnemies"] = -1; },
       "f.json: missions: killEnemies -1 is outside 0 to 100000"},
      {"time not whole", [](json& j) { j["missions"]["timeSeconds"] = 1.5; },
       "f.json: missions: timeSeconds must be a whole number, not a number with a fraction"},
      {"empty mission text", [](json& j) { j["missionText"] = ""; }, "f.json: level: missionText is empty"},
      {"field too small", [](json& j) { j["battlefield"]["size"] = {10, 80}; },
       "f.json: battlefield: size[0] 10 is outside 20 to 400"},
      {"field size short", [](json& j) { j["battlefield"]["size"] = {60}; },
       "f.json: battlefield: size must be a list of 2 numbers, not a list of 1"},
      {"part kind", [](json& j) { j["playerCastle"][0]["kind"] = "keep"; },
       "f.json: playerCastle[0] (\"P gate\"): kind must be one of \"wall\", \"tower\", \"gate\", not \"keep\""},
      {"part off the field", [](json& j) { j["enemyCastle"][0]["position"] = {5, 41}; },
       "f.json: enemyCastle[0] (\"E tower\"): position [5,41] is off the battlefield (x from -30 to 30, z from -40 to 40)"},
      {"part lives zero", [](json& j) { j["enemyCastle"][0]["lives"] = 0; },
       "f.json: enemyCastle[0] (\"E tower\"): lives 0 is outside 1 to 1000000"},
      {"part name taken", [](json& j) { j["enemyCastle"][0]["name"] = "P gate"; },
       "f.json: enemyCastle[0] (\"P gate\"): the name \"P gate\" is taken by another castle part"},
      {"part unknown field", [](json& j) { j["playerCastle"][0]["hp"] = 3; },
       "f.json: playerCastle[0] (\"P gate\"): unknown field \"hp\""},
      {"no enemy castle", [](json& j) { j["enemyCastle"] = json::array(); },
       "f.json: level: enemyCastle lists no castle part"},
      {"spawn point off", [](json& j) { j["spawnPoints"][1] = {-31, 0}; },
       "f.json: level: spawnPoints[1] [-31,0] is off the battlefield (x from -30 to 30, z from -40 to 40)"},
      {"spawner missing field", [](json& j) { j["spawner"].erase("waveWait"); },
       "f.json: spawner: \"waveWait\" is missing"},
      {"spawn wait too short", [](json& j) { j["spawner"]["spawnWait"] = 0; },
       "f.json: spawner: spawnWait 0 is outside 0.1 to 60"},
      {"random not bool", [](json& j) { j["spawner"]["randomSpawnPositions"] = 1; },
       "f.json: spawner: randomSpawnPositions must be true or false, not a whole number"},
      {"roster unit unknown", [](json& j) { j["roster"][0]["unit"] = "wizard"; },
       "f.json: roster[0]: unit must be one of \"knight\", \"spearman\", \"archer\", \"axeman\", not \"wizard\""},
      {"roster without price", [](json& j) { j["roster"][0].erase("price"); }, "f.json: roster[0]: \"price\" is missing"},
      {"reach below stop", [](json& j) { j["roster"][0]["attackDistance"] = 5; },
       "f.json: roster[0]: attackDistance 5 is below stoppingDistance 12; the unit would never reach what it engages"},
      {"enemy has a price", [](json& j) { j["enemies"][1]["price"] = 100; },
       "f.json: enemies[1]: unknown field \"price\""},
      {"two enemies", [](json& j) { j["enemies"].erase(2); },
       "f.json: level: enemies lists 2 units; the spawner's groups take exactly 3"},
      {"enemy not object", [](json& j) { j["enemies"][0] = 4; }, "f.json: enemies[0]: must be an object, not a whole number"},
      {"bomb range", [](json& j) { j["bomb"]["range"] = 500; }, "f.json: bomb: range 500 is outside 1 to 200"},
      {"roster a string", [](json& j) { j["roster"] = "all"; },
       "f.json: level: roster must be a list of units, not a string"},
      {"tutorial a string", [](json& j) { j["tutorial"] = "Read the manual."; },
       "f.json: level: tutorial must be a list of texts, not a string"},
      {"tutorial short", [](json& j) { j["tutorial"].erase(5); },
       "f.json: level: tutorial lists 5 pages; it takes exactly 6, one a picture"},
      {"tutorial long", [](json& j) { j["tutorial"].push_back("More."); },
       "f.json: level: tutorial lists 7 pages; it takes exactly 6, one a picture"},
      {"tutorial empty list", [](json& j) { j["tutorial"] = json::array(); },
       "f.json: level: tutorial lists 0 pages; it takes exactly 6, one a picture"},
      {"tutorial page a number", [](json& j) { j["tutorial"][2] = 3; },
       "f.json: level: tutorial[2] must be a string, not a whole number"},
      {"tutorial page a list", [](json& j) { j["tutorial"][0] = {"Buy.", "Place."}; },
       "f.json: level: tutorial[0] must be a string, not a list"},
      {"tutorial page empty", [](json& j) { j["tutorial"][5] = ""; }, "f.json: level: tutorial[5] is empty"},
      {"tutorial page blank", [](json& j) { j["tutorial"][1] = " \n\t "; }, "f.json: level: tutorial[1] is empty"},
      {"tutorial page too long", [](json& j) { j["tutorial"][3] = std::string(401, 'a'); },
       "f.json: level: tutorial[3] is 401 bytes long; at most 400"},
      {"zone not an object", [](json& j) { j["placementZone"] = {0, 0, 10, 10}; },
       "f.json: level: placementZone must be an object, not a list"},
      {"zone without its far corner", [](json& j) { j["placementZone"] = {{"from", {-10, -40}}}; },
       "f.json: placementZone: \"to\" is missing"},
      {"zone corner off the field", [](json& j) { j["placementZone"] = {{"from", {-10, -41}}, {"to", {10, 0}}}; },
       "f.json: placementZone: from [-10,-41] is off the battlefield (x from -30 to 30, z from -40 to 40)"},
      {"zone corner not a point", [](json& j) { j["placementZone"] = {{"from", {-10, -40}}, {"to", "middle"}}; },
       "f.json: placementZone: to must be [x, z], two numbers, not a string"},
      {"zone too thin", [](json& j) { j["placementZone"] = {{"from", {-10, -40}}, {"to", {10, -38.5}}}; },
       "f.json: placementZone: the zone is 20 by 1.5 m; it must be at least 2 m across x and z"},
      {"zone unknown field", [](json& j) { j["placementZone"] = {{"from", {-10, -40}}, {"to", {10, 0}}, {"side", 1}}; },
       "f.json: placementZone: unknown field \"side\""},
  };
  // The rows are independent of each other, so a new one may go anywhere in the list.
  for (const FaultCase& c : cases) {
    // Built inside the loop, or the changes of earlier rows would pile up and add their own
    // faults.
    json level = goodLevel();
    c.change(level);
    LevelReadResult read = parseLevel(level.dump(), "f.json");
    // Exactly one fault: a single mistake must not drag others along. The row with a field 10 wide
    // shows it, as x would then end at -5 and 5 and the spawn point [-10, 20] would lie outside,
    // yet only the size may be named. As an ASSERT it also guards faults[0], and it ends the test
    // at the first row with another count.
    ASSERT_EQ(read.faults.size(), 1u) << c.what << ": " << testing::PrintToString(read.faults);
    EXPECT_EQ(read.faults[0], c.expected) << c.what;
  }
}

// These cases are raw text, since a parsed JSON value can hold neither a syntax error nor the same
// key twice.
TEST(LevelFile, SyntaxFaultsAndRepeatsAreFoundByPlace) {
  struct Case {
    const char* text;
    std::string start;  // how the fault line begins
  };
  // In the first text the third line is two spaces, "missions" in its quotes up to column 12, a
  // colon, a space and the brace at 15, so the stray comma stands at column 16.
  const std::vector<Case> cases{
      {"{\n  \"scene\": \"scene1\",\n  \"missions\": {,}\n}", "s.json: line 3, column 16: syntax error"},
      {"{\"scene\": \"a\", \"scene\": \"b\"}", "s.json: level: field \"scene\" is given twice in one object"},
      {"[1, 2]", "s.json: level: the level must be an object, not a list"},
  };
  for (const Case& c : cases) {
    LevelReadResult read = parseLevel(c.text, "s.json");
    // Only some fault is asked for, not exactly one, because such a text may break further rules;
    // the first line is the one compared.
    ASSERT_FALSE(read.faults.empty()) << c.text;
    // Cuts the fault to the length of the expected start, which leaves the parser's own detail
    // after "syntax error" free to differ.
    EXPECT_EQ(read.faults[0].substr(0, c.start.size()), c.start) << read.faults[0];
  }
}

TEST(LevelFile, AFileThatCannotBeOpenedIsOneFault) {
  // The path to open and the name to report are separate arguments; the expected line carries the
  // second, not the path.
  LevelReadResult read = readLevelFile("/nonexistent/level.json", "level.json");
  // Comparing the whole list also proves that no second fault follows from the missing file.
  EXPECT_EQ(read.faults, std::vector<std::string>{"level.json: file: does not exist"});
}

}  // namespace
}  // namespace outposts
