// Headless play of the front end's scene flow by script, and how faulty scripts are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "app/Cli.h"
#include "app/HeadlessRunner.h"
#include "platform/PrefStore.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

// Holds the exit status and keeps the two streams apart, so a test can compare the scene trail in
// `out` exactly and search `err` for a message. In the script tests below, 0 is a run that ended
// well, 1 a line that failed while playing, and 2 a script refused before play.
struct Outcome {
  int status;
  std::string out, err;
};

// With the default path the preferences live in an in-memory SQLite store, so each such run starts
// with nothing saved. A test that needs earlier progress must pass a file path.
Outcome play(const std::string& script, std::optional<double> seconds = std::nullopt,
             const std::string& prefsPath = ":memory:") {
  HeadlessOptions options;
  options.data = shippedData();
  options.scriptText = script;
  options.prefsPath = prefsPath;
  options.seconds = seconds;
  std::ostringstream out, err;
  int status = runHeadless(options, out, err);
  return {status, out.str(), err.str()};
}

TEST(HeadlessPlay, FromTheSplashThroughTheMenusIntoAConquestLevel) {
  auto dir = std::filesystem::temp_directory_path() / ("outposts-play-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string store = (dir / "prefs.sqlite").string();
  {
    // The inner scope releases this store before `play` opens the same file for itself.
    PrefStoreOpenResult opened = openSqlitePrefStore(store);
    ASSERT_TRUE(opened.store);
    opened.store->setInt("SavedLevel10", 1);  // castle level 10 won: level 11 is open
  }
  // The waits bracket each delay: 2.9 s is still the splash and 3.1 s is past it; 0.4 s after the
  // tap is still the menu and 0.6 s is past the half second.
  Outcome run = play(
      "expect-scene splash\n"
      "wait 2.9\n"
      "expect-scene splash\n"  // the splash shows for three seconds
      "wait 0.2\n"
      "expect-scene menu\n"
      "tap MenuButton_01\n"
      "wait 0.4\n"
      "expect-scene menu\n"  // the pressed button waits half a second
      "wait 0.2\n"
      "expect-scene levelselect\n"
      "tap MenuButton_11\n"
      "wait 0.6\n"
      "expect-scene scene11\n",
      std::nullopt, store);
  EXPECT_EQ(run.status, 0) << run.err;
  // The whole output is compared, so a scene entered twice or an extra one in between fails the
  // test too.
  EXPECT_EQ(run.out, "scene: splash\nscene: menu\nscene: levelselect\nscene: scene11\n");
  std::filesystem::remove_all(dir);
}

TEST(HeadlessPlay, ALockedLevelKeepsThePlayerInTheLevelSelection) {
  // The fresh store has no `SavedLevel10`, so the tap on level 11 must change nothing.
  Outcome run = play("wait 3.1\ntap MenuButton_01\nwait 0.6\ntap MenuButton_11\nwait 1\nexpect-scene levelselect\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "scene: splash\nscene: menu\nscene: levelselect\n");
}

TEST(HeadlessPlay, EscapeLeadsToTheQuitMenuWhoseQuitButtonEndsTheRun) {
  // The last line is a tripwire: no scene is called "nowhere", so reaching it would give status 1.
  // The quit must end the run during `wait 5`.
  Outcome run = play(
      "wait 3.1\nhold escape 0.2\nwait 0.4\nexpect-scene quit\ntap MenuButton_01\nwait 5\nexpect-scene nowhere\n");
  EXPECT_EQ(run.status, 0) << "the game quit before the failing line was reached: " << run.err;
  EXPECT_EQ(run.out, "scene: splash\nscene: menu\nscene: quit\n");
}

TEST(HeadlessPlay, FailuresWhilePlayingNameTheirLine) {
  struct Case {
    const char* script;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"wait 0.1\nexpect-scene menu\n", 1, "script: line 2: expected scene \"menu\", the active scene is \"splash\""},
      {"tap NoSuchButton\n", 1, "script: line 1: no object named \"NoSuchButton\""},
      {"wait 1\nfly away\n", 2, "script: line 2: unknown command"},
      {"# comment\n\nwait -1\n", 2, "script: line 3: "},
  };
  for (const Case& c : cases) {
    Outcome run = play(c.script);
    EXPECT_EQ(run.status, c.status) << c.script;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // The first line is valid and only the second is not; empty output, without even the splash,
  // shows that the script is parsed whole first.
  Outcome refused = play("tap MenuButton_01\nbogus\n");
  EXPECT_EQ(refused.out, "") << "a refused script never starts the game";
}

TEST(HeadlessPlay, WithoutAScriptItStopsAfterItsSeconds) {
  // Half a second is well within the splash's three, so one scene is printed.
  Outcome run = play("", 0.5);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "scene: splash\n");
}

TEST(CommandLine, PrefsAndVersionAndBadArguments) {
  auto dir = std::filesystem::temp_directory_path() / ("outposts-cli-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string store = (dir / "prefs.sqlite").string();
  // `argv` points into the strings of `args`, which is taken by value and outlives the call.
  auto cli = [&](std::vector<std::string> args) {
    std::vector<const char*> argv{"outposts"};
    for (auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    int status = runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    return Outcome{status, out.str(), err.str()};
  };
  Outcome missing = cli({"prefs", "get", "userExperience", "--prefs", store});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err, "");
  // Listing after the failed `get` also shows that asking for a missing key stores nothing.
  Outcome list = cli({"prefs", "list", "--prefs", store});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out, "");
  Outcome version = cli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("outposts "), std::string::npos);
  Outcome bad = cli({"play", "--window", "huge"});
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.err.find("WIDTHxHEIGHT"), std::string::npos) << bad.err;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace outposts
