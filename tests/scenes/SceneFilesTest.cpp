// The scene catalogue and the files it is filled from: a faulty map or level is not added,
// but not dropped unseen either. Registering the folder writes "FILE: first fault" to the
// log, and asking for the scene (`outposts sim --scene`, a menu's load) says why it is
// missing instead of "no scene named".
#include "scenes/SceneFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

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

}  // namespace
}  // namespace outposts
