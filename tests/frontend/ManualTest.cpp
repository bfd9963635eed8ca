// The manual (docs/manual.html), reached from the main menu's "How to play": it covers both
// battles, fits a phone's screen, needs nothing from outside the game's own docs folder, and
// every picture it shows is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace outposts {
namespace {

namespace fs = std::filesystem;

const fs::path kDocs = fs::path(OUTPOSTS_ASSET_DIR).parent_path() / "docs";

std::string manual() {
  std::ifstream in(kDocs / "manual.html");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Manual, CoversBothBattlesAndFitsAPhone) {
  const std::string html = manual();
  ASSERT_FALSE(html.empty());
  EXPECT_NE(html.find("name=\"viewport\" content=\"width=device-width"), std::string::npos);
  EXPECT_NE(html.find("id=\"conquest\""), std::string::npos);
  EXPECT_NE(html.find("id=\"castle\""), std::string::npos);
  EXPECT_NE(html.find("max-width: 100%"), std::string::npos) << "pictures shrink to a narrow screen";
}

TEST(Manual, EveryPictureIsThereAndNothingComesFromOutside) {
  const std::string html = manual();
  const std::regex source(R"re((src|href)="([^"]*)")re");
  int pictures = 0;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), source); it != std::sregex_iterator(); ++it) {
    const std::string kind = (*it)[1], target = (*it)[2];
    if (kind == "href" && !target.empty() && target[0] == '#') continue;
    SCOPED_TRACE(target);
    EXPECT_EQ(target.find("//"), std::string::npos) << "an address outside the docs folder";
    EXPECT_TRUE(fs::is_regular_file(kDocs / target)) << "missing";
    if (kind == "src") ++pictures;
  }
  EXPECT_GE(pictures, 2) << "a picture of each battle at least";
}

}  // namespace
}  // namespace outposts
