// `outposts validate` refuses at once what is no map or level file: a folder, a named pipe,
// /dev/zero, a file too long to be one, and a file whose battle takes the name of one of the
// game's own scenes. Each gives status 1 and one line naming the file and what is wrong.
// (Reading the pipe would wait for ever and /dev/zero would never end: the test itself
// would hang.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/Cli.h"
#include "scenes/JsonFaults.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

class ValidateRefuses : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("outposts-validate-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "levels");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // A shipped file with its "scene" replaced.
  std::string renamed(const std::string& shipped, const std::string& name, const std::string& scene) const {
    std::ifstream in(std::string(OUTPOSTS_ASSET_DIR) + "/" + shipped, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json file = nlohmann::json::parse(text.str());
    file["scene"] = scene;
    std::ofstream(dir_ / name, std::ios::binary) << file.dump(2);
    return path(name);
  }
  fs::path dir_;
};

TEST_F(ValidateRefuses, WhatIsNoMapOrLevelFileWithOneLineNamingTheFile) {
  const std::string pipe = path("pipe.json");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(path("folder.json"));
  const std::string big = path("big.json");
  {
    std::ofstream out(big, std::ios::binary);
    out << "{\"scene\": \"big\", \"bases\": [" << std::string(jsonfaults::kMostFileBytes, ' ') << "]}";
  }
  const std::string own = " is one of the game's own scenes (splash, menu, quit, levelselect, levelselect2, "
                          "menu-c#, levelSelection-c#, friends, Unit viewer); give the battle a name of its own";
  const struct {
    std::string file;
    std::string line;  // the whole line it prints
  } cases[] = {
      {path("folder.json"), path("folder.json") + ": file: is a folder, not a file"},
      {pipe, pipe + ": file: is a named pipe, not a file"},
      {"/dev/zero", "/dev/zero: file: is a device, not a file"},
      {big, big + ": file: is " + std::to_string(fs::file_size(big)) + " bytes long; at most 4194304"},
      {renamed("maps/scene11.json", "menu.json", "menu"), path("menu.json") + ": map: scene \"menu\"" + own},
      {renamed("levels/scene1.json", "levels/select.json", "levelselect"),
       path("levels/select.json") + ": level: scene \"levelselect\"" + own},
      {renamed("maps/scene12.json", "viewer.json", "Unit viewer"), path("viewer.json") + ": map: scene \"Unit viewer\"" + own},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<const char*> argv{"outposts", "validate", c.file.c_str()};
    std::ostringstream out, err;
    EXPECT_EQ(runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err), 1);
    EXPECT_EQ(out.str(), c.line + "\n");
    EXPECT_EQ(err.str(), "1 file, 1 fault\n");
  }
}

// The same shipped files under their own names are good: the faults above are the name and
// the kind of file alone.
TEST_F(ValidateRefuses, NothingButTheNameMadeThoseMapsFaulty) {
  const std::string map = renamed("maps/scene11.json", "own.json", "my-battle");
  const std::string level = renamed("levels/scene1.json", "levels/own.json", "my-castle");
  std::vector<const char*> argv{"outposts", "validate", map.c_str(), level.c_str()};
  std::ostringstream out, err;
  EXPECT_EQ(runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err), 0) << out.str();
  EXPECT_EQ(err.str(), "2 files, 0 faults\n");
}

}  // namespace
}  // namespace outposts
