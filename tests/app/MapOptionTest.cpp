// --map FILE plays one map or level file in `sim`, `play --headless` and `shot`, exactly as
// the game plays the shipped file it was copied from; a file with a fault, or whose scene the
// game already has, is refused before anything runs (status 2) with that fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include "app/Cli.h"
#include "CommandLineRun.h"
#include "../device/UnderDisplay.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

using testcli::cli;
using testcli::Outcome;

// The in-process command line finds the build tree's data folder beside the test binary; the
// player's folder is pointed at an empty one, so that nobody's own maps change what it sees.
class MapOption : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("outposts-map-option-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "levels");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    hadXdg_ = xdg != nullptr;
    if (xdg) oldXdg_ = xdg;
    ::setenv("XDG_DATA_HOME", (dir_ / "home").c_str(), 1);
  }
  void TearDown() override {
    if (hadXdg_)
      ::setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(dir_);
  }
  // A shipped file under another scene name, written as `name` in the test's folder.
  std::string copy(const std::string& shipped, const std::string& name, const std::string& scene) const {
    std::ifstream in(std::string(OUTPOSTS_ASSET_DIR) + "/" + shipped);
    nlohmann::json text = nlohmann::json::parse(in);
    text["scene"] = scene;
    std::ofstream(dir_ / name) << text.dump(1);
    return (dir_ / name).string();
  }
  fs::path dir_;
  bool hadXdg_ = false;
  std::string oldXdg_;
};

TEST_F(MapOption, SimPlaysTheFileAsTheGamePlaysTheMapItCameFrom) {
  const std::string map = copy("maps/scene13.json", "mine.json", "my-thirteen");
  const Outcome file = cli({"sim", "--map", map, "--seed", "2", "--json"});
  const Outcome shipped = cli({"sim", "--scene", "scene13", "--seed", "2", "--json"});
  ASSERT_EQ(file.status, 0) << file.err;
  ASSERT_EQ(shipped.status, 0) << shipped.err;
  EXPECT_EQ(file.out, shipped.out);

  const std::string level = copy("levels/scene2.json", "levels/fort.json", "my-fort");
  const Outcome castle = cli({"sim", "--map", level, "--seconds", "60"});
  const Outcome shippedCastle = cli({"sim", "--scene", "scene2", "--seconds", "60"});
  ASSERT_EQ(castle.status, 0) << castle.err;
  EXPECT_EQ(castle.out, shippedCastle.out) << "a file in a folder named levels is a castle level";
}

TEST_F(MapOption, HeadlessPlayStartsInTheFile) {
  const std::string map = copy("maps/scene11.json", "mine.json", "my-eleven");
  const Outcome run = cli({"play", "--headless", "--map", map, "--seconds", "0.5", "--prefs", ":memory:"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "scene: my-eleven\n");
}

TEST_F(MapOption, AFileThatCannotBePlayedIsRefusedBeforeAnythingRuns) {
  const std::string faulty = (dir_ / "faulty.json").string();
  std::ofstream(faulty) << R"({"scene": "faulty", "bases": []})";
  const std::string taken = copy("maps/scene12.json", "taken.json", "scene11");
  const std::string good = copy("maps/scene12.json", "good.json", "mine");
  struct Case {
    std::vector<std::string> args;
    std::string err;  // the start of standard error
  };
  const std::vector<Case> cases = {
      {{"sim", "--map", faulty}, faulty + ": map: bases lists no base\n"},
      {{"play", "--headless", "--map", faulty}, faulty + ": map: bases lists no base\n"},
      {{"sim", "--map", taken},
       taken + ": map: scene \"scene11\" is already one of the game's scenes; give your map a name of its own\n"},
      {{"sim", "--map", (dir_ / "absent.json").string()}, (dir_ / "absent.json").string() + ": file: "},
      {{"sim", "--map", good, "--scene", "scene11"}, "--scene excludes --map"},
      {{"sim"}, "outposts sim: --scene is required (or --map FILE)\n"},
      {{"shot", "--out", (dir_ / "x.png").string()}, "outposts shot: --scene is required (or --map FILE)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    const Outcome run = cli(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(MapOption, ShotDrawsTheFile) {
  if (!testdisplay::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string map = copy("maps/scene11.json", "mine.json", "my-eleven");
  const std::string picture = (dir_ / "mine.png").string();
  const std::string command = testdisplay::underXvfb(std::string(OUTPOSTS_BINARY) + " shot --map '" + map +
                                                     "' --frames 3 --out '" + picture + "'") +
                              " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GT(fs::file_size(picture), 1000u);
}

}  // namespace
}  // namespace outposts
