// The results panels' Watch replay and Keep: Keep moves the battle's replay into the
// player's kept folder (a folder of the test's own as the player's data home) and the button
// says so; Watch replay asks the shelf to show the battle, and the panel stays as it was,
// its other buttons still working. The castle's end panels do the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include "PresentationFixture.h"
#include "app/ReplayFolder.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/UI.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;
using presentation::Battle;

// The player's data home pointed at a folder of the test's own, and put back after.
class ResultsReplay : public testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("outposts-results-replay-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_);
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) oldXdg_ = xdg;
    ::setenv("XDG_DATA_HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    if (oldXdg_)
      ::setenv("XDG_DATA_HOME", oldXdg_->c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(home_);
  }
  static std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path home_;
  std::optional<std::string> oldXdg_;
};

TEST_F(ResultsReplay, KeepKeepsTheBattlesReplayForGoodAndSaysSo) {
  const fs::path folder = playerReplayFolder();
  ASSERT_EQ(folder, home_ / "outposts" / "replays");
  auto shelf = std::make_unique<ReplayFolder>(folder);
  ReplayFolder& replays = *shelf;
  Battle b(std::move(shelf));
  replays.attachLog(b.game.log());
  b.open("scene12");
  const fs::path shelved = replays.add("the battle's replay", "scene12");  // as the recording does at the end
  ASSERT_TRUE(fs::exists(shelved));
  b.finishAndReveal({});
  EXPECT_EQ(b.text("__keepReplay label"), "Keep");
  b.tap("__keepReplay");
  const fs::path kept = folder / "kept" / "000001-scene12.opr";
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_EQ(bytesOf(kept), "the battle's replay");
  EXPECT_FALSE(fs::exists(shelved)) << "out of the rotation of the last battles";
  EXPECT_EQ(b.text("__keepReplay label"), "Kept");
  b.frame();
  b.tap("__keepReplay");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "kept"), fs::directory_iterator()), 1);
  EXPECT_TRUE(b.loads.size() == 1) << "Keep leaves the panel where it is";
}

TEST_F(ResultsReplay, WatchReplayAsksTheShelfAndThePanelStays) {
  auto shelf = std::make_unique<RecordingReplayShelf>();
  RecordingReplayShelf& replays = *shelf;
  Battle b(std::move(shelf));
  b.open("scene12");
  b.finishAndReveal({"LOSE"});
  b.tap("__watchReplay");
  EXPECT_EQ(replays.watches, 1);
  EXPECT_EQ(replays.keeps, 0);
  b.seconds(2.0);
  EXPECT_EQ(b.loads, std::vector<std::string>{"scene12"}) << "no scene change";
  b.tap("__backToMenu");
  b.seconds(2.0);
  EXPECT_EQ(b.loads.back(), "levelSelection-c#") << "the panel's buttons still lead on";
}

TEST_F(ResultsReplay, TheCastlesEndPanelWatchesAndKeeps) {
  GameConfig config;
  auto shelf = std::make_unique<RecordingReplayShelf>();
  RecordingReplayShelf& replays = *shelf;
  config.replays = std::move(shelf);
  Game game(std::move(config));
  registerScenes(game, shippedData());
  game.loadScene("scene2");
  for (int i = 0; i < 3; ++i) game.tick(1.0 / 60.0);
  Object* watch = nullptr;
  Object* keep = nullptr;
  for (const auto& o : game.objects()) {
    if (o->name() == "Game over panel watch replay button") watch = o.get();
    if (o->name() == "Game over panel keep button") keep = o.get();
  }
  ASSERT_TRUE(watch && keep);
  watch->get<UIButton>()->click();
  EXPECT_EQ(replays.watches, 1);
  keep->get<UIButton>()->click();
  keep->get<UIButton>()->click();
  EXPECT_EQ(replays.keeps, 1) << "kept once";
  EXPECT_FALSE(keep->get<UIButton>()->interactable);
  std::string caption;
  for (Object* child : keep->children())
    if (const UIText* text = child->get<UIText>()) caption = text->text;
  EXPECT_EQ(caption, "Kept");
}

}  // namespace
}  // namespace outposts
