// `cmake --install` of this build tree into a fresh prefix gives a game that runs from any
// folder: it finds its data in the prefix, plays the same battle as the build tree, checks
// its maps, and says in one line what is missing when its data folder is incomplete; the
// prefix holds the desktop entry, the icon and AppStream metadata that appstreamcli accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "../device/PngTestReader.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppId = "org.outposts.Outposts";

struct Ran {
  int status = -1;
  std::string out, err;
};

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("outposts-install-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "elsewhere");
    fs::create_directories(dir_ / "home");
    prefix_ = dir_ / "prefix";
    const Ran install = run(std::string(OUTPOSTS_CMAKE) + " --install '" + OUTPOSTS_BUILD_DIR + "' --prefix '" +
                            prefix_.string() + "'");
    ASSERT_EQ(install.status, 0) << install.out << install.err;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `command` in a folder of its own, away from the source and the build tree, with a
  // home of its own (no player's maps) and no OUTPOSTS_DATA.
  Ran run(const std::string& command) const {
    const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
    const std::string line = "cd '" + (dir_ / "elsewhere").string() + "' && env -u OUTPOSTS_DATA XDG_DATA_HOME='" +
                             (dir_ / "home").string() + "' " + command + " >'" + out.string() + "' 2>'" +
                             err.string() + "'";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
  }
  std::string game() const { return "'" + (prefix_ / "bin" / "outposts").string() + "'"; }
  fs::path data() const { return prefix_ / "share" / "outposts"; }

  fs::path dir_, prefix_;
};

TEST_F(Installed, PlaysFromAnotherFolderAsTheBuildTreeDoes) {
  const Ran installed = run(game() + " sim --scene scene11 --seed 1 --json");
  const Ran built = run(std::string("'") + OUTPOSTS_BINARY + "' sim --scene scene11 --seed 1 --json");
  ASSERT_EQ(installed.status, 0) << installed.err;
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(installed.out, built.out);
  EXPECT_NE(installed.out.find("\"result\":"), std::string::npos) << installed.out;

  size_t shipped = 0;
  for (const char* folder : {"maps", "levels"})
    for (const auto& entry : fs::directory_iterator(fs::path(OUTPOSTS_ASSET_DIR) / folder))
      shipped += entry.path().extension() == ".json";
  const Ran validated = run(game() + " validate");
  EXPECT_EQ(validated.status, 0) << validated.out;
  EXPECT_EQ(validated.err, std::to_string(shipped) + " files, 0 faults\n");

  // What it checks is the prefix's own data, not the source tree's.
  std::ofstream(data() / "assets" / "maps" / "extra.json") << R"({"scene": "extra"})";
  const Ran extra = run(game() + " validate");
  EXPECT_EQ(extra.status, 1);
  EXPECT_EQ(extra.out.rfind("extra.json: map: \"bases\" is missing", 0), 0u) << extra.out;
}

TEST_F(Installed, AnIncompleteDataFolderIsOneLineAndOtherDataCanBeNamed) {
  fs::remove(data() / "docs" / "manual.html");
  const Ran refused = run(game() + " sim --scene scene11 --seconds 1");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "outposts: the data folder " + data().string() +
                             " (of the installed game) is incomplete: docs/manual.html is missing\n");
  EXPECT_EQ(refused.out, "");

  const std::string source = fs::path(OUTPOSTS_ASSET_DIR).parent_path().string();
  const Ran named = run(game() + " sim --scene scene11 --seconds 1 --data '" + source + "'");
  EXPECT_EQ(named.status, 0) << named.err;
  const Ran fromEnvironment = run("OUTPOSTS_DATA='" + source + "' " + game() + " validate");
  EXPECT_EQ(fromEnvironment.status, 0) << fromEnvironment.err;
  const Ran wrong = run(game() + " validate --data '" + (dir_ / "home").string() + "'");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.err, "outposts: the data folder " + (dir_ / "home").string() +
                           " (given by --data) is incomplete: assets/maps is missing\n");
}

TEST_F(Installed, TheDesktopEntryIconAndMetadataAreInPlaceAndValid) {
  const std::string entry = slurp(prefix_ / "share" / "applications" / (std::string(kAppId) + ".desktop"));
  std::vector<std::string> lines;
  std::istringstream in(entry);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::vector<std::string> expected = {"[Desktop Entry]", "Type=Application", "Name=Outposts",
                                             "Exec=outposts", "Icon=" + std::string(kAppId),
                                             "Categories=Game;StrategyGame;"};
  for (const std::string& line : expected)
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
        << "the desktop entry lacks the line " << line << ":\n"
        << entry;

  const fs::path icon = prefix_ / "share" / "icons" / "hicolor" / "256x256" / "apps" / (std::string(kAppId) + ".png");
  const std::string bytes = slurp(icon);
  const testing::Picture picture = testing::decodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_EQ(picture.error, "");
  EXPECT_EQ(picture.width, 256);
  EXPECT_EQ(picture.height, 256);

  const fs::path metainfo = prefix_ / "share" / "metainfo" / (std::string(kAppId) + ".metainfo.xml");
  EXPECT_NE(slurp(metainfo).find("<release version=\"" OUTPOSTS_VERSION "\""), std::string::npos)
      << "the metadata names this build's version";
  const Ran file = run("appstreamcli validate --no-net '" + metainfo.string() + "'");
  EXPECT_EQ(file.status, 0) << file.out << file.err;
  // The tree check also finds the desktop entry that the metadata launches.
  const Ran tree = run("appstreamcli validate-tree --no-net '" + prefix_.string() + "'");
  EXPECT_EQ(tree.status, 0) << tree.out << tree.err;
}

}  // namespace
}  // namespace outposts
