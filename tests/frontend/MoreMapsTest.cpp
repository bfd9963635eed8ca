// "More maps" (levelselect2): the endless map and the skirmishes of campaign two under their
// titles, then the player's own maps and levels by title — a broken one greyed with its
// first fault and loading nothing — on pages that the page buttons and the wheel turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "FrontEndHarness.h"
#include "platform/Render.h"

namespace outposts::frontend_test {
namespace {

namespace fs = std::filesystem;

nlohmann::json shippedMap(const std::string& scene) {
  std::ifstream in(std::string(OUTPOSTS_ASSET_DIR) + "/maps/" + scene + ".json");
  return nlohmann::json::parse(in);
}

std::string textOf(Harness& h, const std::string& object) {
  Object* o = h.game.find(object);
  const TextMesh* text = o ? o->get<TextMesh>() : nullptr;
  return text ? text->text : "(no text " + object + ")";
}

bool shows(Harness& h, const std::string& object) {
  Object* o = h.game.find(object);
  return o && o->activeInHierarchy();
}

class MoreMaps : public testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("outposts-more-maps-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_ / "maps");
    fs::create_directories(home_ / "levels");
    data_ = shippedData();
    data_.playerMaps = home_ / "maps";
    data_.playerLevels = home_ / "levels";
  }
  void TearDown() override { fs::remove_all(home_); }
  // The first conquest map under another scene and title, as a file of the player's.
  void addMap(const std::string& scene, const std::string& title) const {
    nlohmann::json map = shippedMap("scene11");
    map["scene"] = scene;
    map["title"] = title;
    std::ofstream(home_ / "maps" / (scene + ".json")) << map.dump();
  }
  fs::path home_;
  DataFolder data_;
};

TEST_F(MoreMaps, TheSkirmishesShowTheirTitlesNotTheirSceneNames) {
  Harness h(data_);
  h.start("levelselect2");
  EXPECT_EQ(textOf(h, "MapButton_endless-01 label"), "Endless\n" + shippedMap("endless-01")["title"].get<std::string>());
  for (int n = 1; n <= 4; ++n) {
    const std::string scene = "sceneTwo" + std::to_string(n);
    EXPECT_EQ(textOf(h, "MapButton_" + scene + " label"),
              "Skirmish " + std::to_string(n) + "\n" + shippedMap(scene)["title"].get<std::string>());
  }
  EXPECT_EQ(textOf(h, "PlayersFolder"), "Your own maps go in " + (home_ / "maps").string());
  EXPECT_EQ(h.game.find("PageNext"), nullptr) << "one page needs no page buttons";
}

TEST_F(MoreMaps, APlayersMapLoadsAndABrokenOneShowsItsFaultAndLoadsNothing) {
  addMap("hills", "Green hills");
  std::ofstream(home_ / "maps" / "broken.json") << R"({"scene": "broken", "title": "Half done", "bases": []})";
  Harness h(data_);
  h.start("levelselect2");
  EXPECT_EQ(textOf(h, "MapButton_hills label"), "Green hills\nyour map");
  EXPECT_EQ(textOf(h, "BrokenMap_broken.json label"), "Half done (broken)");
  EXPECT_EQ(textOf(h, "BrokenMap_broken.json fault"), "map: bases lists no base");
  EXPECT_EQ(h.game.find("MapButton_broken"), nullptr);

  ASSERT_EQ(h.play("tap BrokenMap_broken.json\nwait 1\n"), "");
  EXPECT_EQ(h.game.activeSceneName(), "levelselect2") << "a broken map is never loaded";
  EXPECT_TRUE(h.adverts().requests.empty());
  ASSERT_EQ(h.play("tap MapButton_hills\nwait 0.6\n"), "");
  EXPECT_EQ(h.game.activeSceneName(), "hills");
  EXPECT_EQ(h.adverts().requests, (std::vector<std::string>{"interstitial"}));
}

// Five shipped maps and thirty of the player's: twelve a page, three pages.
TEST_F(MoreMaps, ManyMapsAreLaidOutOnPagesThatTurn) {
  for (int n = 1; n <= 30; ++n) addMap("mine" + std::to_string(n), "Map " + std::to_string(n));
  Harness h(data_);
  h.start("levelselect2");
  EXPECT_EQ(textOf(h, "PageLabel"), "Page 1 of 3");
  EXPECT_TRUE(shows(h, "MapButton_mine7"));  // page 1: the five shipped maps, then Map 1 to Map 7
  EXPECT_FALSE(shows(h, "MapButton_mine8"));
  EXPECT_FALSE(shows(h, "MapButton_mine30"));

  ASSERT_EQ(h.play("tap PagePrevious\n"), "");
  EXPECT_EQ(textOf(h, "PageLabel"), "Page 1 of 3") << "there is no page before the first";
  ASSERT_EQ(h.play("tap PageNext\n"), "");
  EXPECT_EQ(textOf(h, "PageLabel"), "Page 2 of 3");
  EXPECT_FALSE(shows(h, "MapButton_mine7"));
  EXPECT_TRUE(shows(h, "MapButton_mine8"));
  EXPECT_TRUE(shows(h, "MapButton_mine19"));
  ASSERT_EQ(h.play("scroll -1\n"), "");  // the wheel turned towards the player
  EXPECT_EQ(textOf(h, "PageLabel"), "Page 3 of 3");
  EXPECT_TRUE(shows(h, "MapButton_mine30"));
  ASSERT_EQ(h.play("scroll -1\nscroll 1\n"), "");
  EXPECT_EQ(textOf(h, "PageLabel"), "Page 2 of 3") << "the wheel turns back too, and stops at the last";
  EXPECT_EQ(h.game.activeSceneName(), "levelselect2");

  ASSERT_EQ(h.play("tap MapButton_mine10\nwait 0.6\n"), "");
  EXPECT_EQ(h.game.activeSceneName(), "mine10");
}

}  // namespace
}  // namespace outposts::frontend_test
