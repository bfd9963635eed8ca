// Bad command lines and scripts are refused before anything runs, with the option or the
// line and what is wrong, and exit status 2; nothing runs for ever. Each case is an
// argument vector, run in-process, with the status it must give and the words its message
// must hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/Cli.h"
#include "CommandLineRun.h"
#include "app/SimCommand.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

using testcli::cli;
using testcli::Outcome;

class CommandLineFaults : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("outposts-cli-faults-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string file(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  fs::path dir_;
};

TEST_F(CommandLineFaults, AreRefusedWithTheOptionOrLineAndWhatIsWrong) {
  const std::string longWait = file("long-wait.txt", "wait 1\nwait 90000\n");
  const std::string nanTap = file("nan-tap.txt", "# a point that is no number\ntap nan 300\n");
  const std::string longDrag = file("long-drag.txt", "drag 0 0 10 10 1e6\n");
  const std::string pipe = (dir_ / "script-pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string out = (dir_ / "never.png").string();
  const std::string seconds = "is not a number of seconds above 0 and at most 86400 (24 hours)";
  const std::string seed = "is not a seed: a whole number from 0 to 18446744073709551615, in decimal";
  const std::string emptyScene = "--scene: the scene name is empty";
  const struct {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> words;  // each in what it printed, out or err
  } cases[] = {
      // --seconds: finite, above 0, at most a day; the limit itself is never printed as 309 digits.
      {{"sim", "--scene", "scene11", "--seconds", "nan"}, 2, {"--seconds: \"nan\" " + seconds}},
      {{"sim", "--scene", "scene11", "--seconds", "-1"}, 2, {"--seconds: \"-1\" " + seconds}},
      {{"sim", "--scene", "scene11", "--seconds", "0"}, 2, {"\"0\" " + seconds}},
      {{"sim", "--scene", "scene11", "--seconds", "inf"}, 2, {"\"inf\" " + seconds}},
      {{"sim", "--scene", "scene11", "--seconds", "86400.5"}, 2, {"\"86400.5\" " + seconds}},
      {{"sim", "--scene", "scene11", "--seconds", "1e400"}, 2, {"\"1e400\" " + seconds}},
      {{"sim", "--scene", "scene11", "--seconds", "ten"}, 2, {"\"ten\" " + seconds}},
      {{"play", "--headless", "--prefs", ":memory:", "--seconds", "nan"}, 2, {"--seconds: \"nan\" " + seconds}},
      {{"--headless", "--prefs", ":memory:", "--seconds", "-0"}, 2, {"\"-0\" " + seconds}},
      // --seed: decimal, 0 to 2^64 - 1, nothing that wraps.
      {{"sim", "--scene", "scene11", "--seed", "-1"}, 2, {"--seed: \"-1\" " + seed}},
      {{"sim", "--scene", "scene11", "--seed", "99999999999999999999"}, 2, {"\"99999999999999999999\" " + seed}},
      {{"sim", "--scene", "scene11", "--seed", "18446744073709551616"}, 2, {"\"18446744073709551616\" " + seed}},
      {{"sim", "--scene", "scene11", "--seed", "0x10"}, 2, {"\"0x10\" " + seed}},
      {{"sim", "--scene", "scene11", "--seed", "1.5"}, 2, {"\"1.5\" " + seed}},
      {{"play", "--headless", "--prefs", ":memory:", "--seed", "-1"}, 2, {"--seed: \"-1\" " + seed}},
      {{"shot", "--scene", "menu", "--seed", "+1", "--out", out}, 2, {"--seed: \"+1\" " + seed}},
      // --scene "" in every command that takes it.
      {{"play", "--scene", ""}, 2, {emptyScene}},
      {{"--scene", ""}, 2, {emptyScene}},
      {{"play", "--headless", "--prefs", ":memory:", "--scene", ""}, 2, {emptyScene}},
      {{"sim", "--scene", ""}, 2, {emptyScene}},
      {{"shot", "--scene", "", "--out", out}, 2, {emptyScene}},
      // shot's --frames and --columns: whole numbers in range.
      {{"shot", "--scene", "menu", "--frames", "nan", "--out", out}, 2,
       {"--frames: \"nan\" is not a whole number of frames from 1 to 5184000"}},
      {{"shot", "--scene", "menu", "--frames", "0", "--out", out}, 2, {"--frames: \"0\""}},
      {{"shot", "--scene", "menu", "--frames", "2.5", "--out", out}, 2, {"--frames: \"2.5\""}},
      {{"shot", "--scene", "menu", "--frames", "5184001", "--out", out}, 2, {"--frames: \"5184001\""}},
      {{"shot", "--scene", "menu", "--columns", "-1", "--out", out}, 2,
       {"--columns: \"-1\" is not a whole number of columns from 0 to 10000"}},
      {{"shot", "--scene", "menu", "--columns", "10001", "--out", out}, 2, {"--columns: \"10001\""}},
      // --window: WIDTHxHEIGHT, each side 1 to 16384.
      {{"play", "--window", "0x5"}, 2, {"--window: the window size is WIDTHxHEIGHT, each from 1 to 16384"}},
      {{"play", "--window", "1280x720junk"}, 2, {"--window:", "\"1280x720junk\""}},
      {{"play", "--window", "16385x100"}, 2, {"--window:", "\"16385x100\""}},
      {{"play", "--window", "99999999999x720"}, 2, {"--window:"}},
      {{"shot", "--scene", "menu", "--window", "-5x5", "--out", out}, 2, {"--window: the picture size is WIDTHxHEIGHT"}},
      // --density: pixels per point, above 0 and at most 16.
      {{"play", "--density", "0"}, 2, {"--density: \"0\" is not a density: pixels per point above 0 and at most 16"}},
      {{"play", "--headless", "--prefs", ":memory:", "--density", "nan"}, 2, {"--density: \"nan\""}},
      {{"play", "--density", "16.5"}, 2, {"--density: \"16.5\""}},
      {{"shot", "--scene", "menu", "--density", "-1", "--out", out}, 2, {"--density: \"-1\" is not a density"}},
      // Whatever CLI11 itself refuses is status 2 as well, with its own message.
      {{"play", "--bogus"}, 2, {"--bogus"}},
      {{"no-such-command"}, 2, {"no-such-command"}},
      {{"sim"}, 2, {"--scene is required"}},
      {{"prefs"}, 2, {"A subcommand is required"}},
      {{"sim", "--scene", "scene11", "--player", "robot"}, 2, {"--player"}},
      {{"play", "--headless", "--script", dir_.string()}, 2, {"--script"}},
      // Scripts are checked whole before the game starts, and name their line.
      {{"play", "--headless", "--prefs", ":memory:", "--script", longWait}, 2,
       {longWait + ": line 2: wait of 90000 seconds is longer than a day (86400 seconds)"}},
      {{"play", "--headless", "--prefs", ":memory:", "--script", nanTap}, 2,
       {nanTap + ": line 2: tap needs NAME or X Y: X and Y must be finite numbers, not nan 300"}},
      {{"play", "--headless", "--prefs", ":memory:", "--script", longDrag}, 2,
       {longDrag + ": line 1: drag of 1e6 seconds is longer than a day"}},
      {{"play", "--headless", "--prefs", ":memory:", "--script", pipe}, 2, {pipe + ": is a named pipe, not a file"}},
      {{"shot", "--scene", "menu", "--script", pipe, "--out", out}, 2, {pipe + ": is a named pipe, not a file"}},
      {{"sim", "--scene", "no-such-scene"}, 2, {"no scene named \"no-such-scene\""}},
      {{"replay"}, 2, {"FILE is required"}},
      {{"replay", (dir_ / "none.opr").string(), "--headless"}, 2, {(dir_ / "none.opr").string() + ": does not exist"}},
      {{"replay", dir_.string(), "--headless"}, 2, {dir_.string() + ": "}},
      {{"play", "--headless", "--prefs", ":memory:", "--scene", "no-such-scene"}, 2, {"no scene named \"no-such-scene\""}},
      // And what is good still runs: the limits themselves, the help, the version.
      {{"sim", "--scene", "scene11", "--seed", "18446744073709551615", "--seconds", "0.5"}, 0, {"result: UNFINISHED"}},
      {{"play", "--headless", "--prefs", ":memory:", "--seed", "0", "--seconds", "0.1"}, 0, {"scene: splash"}},
      {{"play", "--headless", "--prefs", ":memory:", "--window", "1080x2340", "--density", "3", "--seconds", "0.1"},
       0, {"scene: splash"}},
      {{"--help"}, 0, {"Usage: outposts"}},
      {{"sim", "--help"}, 0, {"--seconds"}},
      {{"--version"}, 0, {"outposts "}},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += (line.empty() ? "" : " ") + (a.empty() ? "\"\"" : a);
    SCOPED_TRACE(line);
    const Outcome run = cli(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    for (const std::string& word : c.words)
      EXPECT_NE((run.out + run.err).find(word), std::string::npos) << "missing: " << word << "\n" << run.out << run.err;
    if (c.status == 2) {
      EXPECT_EQ(run.out.find("scene: "), std::string::npos) << "a refused run never starts the game";
    }
  }
  EXPECT_FALSE(fs::exists(out)) << "no refused shot writes its picture";
}

// `sim --log` writes the engine log to standard error, as `play --log` does: the enemy's
// attacks can be read, and the result on standard output stays the same, byte for byte.
TEST(SimLog, WritesTheEngineLogToStandardErrorAndLeavesTheResultAlone) {
  SimOptions options;
  options.data = shippedData();
  options.scene = "scene11";
  options.seconds = 10.0;
  std::ostringstream quietOut, quietErr, loudOut, loudErr;
  ASSERT_EQ(runSim(options, quietOut, quietErr), 0) << quietErr.str();
  options.log = true;
  ASSERT_EQ(runSim(options, loudOut, loudErr), 0) << loudErr.str();
  EXPECT_EQ(loudOut.str(), quietOut.str());
  EXPECT_EQ(quietErr.str().find("Attack at ("), std::string::npos);
  EXPECT_NE(loudErr.str().find("Attack at ("), std::string::npos) << loudErr.str();
  EXPECT_NE(cli({"sim", "--scene", "scene11", "--seconds", "5", "--log"}).err.find("Attack at ("), std::string::npos);
}

}  // namespace
}  // namespace outposts
