// Headless play of the scene flow by script, and how faulty scripts are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "app/Cli.h"
#include "app/HeadlessRunner.h"

namespace outposts {
namespace {

struct Outcome {
  int status;
  std::string out, err;
};

Outcome play(const std::string& script, std::optional<double> seconds = std::nullopt) {
  HeadlessOptions options;
  options.scriptText = script;
  options.prefsPath = ":memory:";
  options.seconds = seconds;
  std::ostringstream out, err;
  int status = runHeadless(options, out, err);
  return {status, out.str(), err.str()};
}

TEST(HeadlessPlay, ScriptedTapsWalkTheSceneFlow) {
  Outcome run = play(
      "expect-scene splash\n"
      "tap PlayButton\n"
      "wait 0.2\n"
      "expect-scene splash\n"  // the button waits half a second before the change
      "wait 0.5\n"
      "expect-scene menu\n"
      "tap BackButton\n"
      "wait 1\n"
      "expect-scene splash\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "scene: splash\nscene: menu\nscene: splash\n");
}

TEST(HeadlessPlay, QuitButtonEndsTheRun) {
  Outcome run = play("tap PlayButton\nwait 1\ntap QuitButton\nwait 5\nexpect-scene nowhere\n");
  EXPECT_EQ(run.status, 0) << "the game quit before the failing line was reached: " << run.err;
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
  Outcome refused = play("tap PlayButton\nbogus\n");
  EXPECT_EQ(refused.out, "") << "a refused script never starts the game";
}

TEST(HeadlessPlay, WithoutAScriptItStopsAfterItsSeconds) {
  Outcome run = play("", 0.5);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "scene: splash\n");
}

TEST(CommandLine, PrefsAndVersionAndBadArguments) {
  auto dir = std::filesystem::temp_directory_path() / ("outposts-cli-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string store = (dir / "prefs.sqlite").string();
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
