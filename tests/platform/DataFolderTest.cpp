// Where the game's data folder is found: --data, else OUTPOSTS_DATA, else next to the
// executable (the build tree's own folder, or ../share/outposts of an installed prefix); a
// folder that was named or found but is missing or incomplete is one line naming it and what
// it lacks. Each case lays out a few folders and says what must be found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/DataFolder.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

// A complete data folder at `root`, less the entry `without` ("" for none).
void makeDataFolder(const fs::path& root, const std::string& without = "") {
  // Walks the same entry list the code under test declares, so leaving out one name gives a folder
  // lacking just that entry. The default "" leaves nothing out.
  for (const char* entry : kDataFolderEntries) {
    if (entry == without) continue;
    const fs::path path = root / entry;
    // The extension decides the kind: assets/levels has none and becomes a folder, while
    // assets/links.json becomes a file.
    if (path.extension().empty()) {
      fs::create_directories(path);
    } else {
      // An output stream does not create missing folders, so the file's parent has to exist first.
      fs::create_directories(path.parent_path());
      std::ofstream(path) << "{}";
    }
  }
}

// Gives each test its own scratch tree. The process id and the test's name in the path keep tests
// that run side by side out of each other's folders.
class DataFolderSearch : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("outposts-data-folder-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a tree left by a run that never reached TearDown is cleared
    // first.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "prefix" / "bin");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(DataFolderSearch, TakesTheFirstPlaceThatIsNamedOrThere) {
  // No file is ever made at exe: the search gets it only as a path from which to work out the
  // neighbouring folders.
  const fs::path bin = dir_ / "prefix" / "bin", exe = bin / "outposts";
  const fs::path installed = dir_ / "prefix" / "share" / "outposts", given = dir_ / "given", env = dir_ / "env";
  struct Case {
    const char* what;
    std::vector<fs::path> complete;  // data folders laid out
    std::optional<std::pair<fs::path, std::string>> incomplete;  // a folder and the entry it lacks
    std::string option, environment;
    fs::path found;     // "" when the search fails
    std::string fault;  // the whole line when it fails
  };
  // The line names the assets folder beside the executable, not the bin folder itself, because bin
  // exists in every case and only its assets would mark it as a data folder.
  const std::string look = "outposts: no data folder: neither " + (bin / "assets").string() + " nor " +
                           installed.string() +
                           " exists; name the folder that holds assets/ and docs/ with --data DIR or OUTPOSTS_DATA";
  // An empty option or environment stands for one that was not given. The incomplete cases also
  // pin that the search stops at the first place it finds: with links.json missing beside the
  // executable, the complete installed folder is not used instead.
  const std::vector<Case> cases = {
      {"the build tree: beside the executable", {bin}, {}, "", "", bin, ""},
      {"an installed prefix", {installed}, {}, "", "", installed, ""},
      {"beside the executable before the prefix", {bin, installed}, {}, "", "", bin, ""},
      {"--data before everything", {bin, given, env}, {}, given.string(), env.string(), given, ""},
      {"OUTPOSTS_DATA before the executable's folder", {bin, env}, {}, "", env.string(), env, ""},
      {"nothing anywhere", {}, {}, "", "", "", look},
      {"--data that does not exist", {bin}, {}, given.string(), "", "",
       "outposts: the data folder " + given.string() + " (given by --data) does not exist"},
      {"OUTPOSTS_DATA without the manual", {bin}, {{env, "docs/manual.html"}}, "", env.string(), "",
       "outposts: the data folder " + env.string() + " (given by OUTPOSTS_DATA) is incomplete: docs/manual.html is missing"},
      {"a build tree without its link table is not passed over", {installed}, {{bin, "assets/links.json"}}, "", "", "",
       "outposts: the data folder " + bin.string() + " (next to the executable) is incomplete: assets/links.json is missing"},
      {"a prefix without its levels", {}, {{installed, "assets/levels"}}, "", "", "",
       "outposts: the data folder " + installed.string() + " (of the installed game) is incomplete: assets/levels is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case laid out, or its folders would be found again. Under bin only
    // assets and docs go, so bin itself stays; removing a path that does not exist is no error.
    for (const fs::path& p : {bin / "assets", bin / "docs", installed, given, env}) fs::remove_all(p);
    for (const fs::path& root : c.complete) makeDataFolder(root);
    if (c.incomplete) makeDataFolder(c.incomplete->first, c.incomplete->second);
    const DataFolderFound found = findDataFolder(c.option, c.environment, exe);
    // Both fields are compared in every case: success needs an empty fault, and failure needs an
    // empty root.
    EXPECT_EQ(found.fault, c.fault);
    EXPECT_EQ(found.data.root, c.found);
    if (!c.found.empty()) {
      EXPECT_EQ(found.data.maps(), c.found / "assets" / "maps");
      EXPECT_EQ(found.data.docs(), c.found / "docs");
    }
  }
}

TEST_F(DataFolderSearch, AFileIsNoDataFolder) {
  std::ofstream(dir_ / "file") << "x";
  EXPECT_EQ(findDataFolder((dir_ / "file").string(), "", dir_ / "prefix" / "bin" / "outposts").fault,
            "outposts: the data folder " + (dir_ / "file").string() + " (given by --data) is not a folder");
}

// The player's own folder follows the XDG rules, as the preference store does.
TEST(PlayerDataHome, FollowsXdgDataHomeElseTheHomeFolder) {
  struct Case {
    const char* xdg;   // null: unset
    const char* home;  // null: unset
    fs::path expected;
  };
  // An empty or relative XDG_DATA_HOME counts as unset and falls back to HOME. With neither
  // variable the answer is an empty path.
  const Case cases[] = {
      {"/data/me", "/home/me", "/data/me/outposts"},
      {nullptr, "/home/me", "/home/me/.local/share/outposts"},
      {"", "/home/me", "/home/me/.local/share/outposts"},
      {"relative/dir", "/home/me", "/home/me/.local/share/outposts"},
      {nullptr, nullptr, ""},
  };
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // The values are copied before the first setenv, which may invalidate the pointers getenv
  // returned. Afterwards those pointers are only tested for null.
  const std::string keptXdg = oldXdg ? oldXdg : "", keptHome = oldHome ? oldHome : "";
  // Null removes the variable, which differs from setting it to "": the table has a case for each.
  auto put = [](const char* name, const char* value) {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + ", " + (c.home ? c.home : "(unset)"));
    put("XDG_DATA_HOME", c.xdg);
    put("HOME", c.home);
    EXPECT_EQ(playerDataHome(), c.expected);
  }
  // Puts back the caller's environment, including the difference between unset and empty, since
  // later tests share this process.
  put("XDG_DATA_HOME", oldXdg ? keptXdg.c_str() : nullptr);
  put("HOME", oldHome ? keptHome.c_str() : nullptr);
}

TEST_F(DataFolderSearch, AFoundFolderBringsThePlayersFolders) {
  makeDataFolder(dir_ / "prefix" / "bin");
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const std::string kept = oldXdg ? oldXdg : "";
  ::setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
  const DataFolderFound found = findDataFolder("", "", dir_ / "prefix" / "bin" / "outposts");
  // Restored before the assertions, because a failing ASSERT_EQ leaves the function at once and
  // would leak the changed variable into later tests.
  if (oldXdg)
    ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(found.fault, "");
  EXPECT_EQ(found.data.playerMaps, dir_ / "xdg" / "outposts" / "maps");
  EXPECT_EQ(found.data.playerLevels, dir_ / "xdg" / "outposts" / "levels");
  EXPECT_EQ(found.data.mapFile, fs::path());
}

}  // namespace
}  // namespace outposts
