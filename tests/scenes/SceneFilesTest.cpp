// The scene catalogue and the files it is filled from: a faulty map or level is not added,
// but not dropped unseen either. Registering the folder writes "FILE: first fault" to the
// log, and asking for the scene (`outposts sim --scene`, a menu's load) says why it is
// missing instead of "no scene named".
#include "scenes/SceneFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/SimCommand.h"
#include "platform/Game.h"
#include "platform/SceneCatalogue.h"
#include "scenes/BuiltInScenes.h"
#include "scenes/JsonFaults.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelLoader.h"
#include "scenes/MapFile.h"
#include "scenes/MapLoader.h"
#include "scenes/MapShelf.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

std::string shipped(const std::string& file) {
  std::ifstream in(std::string(OUTPOSTS_ASSET_DIR) + "/" + file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class FaultySceneFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("outposts-scene-files-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // A shipped file under a new scene name, with one text replaced.
  std::string changed(const std::string& file, const std::string& scene, const std::string& from,
                      const std::string& to) const {
    std::string text = shipped(file);
    text.replace(text.find("\"scene\""), text.find('\n', text.find("\"scene\"")) - text.find("\"scene\""),
                 "\"scene\": \"" + scene + "\",");
    if (!from.empty()) text.replace(text.find(from), from.size(), to);
    return text;
  }
  fs::path dir_;
};

TEST_F(FaultySceneFiles, AreLoggedAndNamedWhenTheirSceneIsAskedFor) {
  write("good.json", changed("maps/scene11.json", "good-battle", "", ""));
  write("bad.json", changed("maps/scene11.json", "bad-battle", "\"capacity\": 30", "\"capacity\": 0"));
  write("broken.json", "{ \"scene\": \"broken-battle\", ");
  write("menu.json", changed("maps/scene12.json", "menu", "", ""));
  ASSERT_EQ(::mkfifo((dir_ / "pipe.json").c_str(), 0600), 0);
  ASSERT_NE(shipped("maps/scene11.json").find("\"capacity\": 30"), std::string::npos);

  Game game;
  registerMapScenes(game.scenes(), dir_.string());
  ASSERT_EQ(game.scenes().size(), 1);
  EXPECT_EQ(game.scenes().at(0)->name, "good-battle");

  const MapReadResult bad = parseMap(changed("maps/scene11.json", "bad-battle", "\"capacity\": 30", "\"capacity\": 0"),
                                     "bad.json");
  ASSERT_FALSE(bad.ok());
  const struct {
    std::string scene;  // asked for
    std::string fault;  // logged at once; given when the scene is asked for
  } cases[] = {
      {"bad-battle", bad.faults.front()},
      // No scene name can be read: the file is known by its name.
      {"broken", parseMap("{ \"scene\": \"broken-battle\", ", "broken.json").faults.front()},
      {"pipe", "pipe.json: file: is a named pipe, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    EXPECT_EQ(game.log().countOf(c.fault), 1u) << "logged once, when the folder was read";
    EXPECT_EQ(game.scenes().whyMissing(c.scene), "the scene \"" + c.scene + "\" is missing: " + c.fault);
    game.loadScene(c.scene);
    EXPECT_TRUE(game.log().contains("Scene \"" + c.scene + "\" is not in the scene list. " + c.fault));
  }
  // A file that takes a built-in name is logged too; the built-in scene itself is not "missing".
  EXPECT_TRUE(game.log().contains("menu.json: map: " + builtInSceneFault("menu")));
  EXPECT_EQ(game.scenes().whyMissing("good-battle"), "");
  EXPECT_EQ(game.scenes().whyMissing("elsewhere"), "no scene named \"elsewhere\"");

  SimOptions sim;
  sim.scene = "bad-battle";
  sim.scenes = [this](SceneCatalogue& catalogue) { registerMapScenes(catalogue, dir_.string()); };
  std::ostringstream out, err;
  EXPECT_EQ(runSim(sim, out, err), 2);
  EXPECT_EQ(err.str(), "the scene \"bad-battle\" is missing: " + bad.faults.front() + "\n");
  EXPECT_EQ(out.str(), "");
}

TEST_F(FaultySceneFiles, ALevelIsRefusedLikeAMap) {
  const std::string text = changed("levels/scene2.json", "bad-castle", "\"startEnemyCount\"", "\"startEnemyCounts\"");
  write("bad.json", text);
  const LevelReadResult read = parseLevel(text, "bad.json");
  ASSERT_FALSE(read.ok());

  Game game;
  registerLevelScenes(game.scenes(), dir_.string());
  EXPECT_EQ(game.scenes().size(), 0);
  EXPECT_TRUE(game.log().contains(read.faults.front()));

  SimOptions sim;
  sim.scene = "bad-castle";
  sim.scenes = [this](SceneCatalogue& catalogue) { registerLevelScenes(catalogue, dir_.string()); };
  std::ostringstream out, err;
  EXPECT_EQ(runSim(sim, out, err), 2);
  EXPECT_EQ(err.str(), "the scene \"bad-castle\" is missing: " + read.faults.front() + "\n");
}

// The game's own folder is read by each file's head alone: a file with a fault deep inside
// keeps its place in the catalogue until its scene is asked for, and then says what is wrong
// (`sim`, a menu's load); a file whose head names no scene is checked and refused at once.
TEST_F(FaultySceneFiles, OfTheGamesOwnFolderAreCheckedWhenLoaded) {
  const std::string badText = changed("maps/scene11.json", "bad-battle", "\"capacity\": 30", "\"capacity\": 0");
  write("good.json", changed("maps/scene11.json", "good-battle", "", ""));
  write("bad.json", badText);
  write("broken.json", "{ \"scene\": \"broken-battle\", ");
  const std::string badFault = parseMap(badText, "bad.json").faults.front();

  Game game;
  registerMapScenes(game.scenes(), dir_.string(), FileCheck::WhenLoaded);
  ASSERT_EQ(game.scenes().size(), 2);
  EXPECT_EQ(game.scenes().at(0)->name, "bad-battle");
  EXPECT_EQ(game.scenes().at(1)->name, "good-battle");
  EXPECT_FALSE(game.log().contains(badFault)) << "not read whole at start-up";
  ASSERT_EQ(game.scenes().refused().size(), 1u);
  EXPECT_EQ(game.scenes().refused().front().name, "broken");

  EXPECT_EQ(game.scenes().checkScene(game, "good-battle"), "");
  EXPECT_EQ(game.scenes().checkScene(game, "bad-battle"), badFault);
  game.loadScene("bad-battle");
  game.tick(0.02);
  EXPECT_NE(game.activeSceneName(), "bad-battle");
  EXPECT_TRUE(game.log().contains("Scene \"bad-battle\" cannot be loaded: " + badFault));

  SimOptions sim;
  sim.scene = "bad-battle";
  sim.scenes = [this](SceneCatalogue& catalogue) { registerMapScenes(catalogue, dir_.string(), FileCheck::WhenLoaded); };
  std::ostringstream out, err;
  EXPECT_EQ(runSim(sim, out, err), 2);
  EXPECT_EQ(err.str(), "the scene \"bad-battle\" cannot be loaded: " + badFault + "\n");
  EXPECT_EQ(out.str(), "");
}

// A text found good is not checked again, but the file is read at every check: one edited
// after its check, whether it was checked at start-up or at its first load, is caught at
// the next, and mended it is good again.
TEST_F(FaultySceneFiles, EditedAfterTheirCheckAreCaughtAtTheNext) {
  const std::string good = changed("maps/scene11.json", "edited-battle", "", "");
  const std::string bad = changed("maps/scene11.json", "edited-battle", "\"capacity\": 30", "\"capacity\": 0");
  const std::string badFault = parseMap(bad, "edited.json").faults.front();
  for (const FileCheck check : {FileCheck::Now, FileCheck::WhenLoaded}) {
    write("edited.json", good);
    Game game;
    registerMapScenes(game.scenes(), dir_.string(), check);
    EXPECT_EQ(game.scenes().checkScene(game, "edited-battle"), "");
    EXPECT_EQ(game.scenes().checkScene(game, "edited-battle"), "") << "good twice";
    write("edited.json", bad);
    EXPECT_EQ(game.scenes().checkScene(game, "edited-battle"), badFault);
    write("edited.json", good);
    EXPECT_EQ(game.scenes().checkScene(game, "edited-battle"), "");
    write("edited.json", changed("maps/scene11.json", "other-battle", "", ""));
    EXPECT_EQ(game.scenes().checkScene(game, "edited-battle"),
              "edited.json: map: now names scene \"other-battle\", not \"edited-battle\"");
  }
}

// The game's own scenes are exactly the list that map and level files may not take: every
// scene of the catalogue is either in it or named by a shipped file, and every shipped file
// is good.
TEST(BuiltInScenes, AreTheCataloguesScenesThatNoFileNames) {
  Game game;
  registerScenes(game, shippedData());
  EXPECT_TRUE(game.scenes().refused().empty()) << game.scenes().refused().front().why;
  std::set<std::string> fromFiles;
  for (const char* folder : {"maps", "levels"})
    for (const auto& entry : fs::directory_iterator(std::string(OUTPOSTS_ASSET_DIR) + "/" + folder)) {
      if (entry.path().extension() != ".json") continue;
      const std::string text = shipped(std::string(folder) + "/" + entry.path().filename().string());
      fromFiles.insert(jsonfaults::headOfText(text).scene);
    }
  for (const SceneDefinition& scene : game.scenes().all())
    EXPECT_NE(isBuiltInScene(scene.name), fromFiles.count(scene.name) == 1) << scene.name;
  for (std::string_view name : kBuiltInScenes) EXPECT_GE(game.scenes().indexOf(name), 0) << name;
  // Read by their heads at start-up, every shipped file passes the whole check too.
  for (const SceneDefinition& scene : game.scenes().all())
    EXPECT_EQ(game.scenes().checkScene(game, scene.name), "") << scene.name;
}

// The menus list the shipped files by title, so every one has a title of its own.
TEST(ShippedFiles, EachHasATitleOfItsOwn) {
  Game game;
  registerScenes(game, shippedData());
  const MapShelf& shelf = game.shared<MapShelf>();
  ASSERT_FALSE(shelf.entries.empty());
  std::set<std::string> titles;
  for (const ShelfEntry& entry : shelf.entries) {
    EXPECT_FALSE(entry.playersOwn);
    EXPECT_NE(entry.file.title, "") << entry.file.shown << " has no title";
    EXPECT_TRUE(titles.insert(entry.file.title).second) << entry.file.shown << " repeats the title " << entry.file.title;
  }
}

// Every shipped map and level file, by its folder ("maps" or "levels") and file name.
struct ShippedFile {
  std::string folder;
  std::string name;
};

void PrintTo(const ShippedFile& file, std::ostream* out) { *out << file.folder << "/" << file.name; }

std::vector<ShippedFile> shippedFiles() {
  std::vector<ShippedFile> files;
  for (const char* folder : {"maps", "levels"})
    for (const auto& entry : fs::directory_iterator(std::string(OUTPOSTS_ASSET_DIR) + "/" + folder))
      if (entry.path().extension() == ".json") files.push_back({folder, entry.path().filename().string()});
  std::sort(files.begin(), files.end(), [](const ShippedFile& a, const ShippedFile& b) {
    return std::tie(a.folder, a.name) < std::tie(b.folder, b.name);
  });
  return files;
}

class ShippedFileHead : public testing::TestWithParam<ShippedFile> {};

// At start-up the scene list reads only the head of each of the game's files: what it
// learns there (the scene, the title, and from the folder whether it is a map or a level)
// must be what the whole file, parsed by the reader of its kind, says.
TEST_P(ShippedFileHead, GivesTheSceneTitleAndKindOfTheWholeParse) {
  const ShippedFile& file = GetParam();
  const std::string path = std::string(OUTPOSTS_ASSET_DIR) + "/" + file.folder + "/" + file.name;
  const std::string text = shipped(file.folder + "/" + file.name);
  const bool level = file.folder == "levels";
  EXPECT_EQ(isLevelPath(path), level);
  std::string scene, title;
  if (level) {
    const LevelReadResult whole = parseLevel(text, file.name);
    ASSERT_TRUE(whole.ok()) << whole.faults.front();
    EXPECT_FALSE(parseMap(text, file.name).ok()) << "a level that reads as a map too";
    scene = whole.level.scene;
    title = whole.level.title;
  } else {
    const MapReadResult whole = parseMap(text, file.name);
    ASSERT_TRUE(whole.ok()) << whole.faults.front();
    EXPECT_FALSE(parseLevel(text, file.name).ok()) << "a map that reads as a level too";
    scene = whole.map.scene;
    title = whole.map.title;
  }
  const jsonfaults::FileHead head = jsonfaults::headOfText(text);
  EXPECT_EQ(head.scene, scene);
  EXPECT_EQ(head.title, title);
  const SceneFileFormat format = level ? levelFileFormat() : mapFileFormat();
  const SceneFileEntry quick = readSceneFile(path, file.name, format, FileCheck::WhenLoaded);
  EXPECT_EQ(quick.scene, scene);
  EXPECT_EQ(quick.title, title);
  EXPECT_EQ(quick.fault, "");
  EXPECT_EQ(quick.checkedDigest, 0u) << "the quick read checked the file whole";
}

INSTANTIATE_TEST_SUITE_P(EveryOne, ShippedFileHead, testing::ValuesIn(shippedFiles()),
                         [](const testing::TestParamInfo<ShippedFile>& param) {
                           std::string name = param.param.folder + "_" + fs::path(param.param.name).stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Read by their heads or checked whole, the game's folders give the same catalogue: the same
// scenes in the same order, none refused.
TEST(ShippedFolders, GiveTheSameCatalogueReadByTheirHeadsAsCheckedWhole) {
  for (const bool level : {false, true}) {
    const std::string dir = std::string(OUTPOSTS_ASSET_DIR) + (level ? "/levels" : "/maps");
    SceneCatalogue quick, whole;
    const auto quickFiles = level ? registerLevelScenes(quick, dir, FileCheck::WhenLoaded)
                                  : registerMapScenes(quick, dir, FileCheck::WhenLoaded);
    const auto wholeFiles =
        level ? registerLevelScenes(whole, dir, FileCheck::Now) : registerMapScenes(whole, dir, FileCheck::Now);
    std::vector<std::string> quickNames, wholeNames;
    for (const SceneDefinition& scene : quick.all()) quickNames.push_back(scene.name);
    for (const SceneDefinition& scene : whole.all()) wholeNames.push_back(scene.name);
    EXPECT_EQ(quickNames, wholeNames) << dir;
    EXPECT_EQ(quickNames.size(), wholeFiles.size()) << dir;
    EXPECT_TRUE(quick.refused().empty() && whole.refused().empty()) << dir;
    ASSERT_EQ(quickFiles.size(), wholeFiles.size());
    for (size_t i = 0; i < quickFiles.size(); ++i) EXPECT_EQ(quickFiles[i].title, wholeFiles[i].title) << dir;
  }
}

}  // namespace
}  // namespace outposts
