// The player's own maps and levels: the files under the player's folders (and the one of
// --map) join the catalogue after the game's own scenes and are shelved with their titles; a
// faulty one, or one whose scene takes a name the game already has, is refused with its
// first fault, logged, shelved as broken and never loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "platform/DataFolder.h"
#include "platform/Game.h"
#include "results/winPlane.h"
#include "scenes/BuiltInScenes.h"
#include "scenes/MapFile.h"
#include "scenes/MapShelf.h"
#include "scenes/SceneList.h"
#include "scenes/UnitViewerScene.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A missing or unreadable file gives an empty input, on which json::parse throws, so a wrong name
// fails the calling test at once.
json shipped(const std::string& file) {
  std::ifstream in(std::string(OUTPOSTS_ASSET_DIR) + "/" + file);
  return json::parse(in);
}

// A shipped map or level under another scene name and title ("" leaves the title out).
std::string renamed(const std::string& file, const std::string& scene, const std::string& title) {
  // Starting from a shipped file keeps everything but the scene and title valid, so a test that
  // expects a fault gets it from what it changed and not from the rest of the map.
  json text = shipped(file);
  text["scene"] = scene;
  // Erasing a key that is not there does nothing, so this also works for a shipped file without a
  // title.
  if (title.empty())
    text.erase("title");
  else
    text["title"] = title;
  return text.dump(2);
}

// Gives each test an empty pair of player's folders beside the shipped data. A test first writes
// its files, then calls registerScenes with data_ or a changed copy of it, and only then looks at
// the shelf and the catalogue.
class PlayersMaps : public testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests that run at the same time out of each
    // other's folders. A process number can come round again, so leftovers are removed before the
    // folders are made.
    home_ = fs::temp_directory_path() / ("outposts-players-maps-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_ / "maps");
    fs::create_directories(home_ / "levels");
    data_ = shippedData();
    data_.playerMaps = home_ / "maps";
    data_.playerLevels = home_ / "levels";
  }
  void TearDown() override { fs::remove_all(home_); }
  // The name is relative to home_ and its folder must already exist: SetUp makes only maps and
  // levels. The stream closes within the statement, so the file can be read as soon as this
  // returns.
  fs::path write(const std::string& name, const std::string& text) const {
    std::ofstream(home_ / name, std::ios::binary) << text;
    return home_ / name;
  }
  // Matches by file name alone and returns the first hit, so a test's file must not share its name
  // with a shipped one. The pointer leads into the game's own shelf and must not outlive the game.
  const ShelfEntry* shelved(Game& game, const std::string& file) const {
    for (const ShelfEntry& entry : game.shared<MapShelf>().entries)
      if (fs::path(entry.file.path).filename() == file) return &entry;
    return nullptr;
  }
  fs::path home_;
  DataFolder data_;
};

TEST_F(PlayersMaps, JoinAfterTheGamesOwnScenesAndPlay) {
  write("maps/hills.json", renamed("maps/scene11.json", "hills", "Green hills"));
  write("levels/keep.json", renamed("levels/scene1.json", "keep", "My keep"));
  Game game;
  const MapFileScene none = registerScenes(game, data_);
  // Without a map file in data_ there is no scene to start in and nothing to refuse, so both
  // strings stay empty.
  EXPECT_EQ(none.scene, "");
  EXPECT_EQ(none.fault, "");
  const SceneCatalogue& scenes = game.scenes();
  // The unit viewer is the last of the game's own scenes, so the first player's map takes the very
  // next index and the level the one after it.
  EXPECT_EQ(scenes.indexOf("hills"), scenes.indexOf(kUnitViewerScene) + 1) << "the player's maps come last";
  EXPECT_EQ(scenes.indexOf("keep"), scenes.indexOf("hills") + 1) << "then the player's levels";
  EXPECT_TRUE(scenes.refused().empty());

  const ShelfEntry* hills = shelved(game, "hills.json");
  ASSERT_NE(hills, nullptr);
  EXPECT_TRUE(hills->playersOwn);
  EXPECT_FALSE(hills->level);
  EXPECT_EQ(hills->shownTitle(), "Green hills");
  EXPECT_EQ(hills->file.shown, (home_ / "maps" / "hills.json").string()) << "the log points at the file itself";
  const ShelfEntry* keep = shelved(game, "keep.json");
  ASSERT_NE(keep, nullptr);
  EXPECT_TRUE(keep->level);
  const ShelfEntry* shippedMap = shelved(game, "sceneTwo1.json");
  ASSERT_NE(shippedMap, nullptr);
  EXPECT_FALSE(shippedMap->playersOwn);
  EXPECT_EQ(shippedMap->shownTitle(), shipped("maps/sceneTwo1.json")["title"]);

  game.loadScene("hills");
  game.tick(1.0 / 60.0);
  EXPECT_EQ(game.activeSceneName(), "hills");
  // The count is taken from the file that was copied, which shows that the scene was built from
  // the player's map.
  EXPECT_EQ(game.findAllWithTag("Base").size(), shipped("maps/scene11.json")["bases"].size());
}

// The digits of a player's map's name are no level's number: its results panel keeps the
// map's best time under its own name and leaves the numbered level's record and the
// campaign counter alone, while a shipped map's panel keeps them.
TEST_F(PlayersMaps, ResultsPanelKeepsTheirRecordsApartFromTheLevels) {
  // The name ends in the same 12 as scene12, so a panel that went by the digits alone would take
  // the two for one level.
  write("maps/mine12.json", renamed("maps/scene12.json", "mine12", "Mine"));
  Game game;
  registerScenes(game, data_);
  for (const auto& [scene, own] : {std::pair{"mine12", true}, std::pair{"scene12", false}}) {
    game.loadScene(scene);
    game.tick(1.0 / 60.0);
    ASSERT_EQ(game.activeSceneName(), scene);
    // Starts at null for each scene, so a panel found in the first scene cannot stand in for one
    // that the second lacks.
    const winPlane* panel = nullptr;
    for (const auto& object : game.objects())
      if (const auto* p = object->get<winPlane>()) panel = p;
    ASSERT_NE(panel, nullptr) << scene;
    // The flag on the panel is what is checked here; no stored times or counters are read.
    EXPECT_EQ(panel->playersOwnMap, own) << scene;
  }
}

// Each case is one faulty file of the player's; its fault is the line the log shows.
TEST_F(PlayersMaps, WithAFaultAreShelvedAsBrokenAndNeverLoaded) {
  // This good file takes the name "twins" so that second.json below can clash with another of the
  // player's files and not with a scene of the game.
  write("maps/first.json", renamed("maps/scene12.json", "twins", "The first twin"));
  struct Case {
    std::string file, text, scene;
    std::string fault;  // after the file's path and ": "
  };
  const std::string own = "give your map a name of its own";
  json untitled = shipped("maps/scene11.json");
  untitled["scene"] = "long";
  // One character over the limit of 40, the shortest title that is too long.
  untitled["title"] = std::string(41, 'x');
  json noBases = shipped("maps/scene11.json");
  noBases["scene"] = "empty";
  noBases.erase("bases");
  // The syntax case holds 19 characters and breaks off after the comma, so its error stands at
  // column 20, just past the end. The other faults come from files that parse but break a rule for
  // a title, a required list or a scene name.
  const std::vector<Case> cases = {
      {"maps/syntax.json", "{\"scene\": \"syntax\",", "syntax", "line 1, column 20: syntax error"},
      {"maps/long.json", untitled.dump(), "long", "map: title is 41 characters long; at most 40"},
      {"maps/empty.json", noBases.dump(), "empty", "map: \"bases\" is missing"},
      {"maps/eleven.json", renamed("maps/scene11.json", "scene11", "Mine"), "scene11",
       "map: scene \"scene11\" is already one of the game's scenes; " + own},
      {"maps/menu.json", renamed("maps/scene11.json", "menu", ""), "menu", "map: " + builtInSceneFault("menu")},
      {"maps/second.json", renamed("maps/scene13.json", "twins", "The second twin"), "twins",
       "map: scene \"twins\" is also the scene of " + (home_ / "maps" / "first.json").string() +
           "; give each a name of its own"},
      {"levels/castle.json", renamed("levels/scene1.json", "scene1", ""), "scene1",
       "level: scene \"scene1\" is already one of the game's scenes; give your level a name of its own"},
  };
  for (const Case& c : cases) write(c.file, c.text);
  Game game;
  registerScenes(game, data_);
  EXPECT_GE(game.scenes().indexOf("twins"), 0) << "the first file to name a scene keeps it";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = (home_ / c.file).string();
    const ShelfEntry* entry = shelved(game, fs::path(c.file).filename().string());
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->broken());
    // rfind from position 0 can match only at the start, so 0 means the text begins with the
    // expected fault. More may follow it, such as the parser's own words after "syntax error".
    EXPECT_EQ(entry->faultText().rfind(c.fault, 0), 0u) << entry->faultText();
    EXPECT_TRUE(game.log().contains(path + ": " + entry->faultText())) << "the log names the file and the fault";
    const SceneDefinition* scene = game.scenes().find(c.scene);
    // These names still lead to a scene, but to one held by another file or by the game: "twins"
    // belongs to first.json. The names "syntax", "long" and "empty" must lead to none.
    const bool takenByTheGame = c.scene == "scene11" || c.scene == "scene1" || c.scene == "menu" || c.scene == "twins";
    EXPECT_EQ(scene != nullptr, takenByTheGame) << "a broken file adds no scene of its own";
  }
  // Asking for a scene that was refused gives the reason, so the fault can be found by scene name
  // as well as by file.
  EXPECT_NE(game.scenes().whyMissing("long").find("title is 41 characters long"), std::string::npos);
  // The game's own scene of a taken name is still the game's.
  game.loadScene("scene11");
  game.tick(1.0 / 60.0);
  EXPECT_EQ(game.findAllWithTag("Base").size(), shipped("maps/scene11.json")["bases"].size());
}

// The file names run from a to e while the expected order is c, d, e, b, a, so the order of the
// folder cannot pass for the right one. Sorting by bytes would put "Map 9" first for its capital,
// and ignoring case alone would put "map 10" before "Map 9", since '1' is less than '9'. Runs of
// digits therefore count as numbers, 9 before 10.
TEST_F(PlayersMaps, AreListedByTitleAsAReaderSortsThem) {
  write("maps/a.json", renamed("maps/scene11.json", "a", "map 10"));
  write("maps/b.json", renamed("maps/scene11.json", "b", "Map 9"));
  write("maps/c.json", renamed("maps/scene11.json", "c", "alpine pass"));
  write("maps/d.json", renamed("maps/scene11.json", "d", ""));  // no title: listed by its scene
  write("maps/e.json", "not json");                              // broken, listed by its file name
  Game game;
  registerScenes(game, data_);
  std::vector<std::string> titles;
  for (const ShelfEntry* entry : game.shared<MapShelf>().playersOwn()) titles.push_back(entry->shownTitle());
  EXPECT_EQ(titles, (std::vector<std::string>{"alpine pass", "d", "e.json", "Map 9", "map 10"}));
}

// --map FILE: the file is a scene of its own, after the game's, and the run starts there.
TEST_F(PlayersMaps, TheMapFileOfTheCommandLineIsTheSceneToStartIn) {
  struct Case {
    std::string file, text;
    std::string scene, fault;  // the fault's start after the path and ": "; "" for none
  };
  // The scene is filled in for a refused file too. "[]" and the missing file name no scene, so
  // theirs is the file name without its ending: "bad" and "missing".
  const std::vector<Case> cases = {
      {"mine.json", renamed("maps/scene11.json", "mine", "Mine"), "mine", ""},
      {"levels/fort.json", renamed("levels/scene2.json", "fort", "Fort"), "fort", ""},
      {"taken.json", renamed("maps/scene12.json", "scene12", ""), "scene12",
       "map: scene \"scene12\" is already one of the game's scenes"},
      {"bad.json", "[]", "bad", "map: the map must be an object, not a list"},
      {"missing.json", "", "missing", "file: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::create_directories(home_ / "elsewhere" / "levels");
    const fs::path path = home_ / "elsewhere" / c.file;
    // An empty text means that the file is not written, which makes the missing.json case.
    if (!c.text.empty()) std::ofstream(path) << c.text;
    // Each case changes its own copy and has its own Game, so no map file or scene carries over to
    // the next. The folder "elsewhere" lies outside the player's folders, so the file can come in
    // only as the map file.
    DataFolder data = data_;
    data.mapFile = path;
    Game game;
    const MapFileScene map = registerScenes(game, data);
    EXPECT_EQ(map.scene, c.scene);
    if (c.fault.empty()) {
      EXPECT_EQ(map.fault, "");
      EXPECT_GT(game.scenes().indexOf(c.scene), game.scenes().indexOf(kUnitViewerScene));
    } else {
      EXPECT_EQ(map.fault.rfind(path.string() + ": " + c.fault, 0), 0u) << map.fault;
    }
  }
}

TEST_F(PlayersMaps, AShippedFileAsTheMapFilePlaysAsItIs) {
  DataFolder data = data_;
  // The detour through ".." spells the path differently from the shipped file's own. It must still
  // be recognised as the same file, or scene14 would be refused as a name already taken.
  data.mapFile = std::string(OUTPOSTS_ASSET_DIR) + "/maps/../maps/scene14.json";
  Game game;
  const MapFileScene map = registerScenes(game, data);
  EXPECT_EQ(map.scene, "scene14");
  EXPECT_EQ(map.fault, "");
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(game.scenes().refused().empty()) << game.scenes().refused().front().why;
  EXPECT_TRUE(game.shared<MapShelf>().playersOwn().empty());
}

TEST_F(PlayersMaps, TheMapFileInThePlayersFolderIsTakenOnce) {
  const fs::path path = write("maps/mine.json", renamed("maps/scene11.json", "mine", "Mine"));
  DataFolder data = data_;
  // The same file now arrives by two routes, the folder and the map file. Taken twice, it would
  // clash with its own scene name, so the shelf must hold it once and nothing may be refused.
  data.mapFile = path;
  Game game;
  const MapFileScene map = registerScenes(game, data);
  EXPECT_EQ(map.fault, "");
  EXPECT_EQ(map.scene, "mine");
  EXPECT_TRUE(game.scenes().refused().empty()) << game.scenes().refused().front().why;
  EXPECT_EQ(game.shared<MapShelf>().playersOwn().size(), 1u);
}

// The map maker's guide shows a whole map and one fault of it: both as the reader sees them.
TEST(MapMakersGuide, ItsWorkedExampleIsAGoodMapAndItsFaultIsTheOneNamed) {
  std::ifstream in(std::string(OUTPOSTS_ASSET_DIR) + "/maps/README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string guide = text.str();
  const size_t example = guide.find("## A worked example");
  ASSERT_NE(example, std::string::npos);
  // The opening fence with its line break is 8 characters long, so start + 8 is the first
  // character of the map. The search for the closing fence begins there, and the checks for npos
  // come before any cutting.
  const size_t start = guide.find("```json\n", example), end = guide.find("```\n", start + 8);
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  std::string map = guide.substr(start + 8, end - start - 8);
  const MapReadResult read = parseMap(map, "three-hills.json");
  EXPECT_EQ(read.faults, std::vector<std::string>{});
  EXPECT_EQ(read.map.title, "Three hills");

  const std::string reach = "\"reach\": [1, 3]";
  ASSERT_NE(map.find(reach), std::string::npos);
  // The guide's example has no node 4, so the longer list must give exactly one fault.
  map.replace(map.find(reach), reach.size(), "\"reach\": [1, 3, 4]");
  const std::vector<std::string> faults = parseMap(map, "three-hills.json").faults;
  ASSERT_EQ(faults.size(), 1u);
  // The line breaks on both sides require the fault to be a whole line of the guide. It begins
  // with the file name given to parseMap, so "three-hills.json" must match the name the guide
  // prints.
  EXPECT_NE(guide.find("\n" + faults.front() + "\n"), std::string::npos) << faults.front();
}

}  // namespace
}  // namespace outposts
