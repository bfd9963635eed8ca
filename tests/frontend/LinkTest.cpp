// The link buttons of the main menu and the quit menu: they open exactly the addresses of
// assets/links.json, at once and without a fade, and refuse any address but https and the
// game's own pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "FrontEndHarness.h"
#include "frontend/FrontEndConfig.h"
#include "frontend/LinkBook.h"

namespace outposts::frontend_test {
namespace {

// Checks the links in three steps: the link table itself, the rule that accepts or refuses an
// address, and the buttons that hand an accepted address to the recording opener. linksFile
// supplies the shipped table, so a changed address there needs no change here, while the tests of
// refused and faulty entries write a table of their own into a temporary folder. expectOpens
// compares what the opener was given with the table's entry and uses percentDecoded to turn a
// page's address back into a path.
nlohmann::json linksFile() {
  std::ifstream in(std::string(OUTPOSTS_ASSET_DIR) + "/links.json");
  // parse throws on a missing or malformed file, so a test that needs the table fails here and not
  // later on an empty one.
  return nlohmann::json::parse(in);
}

// Turns each %XX back into its byte: "a%20b" gives "a b", since 20 in base 16 is 32, the space. A
// % with fewer than two characters after it is copied as it is; two characters that stoi cannot
// read as hexadecimal make it throw.
std::string percentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// What the system's browser should be asked to show for a link table entry.
void expectOpens(const std::string& opened, const std::string& entry) {
  // rfind from position 0 can match only at the start, so this is a prefix test. An https entry
  // must arrive unchanged.
  if (entry.rfind("https://", 0) == 0) {
    EXPECT_EQ(opened, entry);
    return;
  }
  ASSERT_EQ(entry.rfind("docs/", 0), 0u) << "links.json holds only https addresses and pages: " << entry;
  ASSERT_EQ(opened.rfind("file:///", 0), 0u) << opened;
  const std::filesystem::path path = percentDecoded(opened.substr(7));
  EXPECT_TRUE(path.is_absolute());
  // The five characters cut off are "docs/", so "docs/credits.html" must lead to a file named
  // credits.html.
  EXPECT_EQ(path.filename().string(), entry.substr(5));
  EXPECT_EQ(path.parent_path().filename().string(), "docs");
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
}

TEST(FrontEndLinks, EachLinkButtonOpensItsAddressAtOnce) {
  const nlohmann::json links = linksFile();
  struct Menu {
    const char* scene;
    std::vector<std::string> buttons;
  };
  const Menu menus[] = {{"menu", {"MenuButton_02", "MenuButton_03"}},
                        {"quit", {"MenuButton_03", "MenuButton_04", "MenuButton_05", "MenuButton_06", "MenuButton_07"}}};
  for (const Menu& menu : menus) {
    // Equal counts, together with the lookup by name below, show that the table and this list hold
    // the same buttons; at throws for a button that has no entry.
    ASSERT_EQ(links.at(menu.scene).size(), menu.buttons.size()) << "every entry has its button";
    for (const std::string& button : menu.buttons) {
      SCOPED_TRACE(std::string(menu.scene) + " " + button);
      // A new game for each button keeps the counts below to that button's single tap.
      Harness h;
      h.start(menu.scene);
      ASSERT_EQ(h.play("tap " + button + "\n"), "");
      ASSERT_EQ(h.opener().opened.size(), 1u) << "opened in the frame of the tap";
      expectOpens(h.opener().opened.front(), links.at(menu.scene).at(button).at("address"));
      EXPECT_EQ(h.audio().countOf("play", "tap"), 1u);
      ASSERT_EQ(h.play("wait 1\n"), "");
      EXPECT_EQ(h.game.activeSceneName(), menu.scene);
      EXPECT_EQ(h.planeAlpha(), 0.0f) << "a link does not fade";
      // Counted again after the wait, so that a second, late opening would show.
      EXPECT_EQ(h.opener().opened.size(), 1u);
      EXPECT_TRUE(h.adverts().requests.empty());
    }
  }
  // Whole entries are compared, every field and not only the address.
  EXPECT_EQ(links.at("menu").at("MenuButton_02"), links.at("quit").at("MenuButton_03"))
      << "the main menu's second button and the quit menu's third show the same page";
}

TEST(FrontEndLinks, OnlyHttpsAndTheGamesOwnPagesAreOpened) {
  const std::string docs = std::string(OUTPOSTS_ASSET_DIR) + "/../docs";
  struct Case {
    const char* entry;
    bool opens;
  };
  // The refused rows each bend one rule: another scheme, the scheme in capitals, no host after the
  // slashes, a space inside or in front, and a docs entry that climbs out, goes into a subfolder,
  // names no page or names a page that is not there.
  const Case cases[] = {
      {"https://www.libsdl.org/", true},
      {"https://example.org/games?id=7&x=1", true},
      {"docs/manual.html", true},
      {"docs/licence.html", true},
      {"http://example.org/", false},
      {"HTTPS://example.org/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"ftp://example.org/", false},
      {"market://details?id=1", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://example.org/a b", false},
      {" https://example.org/", false},
      {"docs/../README.md", false},
      {"docs/missing.html", false},
      {"docs/sub/manual.html", false},
      {"docs/", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    LinkAddress address = resolveLinkAddress(c.entry, docs);
    EXPECT_EQ(address.ok(), c.opens) << address.refusal;
    if (!c.opens) {
      EXPECT_TRUE(address.address.empty());
      EXPECT_FALSE(address.refusal.empty());
    }
  }
}

TEST(FrontEndLinks, ARefusedAddressNeverReachesTheBrowser) {
  // The process id in the name keeps test runs at the same moment out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("outposts-links-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "links.json").string();
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the game reads it.
  std::ofstream(file) << R"({"menu": {"MenuButton_02": {"label": "Shop", "address": "http://example.org/"},
                                      "MenuButton_03": {"label": "Credits", "address": "docs/credits.html"}}})";
  Harness h;
  // Set before start, so that the menu is built from this table and not from the shipped one.
  h.game.shared<FrontEndConfig>().linksFile = file;
  h.start("menu");
  ASSERT_EQ(h.play("tap MenuButton_02\nwait 0.1\n"), "");
  EXPECT_TRUE(h.opener().opened.empty());
  bool logged = false;
  for (const std::string& line : h.game.log().lines()) logged |= line.rfind("Link refused: ", 0) == 0;
  EXPECT_TRUE(logged);
  ASSERT_EQ(h.play("tap MenuButton_03\n"), "");
  ASSERT_EQ(h.opener().opened.size(), 1u);
  expectOpens(h.opener().opened.front(), "docs/credits.html");
  std::filesystem::remove_all(dir);
}

// One entry lacks its address, one is good and one scene is a number instead of an object. That
// must give two faults, each naming its place, and the good entry must still be found beside its
// faulty neighbour.
TEST(FrontEndLinks, AFaultyLinkTableIsReportedEntryByEntry) {
  const auto dir = std::filesystem::temp_directory_path() / ("outposts-badlinks-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "links.json").string();
  std::ofstream(file) << R"({"menu": {"MenuButton_02": {"label": "no address"},
                                      "MenuButton_03": {"address": "https://example.org/"}},
                              "quit": 3})";
  LinkBook book = readLinkBook(file);
  ASSERT_EQ(book.faults.size(), 2u);
  EXPECT_NE(book.faults[0].find("menu.MenuButton_02"), std::string::npos) << book.faults[0];
  EXPECT_NE(book.faults[1].find("quit"), std::string::npos) << book.faults[1];
  ASSERT_NE(book.find("menu", "MenuButton_03"), nullptr);
  EXPECT_EQ(book.find("menu", "MenuButton_02"), nullptr);
  // A missing file counts as a fault too, so it can be told from a table that is merely empty.
  EXPECT_FALSE(readLinkBook((dir / "absent.json").string()).faults.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace outposts::frontend_test
