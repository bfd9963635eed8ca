// The player's shelf of replays: the last battles kept, the oldest removed, a battle kept for
// good moved out of the rotation, and faults told in the log instead of stopping the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/ReplayFolder.h"
#include "platform/Log.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

// SetUp clears root_ but does not create it, so a test that puts files there makes the folders
// first, and the other tests start with no folder at all.
class ReplayFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    root_ = fs::temp_directory_path() / ("outposts-replays-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // The names of the plain files directly in `folder`, sorted.
  static std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) found.push_back(entry.path().filename().string());
    // A directory iterator gives no promised order. Because battle numbers are padded with zeros,
    // sorting the names as text also puts the battles in order, which front() and back() rely on.
    std::sort(found.begin(), found.end());
    return found;
  }
  // Every line of the log in one text, for a search and a message.
  static std::string textOf(const Log& log) {
    std::string text;
    for (const std::string& line : log.lines()) text += line + '\n';
    return text;
  }
  static std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The empty braces make the end-of-stream iterator, so the whole file is read.
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path root_;
};

TEST_F(ReplayFolderTest, KeepsTheLastBattlesAndRemovesTheOldest) {
  ReplayFolder shelf(root_ / "replays", 20);
  for (int battle = 1; battle <= 23; ++battle) {
    // Odd battles use a plain scene name and even ones a name with a space and a slash, which both
    // become underscores: battle 4 is stored as 000004-scene_3_b.opr.
    const fs::path path = shelf.add("battle " + std::to_string(battle), battle % 2 ? "scene11" : "scene 3/b");
    ASSERT_FALSE(path.empty());
  }
  const std::vector<std::string> kept = names(root_ / "replays");
  ASSERT_EQ(kept.size(), 20u);
  // Battles 1 to 3 went; 4 to 23 stay, numbered in their order, their scenes safe as names.
  EXPECT_EQ(kept.front(), "000004-scene_3_b.opr");
  EXPECT_EQ(kept.back(), "000023-scene11.opr");
  EXPECT_EQ(bytesOf(root_ / "replays" / kept.front()), "battle 4");
  EXPECT_EQ(shelf.last(), root_ / "replays" / "000023-scene11.opr");
}

TEST_F(ReplayFolderTest, NumbersGoOnFromTheFolderAndLeaveOtherFilesAlone) {
  fs::create_directories(root_ / "replays");
  std::ofstream(root_ / "replays" / "000041-scene12.opr") << "old";
  std::ofstream(root_ / "replays" / "notes.txt") << "mine";
  std::ofstream(root_ / "replays" / "mine.opr") << "a replay the player named";
  // With room for one battle, adding 42 pushes out 41. The file mine.opr stays although it has the
  // same extension, since it lacks the number the shelf gives its own files.
  ReplayFolder shelf(root_ / "replays", 1);
  EXPECT_EQ(shelf.add("new", "scene11"), root_ / "replays" / "000042-scene11.opr");
  EXPECT_EQ(names(root_ / "replays"), (std::vector<std::string>{"000042-scene11.opr", "mine.opr", "notes.txt"}));
}

TEST_F(ReplayFolderTest, ABattleKeptForGoodLeavesTheRotation) {
  Log log;
  ReplayFolder shelf(root_ / "replays", 2);
  // The log is declared before the shelf, so it is destroyed after it and outlives the shelf's use
  // of it.
  shelf.attachLog(log);
  shelf.add("first", "scene11");
  shelf.keepLastBattle();
  shelf.keepLastBattle();  // once is enough: the second asks nothing more
  // Three more battles on a shelf of two would have pushed the first one out had it stayed in the
  // rotation.
  for (int battle = 0; battle < 3; ++battle) shelf.add("later", "scene12");
  EXPECT_EQ(names(root_ / "replays" / "kept"), std::vector<std::string>{"000001-scene11.opr"});
  EXPECT_EQ(bytesOf(root_ / "replays" / "kept" / "000001-scene11.opr"), "first");
  // Only plain files directly in the folder are counted, so the kept subfolder and its replay do
  // not add to the two.
  EXPECT_EQ(names(root_ / "replays").size(), 2u);
  EXPECT_NE(textOf(log).find("Replay kept for good: "), std::string::npos) << textOf(log);
}

TEST_F(ReplayFolderTest, AWishToWatchNamesTheLastBattleOnce) {
  Log log;
  ReplayFolder shelf(root_ / "replays", 2);
  shelf.attachLog(log);
  // A wish made before any battle is logged and then dropped: it is not held back for the next
  // battle added.
  shelf.watchLastBattle();
  EXPECT_FALSE(shelf.watchAsked()) << "no battle yet";
  EXPECT_NE(textOf(log).find("No battle's replay to watch yet"), std::string::npos) << textOf(log);
  shelf.add("first", "scene11");
  const fs::path last = shelf.add("second", "scene12");
  shelf.watchLastBattle();
  EXPECT_TRUE(shelf.watchAsked());
  // Taking the request returns the path and clears it, so a second take gives an empty path.
  EXPECT_EQ(shelf.takeWatchRequest(), last);
  EXPECT_FALSE(shelf.watchAsked());
  EXPECT_EQ(shelf.takeWatchRequest(), fs::path()) << "taken once";
}

TEST_F(ReplayFolderTest, KeepingANameTakenThereAddsANumber) {
  fs::create_directories(root_ / "replays" / "kept");
  std::ofstream(root_ / "replays" / "kept" / "000001-scene11.opr") << "kept before";
  std::ofstream(root_ / "replays" / "000001-scene11.opr") << "now";
  // keepReplay works on a path alone, without a shelf. As the name is taken in kept, the new file
  // gets -2 before its extension, and the contents checked below show that the earlier one was not
  // overwritten.
  const KeptReplay kept = keepReplay(root_ / "replays" / "000001-scene11.opr");
  EXPECT_EQ(kept.fault, "");
  EXPECT_EQ(kept.path, root_ / "replays" / "kept" / "000001-scene11-2.opr");
  EXPECT_EQ(bytesOf(kept.path), "now");
  EXPECT_EQ(bytesOf(root_ / "replays" / "kept" / "000001-scene11.opr"), "kept before");
}

TEST_F(ReplayFolderTest, FaultsGoToTheLog) {
  Log log;
  ReplayFolder nothingYet(root_ / "replays");
  nothingYet.attachLog(log);
  nothingYet.keepLastBattle();
  EXPECT_NE(textOf(log).find("No battle's replay to keep yet"), std::string::npos) << textOf(log);

  // SetUp left root_ missing, and an ofstream does not create folders, so the blocking file needs
  // this first.
  fs::create_directories(root_);
  std::ofstream(root_ / "a-file") << "in the way";
  // A plain file stands where a parent folder is needed, so the replay folder cannot be made. The
  // add must then report this by an empty path and a log line, not by an exception.
  ReplayFolder blocked(root_ / "a-file" / "replays");
  blocked.attachLog(log);
  EXPECT_TRUE(blocked.add("bytes", "scene11").empty());
  EXPECT_NE(textOf(log).find("The battle's replay is not kept: "), std::string::npos) << textOf(log);

  // Called directly, keepReplay has no log to write to and returns the fault in its result.
  EXPECT_NE(keepReplay(root_ / "missing.opr").fault.find("missing.opr: no replay to keep there"), std::string::npos);
}

}  // namespace
}  // namespace outposts
