/*
 * Feeds map texts to the reader and compares its whole answer, values or fault lines, with what is
 * expected. Most tests start from kGoodMap, change it as a JSON value, print it again and pass the
 * text to parseMap, so the faults can be put down to that one change. Two tables of such changes
 * pin the wording and the order of the messages. Texts that a JSON value cannot hold, such as
 * broken syntax or a field given twice, are written out by hand. The last test cuts and scrambles
 * a campaign map to show that no input makes the reader throw.
 */
#include "scenes/MapFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenes/JsonFaults.h"

namespace outposts {
namespace {

using nlohmann::json;

// Reads in binary mode so that line ends reach the parser as they are stored and byte counts match
// the file. A path that cannot be opened gives an empty string, not an error; the caller notices
// because an empty text is a syntax error for parseMap.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A small map without faults; each case below breaks it in one way.
const char* kGoodMap = R"({
  "scene": "t",
  "bases": [
    { "node": 1, "side": "player", "position": [-4, 0], "capacity": 30, "population": 10, "reach": [2] },
    { "node": 2, "side": "enemy", "position": [4, 0], "capacity": 30, "population": 10, "reach": [1] },
    { "node": 3, "side": "neutral", "kind": "aerial", "position": [0, 3], "capacity": 20 }
  ],
  "paths": [
    { "from": 1, "to": 2, "waypoints": [[0, -2], [4, 0]] },
    { "from": 2, "to": 1, "waypoints": [[-4, 0]] }
  ]
})";

// The tables below expect just the faults that their own change causes, so a fault in the
// unchanged map would show up there as well. Bases and paths come out in the order of the file,
// which is why index 2 is node 3, the aerial base.
TEST(MapFileRead, TheGoodMapHasNoFault) {
  MapReadResult read = parseMap(kGoodMap, "t.json");
  // Comparing with an empty list, instead of asking ok(), makes a failure print the faults that
  // were found.
  EXPECT_EQ(read.faults, std::vector<std::string>{});
  // This check stops the test when it fails, because the lines after it index into the list and
  // would read past its end if a base had been dropped.
  ASSERT_EQ(read.map.bases.size(), 3u);
  EXPECT_EQ(read.map.bases[2].kind, baseType::aerial);
  EXPECT_EQ(read.map.bases[2].side, baseSide::neutral);
  ASSERT_EQ(read.map.paths.size(), 2u);
  ASSERT_EQ(read.map.paths[0].waypoints.size(), 2u);
  EXPECT_EQ(read.map.paths[0].waypoints[0], glm::vec2(0.0f, -2.0f));
}

// A title is counted in characters, not bytes: forty accented letters are eighty bytes.
TEST(MapFileRead, TitlesOfUpToFortyCharactersAreRead) {
  std::string accented;
  for (int i = 0; i < 40; ++i) accented += "\u00e9";
  // One character is the shortest title allowed and forty the longest. The dash in the second
  // title takes three bytes, so characters of one, two and three bytes are all covered.
  const std::string titles[] = {"A", "Map 1 \u2013 the ring", std::string(40, 'x'), accented};
  for (const std::string& title : titles) {
    SCOPED_TRACE(title);
    json map = json::parse(kGoodMap);
    // The title is wrapped in quotes and parsed as a JSON string. That works as long as no title
    // in the list holds a quote or a backslash; one that does would have to be escaped first.
    map["title"] = json::parse("\"" + title + "\"");
    const MapReadResult read = parseMap(map.dump(), "t.json");
    EXPECT_EQ(read.faults, std::vector<std::string>{});
    EXPECT_EQ(read.map.title, map["title"].get<std::string>());
  }
  // A missing title and an empty one are told apart: leaving the field out gives "" without a
  // fault, while the table below has "title": "" refused as empty.
  EXPECT_EQ(parseMap(kGoodMap, "t.json").map.title, "") << "a map need not have a title";
}

TEST(MapFileRead, FixtureValuesAndDefaults) {
  // The first fixture holds values that differ from the defaults checked in the second half, for
  // instance productionSpeed 1.5 against 1 and goodRetreatTimer 3 against 2. A field the reader
  // skipped would therefore fail here instead of passing by luck.
  MapReadResult full = readMapFile(OUTPOSTS_TEST_DIR "/scenes/maps/route.json", "route.json");
  // The text after << is evaluated only when the assertion fails. That matters, because front() on
  // the empty fault list of a good map would be undefined behaviour.
  ASSERT_TRUE(full.ok()) << full.faults.front();
  EXPECT_EQ(full.map.scene, "fixture-route");
  EXPECT_FLOAT_EQ(full.map.checkPeriod, 0.5f);
  const MapBase& b = full.map.bases[0];
  EXPECT_EQ(b.node, 7);
  // The player's side is called "player" in a map and in the fault texts, but captured in the
  // enum.
  EXPECT_EQ(b.side, baseSide::captured);
  EXPECT_EQ(b.capacity, 45);
  EXPECT_EQ(b.population, 12);
  EXPECT_FLOAT_EQ(b.productionSpeed, 1.5f);
  EXPECT_EQ(b.fortification, 2);
  EXPECT_FLOAT_EQ(b.scaleCorrection, 0.8f);
  EXPECT_FLOAT_EQ(b.goodRetreatTimer, 3.0f);
  // Reach keeps the order of the list and is not sorted into 8, 9.
  EXPECT_EQ(b.reach, (std::vector<int32_t>{9, 8}));
  EXPECT_EQ(full.map.bases[1].side, baseSide::outlander);
  EXPECT_FLOAT_EQ(full.map.commanders.outlanders.period, 4.0f);

  MapReadResult bare = readMapFile(OUTPOSTS_TEST_DIR "/scenes/maps/two-bases.json", "two-bases.json");
  ASSERT_TRUE(bare.ok()) << bare.faults.front();
  const MapBase& d = bare.map.bases[0];  // only node, position, capacity and reach given
  EXPECT_EQ(d.side, baseSide::captured);
  EXPECT_EQ(d.kind, baseType::ground);
  EXPECT_EQ(d.population, 0);
  EXPECT_FLOAT_EQ(d.productionSpeed, 1.0f);
  EXPECT_EQ(d.fortification, 1);
  EXPECT_FLOAT_EQ(d.scaleCorrection, 1.0f);
  EXPECT_FLOAT_EQ(d.goodRetreatTimer, 2.0f);
  EXPECT_FLOAT_EQ(bare.map.checkPeriod, 1.0f);
}

struct BrokenMap {
  // Also becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits and underscores, as GoogleTest demands.
  const char* what;
  const char* patch;  // a JSON patch applied to kGoodMap
  // The complete answer in its exact order, not a selection: an additional fault that the change
  // brings about must be listed too.
  std::vector<std::string> faults;
};

// Listed and reported by what it breaks.
void PrintTo(const BrokenMap& c, std::ostream* os) { *os << c.what; }

// Holds no state; it exists so that the rows of the table run and are reported as separate tests.
class ValidatorMessages : public testing::TestWithParam<BrokenMap> {};

// Every row starts from a fresh parse of kGoodMap, so rows cannot influence one another and may be
// added or moved freely.
TEST_P(ValidatorMessages, NameFileEntryAndFault) {
  const BrokenMap& c = GetParam();
  // The patch returns a changed copy. A "replace" or "remove" whose path does not exist throws, so
  // a mistyped path fails the row instead of quietly testing the good map. An "add" has no such
  // guard for its last path element, since it may create a new field.
  std::string text = json::parse(kGoodMap).patch(json::parse(c.patch)).dump(2);
  EXPECT_EQ(parseMap(text, "t.json").faults, c.faults);
}

// The common tail of the arrival message. It is a std::string because two plain literals or char
// pointers could not be joined with + in the row that uses it.
const std::string kArrive = "; columns arrive at the last waypoint, so it must lie within 1 of the base";

// Faults of bases come before those of paths. In path_from_unknown, moving paths[1] to start at
// node 9 leaves node 2's reach [1] without a path, so bases[1] is reported first and then
// paths[1]. In side_unknown the refused side belonged to the sole enemy base, hence the second
// line about winning at once. In arrival_off_base the path ends at (-1, 0) while node 1 stands at
// (-4, 0): the distance is 3, more than the 1 allowed. The lambda at the end turns what into the
// test's name.
INSTANTIATE_TEST_SUITE_P(
    Map, ValidatorMessages,
    testing::Values(
        BrokenMap{"capacity_zero", R"([{"op":"replace","path":"/bases/1/capacity","value":0}])",
                  {"t.json: bases[1] (node 2): capacity 0 is outside 1 to 1000000"}},
        BrokenMap{"capacity_too_big", R"([{"op":"replace","path":"/bases/1/capacity","value":1000001}])",
                  {"t.json: bases[1] (node 2): capacity 1000001 is outside 1 to 1000000"}},
        BrokenMap{"capacity_text", R"([{"op":"replace","path":"/bases/1/capacity","value":"30"}])",
                  {"t.json: bases[1] (node 2): capacity must be a whole number, not a string"}},
        BrokenMap{"capacity_fraction", R"([{"op":"replace","path":"/bases/1/capacity","value":10.5}])",
                  {"t.json: bases[1] (node 2): capacity must be a whole number, not a number with a fraction"}},
        BrokenMap{"capacity_missing", R"([{"op":"remove","path":"/bases/0/capacity"}])",
                  {"t.json: bases[0] (node 1): \"capacity\" is missing"}},
        BrokenMap{"population_negative", R"([{"op":"replace","path":"/bases/0/population","value":-1}])",
                  {"t.json: bases[0] (node 1): population -1 is outside 0 to 1000000"}},
        BrokenMap{"misspelt_field", R"([{"op":"add","path":"/bases/0/capasity","value":30}])",
                  {"t.json: bases[0] (node 1): unknown field \"capasity\" (did you mean \"capacity\"?)"}},
        BrokenMap{"unknown_field", R"([{"op":"add","path":"/bases/0/colour","value":"red"}])",
                  {"t.json: bases[0] (node 1): unknown field \"colour\""}},
        BrokenMap{"fortification_four", R"([{"op":"add","path":"/bases/0/fortification","value":4}])",
                  {"t.json: bases[0] (node 1): fortification 4 is outside 1 to 3"}},
        BrokenMap{"fortification_zero", R"([{"op":"add","path":"/bases/0/fortification","value":0}])",
                  {"t.json: bases[0] (node 1): fortification 0 is outside 1 to 3"}},
        BrokenMap{"side_unknown", R"([{"op":"replace","path":"/bases/1/side","value":"blue"}])",
                  {"t.json: bases[1] (node 2): side must be one of \"player\", \"neutral\", \"enemy\", \"outlander\", not \"blue\"",
                   "t.json: map: no base is the enemy's or the outlanders'; the battle would be won at once"}},
        BrokenMap{"kind_number", R"([{"op":"replace","path":"/bases/2/kind","value":1}])",
                  {"t.json: bases[2] (node 3): kind must be one of \"ground\", \"aerial\", not a whole number"}},
        BrokenMap{"speed_negative", R"([{"op":"add","path":"/bases/0/productionSpeed","value":-1}])",
                  {"t.json: bases[0] (node 1): productionSpeed -1 is outside 0 to 60"}},
        BrokenMap{"scale_zero", R"([{"op":"add","path":"/bases/0/scaleCorrection","value":0}])",
                  {"t.json: bases[0] (node 1): scaleCorrection 0 is outside 0.1 to 5"}},
        BrokenMap{"retreat_text", R"([{"op":"add","path":"/bases/0/goodRetreatTimer","value":"2"}])",
                  {"t.json: bases[0] (node 1): goodRetreatTimer must be a number, not a string"}},
        BrokenMap{"off_screen", R"([{"op":"replace","path":"/bases/2/position","value":[9.5, 0]}])",
                  {"t.json: bases[2] (node 3): position [9.5,0] is off the screen (x from -8.88 to 8.88, z from -5 to 5)"}},
        BrokenMap{"position_one_number", R"([{"op":"replace","path":"/bases/2/position","value":[1]}])",
                  {"t.json: bases[2] (node 3): position must be [x, z], two numbers, not a list of 1"}},
        BrokenMap{"duplicate_node", R"([{"op":"replace","path":"/bases/2/node","value":1}])",
                  {"t.json: bases[2] (node 1): node 1 is also the node of bases[0]; node numbers are unique in a map"}},
        BrokenMap{"reach_unknown_node", R"([{"op":"replace","path":"/bases/0/reach","value":[2, 9]}])",
                  {"t.json: bases[0] (node 1): lists node 9, which is not a base of this map"}},
        BrokenMap{"reach_without_path", R"([{"op":"replace","path":"/bases/0/reach","value":[2, 3]}])",
                  {"t.json: bases[0] (node 1): lists node 3 but has no path from 1 to 3 with at least one waypoint"}},
        BrokenMap{"reach_self", R"([{"op":"replace","path":"/bases/0/reach","value":[2, 1]}])",
                  {"t.json: bases[0] (node 1): lists its own node 1"}},
        BrokenMap{"reach_twice", R"([{"op":"replace","path":"/bases/0/reach","value":[2, 2]}])",
                  {"t.json: bases[0] (node 1): lists node 2 twice"}},
        BrokenMap{"path_from_unknown", R"([{"op":"replace","path":"/paths/1/from","value":9}])",
                  {"t.json: bases[1] (node 2): lists node 1 but has no path from 2 to 1 with at least one waypoint",
                   "t.json: paths[1]: from node 9 is not a base of this map"}},
        BrokenMap{"path_without_waypoints", R"([{"op":"replace","path":"/paths/1/waypoints","value":[]}])",
                  {"t.json: bases[1] (node 2): lists node 1 but has no path from 2 to 1 with at least one waypoint",
                   "t.json: paths[1]: has no waypoints; columns arrive at the last one, so a path needs at least one"}},
        BrokenMap{"path_to_itself", R"([{"op":"add","path":"/paths/-","value":{"from":1,"to":1,"waypoints":[[-4,0]]}}])",
                  {"t.json: paths[2]: runs from node 1 to itself"}},
        BrokenMap{"path_not_in_reach", R"([{"op":"add","path":"/paths/-","value":{"from":1,"to":3,"waypoints":[[0,3]]}}])",
                  {"t.json: paths[2]: node 1 does not list node 3 in its reach, so no column takes this path"}},
        BrokenMap{"path_from_aerial", R"([{"op":"add","path":"/paths/-","value":{"from":3,"to":1,"waypoints":[[-4,0]]}}])",
                  {"t.json: paths[2]: node 3 is an aerial base, whose columns fly straight and take no path"}},
        BrokenMap{"path_twice", R"([{"op":"add","path":"/paths/-","value":{"from":2,"to":1,"waypoints":[[-4,0]]}}])",
                  {"t.json: paths[2]: repeats the path from 2 to 1 of paths[1]"}},
        BrokenMap{"arrival_off_base", R"([{"op":"replace","path":"/paths/1/waypoints","value":[[-1, 0]]}])",
                  {"t.json: paths[1]: the last waypoint is 3 from node 1's base" + kArrive}},
        BrokenMap{"waypoint_off_screen", R"([{"op":"replace","path":"/paths/0/waypoints/0","value":[0, -6]}])",
                  {"t.json: paths[0]: waypoints[0] [0,-6] is off the screen (x from -8.88 to 8.88, z from -5 to 5)"}},
        BrokenMap{"scene_missing", R"([{"op":"remove","path":"/scene"}])", {"t.json: map: \"scene\" is missing"}},
        BrokenMap{"scene_empty", R"([{"op":"replace","path":"/scene","value":""}])",
                  {"t.json: map: scene must be the name of a scene, not an empty string"}},
        BrokenMap{"scene_built_in", R"([{"op":"replace","path":"/scene","value":"levelselect"}])",
                  {"t.json: map: scene \"levelselect\" is one of the game's own scenes (splash, menu, quit, levelselect, levelselect2, menu-c#, levelSelection-c#, Unit viewer); give the battle a name of its own"}},
        BrokenMap{"scene_unit_viewer", R"([{"op":"replace","path":"/scene","value":"Unit viewer"}])",
                  {"t.json: map: scene \"Unit viewer\" is one of the game's own scenes (splash, menu, quit, levelselect, levelselect2, menu-c#, levelSelection-c#, Unit viewer); give the battle a name of its own"}},
        BrokenMap{"title_too_long", R"([{"op":"add","path":"/title","value":"The very long title of a map of mine: 41!"}])",
                  {"t.json: map: title is 41 characters long; at most 40"}},
        BrokenMap{"title_many_bytes", R"([{"op":"add","path":"/title","value":"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"}])",
                  {"t.json: map: title is 41 characters long; at most 40"}},
        BrokenMap{"title_number", R"([{"op":"add","path":"/title","value":7}])",
                  {"t.json: map: title must be a string, not a whole number"}},
        BrokenMap{"title_empty", R"([{"op":"add","path":"/title","value":""}])", {"t.json: map: title is empty"}},
        BrokenMap{"title_spaces", R"([{"op":"add","path":"/title","value":"   "}])", {"t.json: map: title is only spaces"}},
        BrokenMap{"title_two_lines", R"([{"op":"add","path":"/title","value":"Two\nlines"}])",
                  {"t.json: map: title holds a control character (a line break or a tab, say); a title is one line"}},
        BrokenMap{"check_period_zero", R"([{"op":"add","path":"/checkPeriod","value":0}])",
                  {"t.json: map: checkPeriod 0 is outside 0.02 to 60"}},
        BrokenMap{"misspelt_top_level", R"([{"op":"add","path":"/bses","value":[]}])",
                  {"t.json: map: unknown field \"bses\" (did you mean \"bases\"?)"}},
        BrokenMap{"commanders_list", R"([{"op":"add","path":"/commanders","value":[]}])",
                  {"t.json: map: commanders must be an object, not a list"}},
        BrokenMap{"no_player", R"([{"op":"replace","path":"/bases/0/side","value":"neutral"}])",
                  {"t.json: map: no base is the player's (side \"player\")"}},
        BrokenMap{"no_bases", R"([{"op":"replace","path":"/bases","value":[]},{"op":"replace","path":"/paths","value":[]}])",
                  {"t.json: map: bases lists no base"}},
        BrokenMap{"base_not_object", R"([{"op":"replace","path":"/bases/2","value":5}])",
                  {"t.json: bases[2]: must be an object, not a whole number"}}),
    [](const testing::TestParamInfo<BrokenMap>& param) { return std::string(param.param.what); });

// --- The commanders object ------------------------------------------------------------

// Each case sets kGoodMap's "commanders" to the given object.
struct CommanderCase {
  // Used like the what of BrokenMap, as printed text and as the last part of the test's name, with
  // the same limits on its characters.
  const char* what;
  // The whole value of "commanders" and not a patch. It must be valid JSON, or the test throws
  // before the reader is reached.
  const char* commanders;
  // An empty list means that the reader must accept the object.
  std::vector<std::string> faults;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as CommanderCase. Without it a failure would print the raw bytes of the row.
void PrintTo(const CommanderCase& c, std::ostream* os) { *os << c.what; }

class CommanderSettings : public testing::TestWithParam<CommanderCase> {};

// Assigning through [] creates the member, as kGoodMap has no commanders of its own. The rest of
// the map stays valid, so any fault comes from the object under test.
TEST_P(CommanderSettings, AreCheckedLikeTheRestOfTheMap) {
  const CommanderCase& c = GetParam();
  json map = json::parse(kGoodMap);
  map["commanders"] = json::parse(c.commanders);
  EXPECT_EQ(parseMap(map.dump(2), "t.json").faults, c.faults);
}

// The row all_fields sits on the limits and shows that both ends of a range belong to it:
// waveStartDelay 0, waveCooldown 3600, waves of 1 and 1000000, a chance of 1. The rows after it
// step outside, for example numberOfWaves 101 where 100 is the most. In unknown_enemy_field
// "colour" is reported before "perod" although it is written second, because the JSON value keeps
// its keys sorted and is printed in that order before the reader sees it.
INSTANTIATE_TEST_SUITE_P(
    Map, CommanderSettings,
    testing::Values(
        CommanderCase{"all_fields", R"({"enemy": {"period": 3, "wildSelectionChance": 0.3, "useNewWave": true,
                          "waveStartDelay": 0, "waveCooldown": 3600, "waves": [1, 1000000]},
                          "outlanders": {"enabled": true, "period": 600, "wildSelectionChance": 1},
                          "endless": {"numberOfWaves": 0}, "player": {"bot": false, "thinkPeriod": 0.1}})", {}},
        CommanderCase{"unknown_commander", R"({"enmy": {}})",
                      {"t.json: commanders: unknown field \"enmy\" (did you mean \"enemy\"?)"}},
        CommanderCase{"unknown_enemy_field", R"({"enemy": {"perod": 3, "colour": 1}})",
                      {"t.json: commanders.enemy: unknown field \"colour\"",
                       "t.json: commanders.enemy: unknown field \"perod\" (did you mean \"period\"?)"}},
        CommanderCase{"enemy_not_object", R"({"enemy": 5})", {"t.json: commanders: enemy must be an object, not a whole number"}},
        CommanderCase{"period_zero", R"({"enemy": {"period": 0}})", {"t.json: commanders.enemy: period 0 is outside 0.1 to 600"}},
        CommanderCase{"period_text", R"({"outlanders": {"period": "4"}})",
                      {"t.json: commanders.outlanders: period must be a number, not a string"}},
        CommanderCase{"chance_above_one", R"({"enemy": {"wildSelectionChance": 1.5}})",
                      {"t.json: commanders.enemy: wildSelectionChance 1.5 is outside 0 to 1"}},
        CommanderCase{"chance_negative", R"({"outlanders": {"wildSelectionChance": -0.1}})",
                      {"t.json: commanders.outlanders: wildSelectionChance -0.1 is outside 0 to 1"}},
        CommanderCase{"use_new_wave_number", R"({"enemy": {"useNewWave": 1}})",
                      {"t.json: commanders.enemy: useNewWave must be true or false, not a whole number"}},
        CommanderCase{"delay_fraction", R"({"enemy": {"waveStartDelay": 1.5}})",
                      {"t.json: commanders.enemy: waveStartDelay must be a whole number, not a number with a fraction"}},
        CommanderCase{"cooldown_negative", R"({"enemy": {"waveCooldown": -1}})",
                      {"t.json: commanders.enemy: waveCooldown -1 is outside 0 to 3600"}},
        CommanderCase{"waves_not_list", R"({"enemy": {"useNewWave": true, "waves": 7}})",
                      {"t.json: commanders.enemy: waves must be a list of unit counts, not a whole number"}},
        CommanderCase{"wave_of_nobody", R"({"enemy": {"useNewWave": true, "waves": [7, 0]}})",
                      {"t.json: commanders.enemy: waves[1] 0 is outside 1 to 1000000"}},
        CommanderCase{"waves_without_use", R"({"enemy": {"waves": [7]}})",
                      {"t.json: commanders.enemy: waves are listed but useNewWave is not true, so none would be sent"}},
        CommanderCase{"enabled_text", R"({"outlanders": {"enabled": "yes"}})",
                      {"t.json: commanders.outlanders: enabled must be true or false, not a string"}},
        CommanderCase{"endless_unknown", R"({"endless": {"waves": 3}})",
                      {"t.json: commanders.endless: unknown field \"waves\""}},
        CommanderCase{"endless_too_many", R"({"endless": {"numberOfWaves": 101}})",
                      {"t.json: commanders.endless: numberOfWaves 101 is outside 0 to 100"}},
        CommanderCase{"player_without_bot", R"({"player": {"thinkPeriod": 2}})",
                      {"t.json: commanders.player: \"bot\" is missing; say \"bot\": true to let the computer play the player's side"}},
        CommanderCase{"think_period_zero", R"({"player": {"bot": true, "thinkPeriod": 0}})",
                      {"t.json: commanders.player: thinkPeriod 0 is outside 0.1 to 60"}}),
    [](const testing::TestParamInfo<CommanderCase>& param) { return std::string(param.param.what); });

// Each of the four objects is given with some fields left out, which shows that naming a commander
// does not reset or require its other fields. The values that were not written, such as the chance
// 0.1, the delay 60 and the cooldown 20, are the defaults.
TEST(MapFileCommanders, SettingsAreReadAndOmittedOnesKeepTheirDefaults) {
  json map = json::parse(kGoodMap);
  map["commanders"] = json::parse(R"({"enemy": {"period": 3, "useNewWave": true, "waves": [7, 10]},
                                      "outlanders": {"enabled": false, "wildSelectionChance": 0.5},
                                      "endless": {"numberOfWaves": 4}, "player": {"bot": true}})");
  MapReadResult read = parseMap(map.dump(), "t.json");
  ASSERT_TRUE(read.ok()) << read.faults.front();
  const MapCommanders& c = read.map.commanders;
  EXPECT_FLOAT_EQ(c.enemy.period, 3.0f);
  EXPECT_FLOAT_EQ(c.enemy.wildSelectionChance, 0.1f);
  EXPECT_TRUE(c.enemy.useNewWave);
  EXPECT_EQ(c.enemy.waveStartDelay, 60);
  EXPECT_EQ(c.enemy.waveCooldown, 20);
  EXPECT_EQ(c.enemy.waves, (std::vector<int32_t>{7, 10}));
  // The field is an optional because "not said" is a third answer beside true and false. The test
  // of the outlanders below depends on that difference.
  EXPECT_EQ(c.outlanders.enabled, std::optional<bool>(false));
  EXPECT_FLOAT_EQ(c.outlanders.period, 4.0f);
  EXPECT_FLOAT_EQ(c.outlanders.wildSelectionChance, 0.5f);
  // Whether this object is present carries meaning of its own, so it is an optional, and it must
  // be checked before -> is used on it.
  ASSERT_TRUE(c.endless.has_value());
  EXPECT_EQ(c.endless->numberOfWaves, 4);
  // With "bot": true the settings exist, and thinkPeriod falls back to 1.5 because the map does
  // not give it.
  ASSERT_TRUE(c.playerBot.has_value());
  EXPECT_FLOAT_EQ(c.playerBot->thinkPeriod, 1.5f);

  // The same map without a commanders object. Both optionals must stay empty here, otherwise an
  // ordinary map would look as if it had asked for endless waves or a computer player.
  MapReadResult bare = parseMap(kGoodMap, "t.json");
  EXPECT_FALSE(bare.map.commanders.endless.has_value());
  EXPECT_FALSE(bare.map.commanders.playerBot.has_value());
  EXPECT_FALSE(bare.map.commanders.enemy.useNewWave);
  EXPECT_TRUE(bare.map.commanders.enemy.waves.empty());
}

// The four rows show that a written "enabled" wins in both directions: false stops the outlanders
// although they own a base, and true runs them although they own none. The owners of the bases
// decide only when the field is left out.
TEST(MapFileCommanders, OutlandersRunWhenTheMapSaysSoOrElseWhenItHasOutlanderBases) {
  struct Case {
    const char* side;     // of base 3
    const char* enabled;  // "" leaves the field out
    bool runs;
  };
  // Base 3 can change sides without causing a fault, since it is aerial and needs no paths, and
  // since nodes 1 and 2 still provide the player and the enemy.
  for (const Case& c : {Case{"neutral", "", false}, Case{"outlander", "", true}, Case{"outlander", "false", false},
                        Case{"neutral", "true", true}}) {
    json map = json::parse(kGoodMap);
    map["bases"][2]["side"] = c.side;
    // Guarded because [] would create both "commanders" and "outlanders" on the way, and the rows
    // with "" are meant to have neither. The text is parsed so that it goes in as a JSON true or
    // false and not as a string.
    if (*c.enabled) map["commanders"]["outlanders"]["enabled"] = json::parse(c.enabled);
    MapReadResult read = parseMap(map.dump(), "t.json");
    ASSERT_TRUE(read.ok()) << read.faults.front();
    EXPECT_EQ(read.map.outlandersEnabled(), c.runs) << c.side << " " << c.enabled;
  }
}

// Lines and columns are both counted from 1. The texts are passed on as written, because printing
// them through a JSON value would be impossible for broken syntax.
TEST(MapFileSyntax, FaultsNameLineAndColumn) {
  struct Case {
    const char* text;
    // Just the beginning, so the test fixes the position and the kind of fault and leaves the
    // explanation after it open.
    const char* start;  // the fault line begins with this
  };
  // In the first text the fourth line has four blanks, then the brace in column 5, "node" in 6 to
  // 11, the colon in 12, the 1 in 14 and the commas in 15 and 16; the second comma is the mistake.
  // The second text is 13 characters long, so its missing end is reported one past it, in column
  // 14. The number 1.2.3 is reported where it starts, in column 31, not at its second point.
  const Case cases[] = {
      {"{\n  \"scene\": \"t\",\n  \"bases\": [\n    {\"node\": 1,,}\n", "t.json: line 4, column 16: syntax error"},
      {"{\"scene\": \"t\"", "t.json: line 1, column 14: syntax error"},
      {"", "t.json: line 1, column 1: syntax error"},
      {"{\n\n   \"scene\" \"t\"}", "t.json: line 3, column 12: syntax error"},
      // Faults inside a token point at the word, the number or the control character.
      {"{\n  \"scene\": \"x\",\n  \"bases\": [ { \"node\": 1, \"capacity\": tru } ]\n}", "t.json: line 3, column 39: syntax error"},
      {"{\"scene\": \"x\", \"checkPeriod\": 1.2.3}", "t.json: line 1, column 31: syntax error"},
      {"{\"scene\": -}", "t.json: line 1, column 11: syntax error"},
      {"{\"scene\": \"a\nb\"}", "t.json: line 1, column 13: syntax error"},
  };
  for (const Case& c : cases) {
    MapReadResult read = parseMap(c.text, "t.json");
    // A syntax error ends the reading, so there is exactly one fault and none about the fields
    // that could not be read.
    ASSERT_EQ(read.faults.size(), 1u) << c.text;
    // Searching backwards from position 0 can match there and nowhere else, so this is a test for
    // a prefix; no match gives npos.
    EXPECT_EQ(read.faults[0].rfind(c.start, 0), 0u) << read.faults[0];
  }
}

TEST(MapFileSyntax, WholeFileFaults) {
  EXPECT_EQ(parseMap("[1]", "t.json").faults, std::vector<std::string>{"t.json: map: the map must be an object, not a list"});
  // Written by hand because a JSON value keeps one entry per key and could not hold the second
  // "scene".
  std::string twice = R"({"scene": "a", "scene": "b", "bases": []})";
  // Giving a field twice does not stop the reader: it goes on to check the bases and reports them
  // as well.
  EXPECT_EQ(parseMap(twice, "t.json").faults,
            (std::vector<std::string>{"t.json: map: field \"scene\" is given twice in one object; say it once",
                                      "t.json: map: bases lists no base"}));
  // A field name holding a line break keeps its fault on one line, written as in the file.
  EXPECT_EQ(parseMap(R"({"scene": "t", "bases": [], "x\ny": 1})", "t.json").faults,
            (std::vector<std::string>{"t.json: map: unknown field \"x\\ny\"", "t.json: map: bases lists no base"}));
  // The message uses the second argument, the name to show, and not the path that was tried.
  EXPECT_EQ(readMapFile("/nonexistent/x.json", "x.json").faults, std::vector<std::string>{"x.json: file: does not exist"});
}

// The scene list reads only a file's head: the scene and the title, wherever they stand at
// the top level; a text that stops being JSON before both are read names no scene.
TEST(FileHead, IsTheTopLevelSceneAndTitle) {
  const struct {
    // May be broken on purpose: the reader of the head is expected to stop once it has both
    // fields.
    const char* text;
    // An empty string stands for "no scene", whether the field is missing, not a string, or the
    // text broke off too early.
    const char* scene;
    // Empty also when the title in the file holds a line break, which the full check refuses as
    // well.
    const char* title;
  } cases[] = {
      {R"({"scene": "t", "title": "A map", "bases": []})", "t", "A map"},
      {R"({"bases": [{"scene": "inner", "title": "Inner"}], "title": "Late", "scene": "t"})", "t", "Late"},
      {R"({"scene": "t", "bases": []})", "t", ""},
      // Both read: what follows is the full check's business.
      {R"({"scene": "t", "title": "A map", "bases": [)", "t", "A map"},
      {R"({"scene": "t")", "", ""},
      {R"({"scene": "t"} trailing)", "", ""},
      {R"({"scene": 3, "title": "A map"})", "", "A map"},
      {R"({"scene": {"name": "t"}, "title": ""})", "", ""},
      {R"({"title": "two\nlines", "scene": "t"})", "t", ""},
      {R"(["scene", "t"])", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Compare two cut texts in the table. With scene and title both read, an unclosed list after
    // them does no harm. With the scene alone the reader is still looking for a title when the
    // text ends, so the scene is dropped too.
    const jsonfaults::FileHead head = jsonfaults::headOfText(c.text);
    EXPECT_EQ(head.scene, c.scene);
    EXPECT_EQ(head.title, c.title);
  }
  // kGoodMap has no title, so this goes through the whole text before it may name the scene.
  EXPECT_EQ(jsonfaults::headOfText(kGoodMap).scene, "t");
}

TEST(MapFileRobustness, TruncatedAndMutatedCampaignMapNeverCrashes) {
  const std::string text = readText(OUTPOSTS_ASSET_DIR "/maps/scene11.json");
  // The unchanged map must be accepted first; otherwise the refusals below would prove nothing
  // about the cuts.
  ASSERT_TRUE(parseMap(text, "scene11.json").ok());
  // The brace that closes the whole map. The first n bytes are those at 0 to n - 1, so a cut with
  // n equal to this index still lacks the brace and must be refused. With one byte more the map is
  // complete and only trailing text can be missing, so it may be accepted.
  const size_t lastBrace = text.rfind('}');
  for (size_t n = 0; n < text.size(); ++n) {
    MapReadResult read;
    // The view ends in the middle of the text with no null character behind it, so the reader must
    // go by its length.
    ASSERT_NO_THROW(read = parseMap(std::string_view(text).substr(0, n), "scene11.json")) << n;
    if (n <= lastBrace) {
      EXPECT_FALSE(read.ok()) << "a cut after " << n << " bytes was accepted";
    }
  }
  // A fixed seed makes the same 3000 texts on every run, so a failure can be repeated.
  std::mt19937 random(11);
  // Characters that mean something in JSON: brackets, separators, quote, digits, blank, line
  // break, backslash and the letters of true, false and null. Replacements drawn from them get
  // further into the parser than random bytes would.
  const std::string bytes = "{}[],:\"0123456789.-eE \n\\tfnul";
  for (int round = 0; round < 3000; ++round) {
    std::string mutated = text;
    // One to four edits, so that much of the map stays intact and the checks behind the parser are
    // reached too.
    int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      size_t at = random() % mutated.size();
      switch (random() % 3) {
        case 0: mutated[at] = bytes[random() % bytes.size()]; break;
        // Takes out one to eight bytes; erase stops at the end of the text by itself when fewer
        // are left.
        case 1: mutated.erase(at, 1 + random() % 8); break;
        // Any byte value may go in, including a null character and bytes that are not valid UTF-8.
        default: mutated.insert(at, 1, static_cast<char>(random() % 256)); break;
      }
      // An empty text would make the next edit divide by zero when it takes the remainder by
      // size().
      if (mutated.empty()) mutated = "{";
    }
    // The result is ignored, since some edits leave a valid map, for example one digit exchanged
    // for another. What counts is that no exception gets out.
    ASSERT_NO_THROW(parseMap(mutated, "scene11.json")) << mutated;
  }
}

}  // namespace
}  // namespace outposts
