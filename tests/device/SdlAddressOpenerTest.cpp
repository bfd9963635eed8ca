// The address opener's table of what it hands to the system and what it refuses. The
// system's call is replaced, so no browser starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "device/SdlAddressOpener.h"
#include "platform/Log.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

// The fixture builds a temporary folder tree and an opener whose launch step only records the
// address, so each test can compare what open returns with what would have reached the system and
// with the log. The tests cover the table of accepted and refused addresses, the wording of
// refusals and a launch that fails. The advert test at the end stands apart and uses its own log.
class SdlAddressOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    root = fs::temp_directory_path() / ("outposts-opener-" + std::to_string(getpid()));
    // The manual folder exists so that the table's path through it and back up has a real folder
    // to pass.
    fs::create_directories(root / "docs" / "manual");
    fs::create_directories(root / "private");
    std::ofstream(root / "docs" / "manual.html") << "manual";
    std::ofstream(root / "private" / "secret.txt") << "secret";
    // By its text a path through this link stays inside docs; only resolving the link shows that
    // it leads to private.
    fs::create_symlink(root / "private", root / "docs" / "escape");
    // The docs folder is given by a roundabout path, through an assets folder that is never
    // created, so it matches the plain docs addresses only once the opener has normalised it.
    opener = std::make_unique<SdlAddressOpener>(root / "assets" / ".." / "docs", [this](const std::string& a) {
      launched.push_back(a);
      return true;
    });
    opener->attachLog(log);
  }
  void TearDown() override { fs::remove_all(root); }

  // The argument begins with a slash. The root is absolute, so the result has three slashes after
  // the scheme, which means an empty host.
  std::string docsFile(const std::string& relative) const { return "file://" + (root / "docs").string() + relative; }

  fs::path root;
  Log log;
  std::vector<std::string> launched;
  std::unique_ptr<SdlAddressOpener> opener;
};

TEST_F(SdlAddressOpenerTest, OpensSecureWebAndOwnDocsOnly) {
  struct Case {
    std::string address;
    bool opens;
  };
  const std::string docs = (root / "docs").string();
  // Some refusals depend on decoding: %2e%2e is two dots, %0a is a line break and %zz is no valid
  // escape. The "-other" folder begins with the same text as docs, so comparing bare prefixes
  // would let it in.
  const std::vector<Case> cases = {
      {"https://example.org/outposts", true},
      {"HTTPS://example.org", true},
      {"https://example.org/page?x=1#top", true},
      {docsFile("/manual.html"), true},
      {docsFile("/manual.html#controls"), true},
      {docsFile("/manual/../manual.html"), true},
      {docsFile("/not-written-yet.html"), true},  // inside the folder, even if missing
      {"http://example.org", false},
      {"https://", false},
      {"https:///path", false},
      {"https://user@evil.example/", false},
      {"javascript:alert(1)", false},
      {"data:text/html,hello", false},
      {"ftp://example.org/file", false},
      {"mailto:someone@example.org", false},
      {"docs/manual.html", false},
      {"/etc/passwd", false},
      {"", false},
      {"file:///etc/passwd", false},
      {"file://localhost" + docs + "/manual.html", false},
      {"file://" + docs, false},  // the folder itself
      {docsFile("/../private/secret.txt"), false},
      {docsFile("/%2e%2e/private/secret.txt"), false},
      {docsFile("/escape/secret.txt"), false},  // a link out of the folder
      {"file://" + docs + "-other/manual.html", false},
      {docsFile("/bad%zzescape.html"), false},
      {docsFile("/line%0abreak.html"), false},
      {"https://example.org/a b", false},
      {"https://example.org/\nsecond", false},
      {std::string("https://example.org/\x01"), false},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the count below is 1 or 0 for this address alone.
    launched.clear();
    EXPECT_EQ(opener->open(c.address), c.opens) << c.address;
    EXPECT_EQ(launched.size(), c.opens ? 1u : 0u) << c.address;
    if (c.opens && !launched.empty()) {
      // The address is handed on as it was given: the capitals in the scheme and the dots in a
      // path are not rewritten.
      EXPECT_EQ(launched.front(), c.address);
    }
  }
}

TEST_F(SdlAddressOpenerTest, RefusalIsLogged) {
  EXPECT_FALSE(opener->open("http://example.org"));
  EXPECT_TRUE(log.contains("Refused to open address: http://example.org"));
  EXPECT_TRUE(opener->open("https://example.org"));
  EXPECT_EQ(log.count(), 1u) << "an address that opens writes nothing";
}

TEST_F(SdlAddressOpenerTest, ControlCharactersDoNotReachTheLog) {
  EXPECT_FALSE(opener->open("https://example.org/\nForged line"));
  // The line break turns into a question mark, so the refused address cannot start a log line of
  // its own.
  EXPECT_TRUE(log.contains("Refused to open address: https://example.org/?Forged line"));
}

TEST_F(SdlAddressOpenerTest, SystemFailureIsReportedAsNotOpened) {
  // This address passes the checks, so the false result can only come from the launch step.
  SdlAddressOpener failing(root / "docs", [](const std::string&) { return false; });
  failing.attachLog(log);
  EXPECT_FALSE(failing.open("https://example.org"));
  EXPECT_EQ(log.count(), 1u);
}

TEST(DesktopAdverts, RequestsAreRecordedAndLogged) {
  Log log;
  DesktopAdverts adverts;
  adverts.showBanner();  // before the log is there: kept, then handed over
  adverts.attachLog(log);
  adverts.showInterstitial();
  adverts.hideBanner();
  EXPECT_EQ(adverts.requests, (std::vector<std::string>{"show banner", "interstitial", "hide banner"}));
  // Three lines for three requests: the one made before the log was attached is written once, and
  // first. The assertion also guards the indexing below.
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0], "Advert requested: show banner");
  EXPECT_EQ(log.lines()[1], "Advert requested: interstitial");
}

}  // namespace
}  // namespace outposts
