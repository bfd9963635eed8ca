/*
 * Runs the prefs command in process against a SQLite store in a temporary folder, and checks its
 * exit status and both output streams. A test usually fills the store through the platform's own
 * store interface, then lets the command open the same path for itself, so values reach it only by
 * way of the file. The statuses expected are 0 for success, 1 when a key is not stored or the
 * store cannot be opened, and 2 for bad arguments.
 */
#include "app/PrefsCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/PrefStore.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

class PrefsCommandTest : public testing::Test {
 protected:
  // create_directory returns false when the folder already exists, so the loop tries again with a
  // new counter and random number until the folder is this test's own.
  PrefsCommandTest() {
    static int counter = 0;
    std::random_device random;
    do {
      dir_ = fs::temp_directory_path() /
             ("outposts-prefs-command-" + std::to_string(getpid()) + "-" +
              std::to_string(++counter) + "-" + std::to_string(random()));
    } while (!fs::create_directory(dir_));
    path_ = (dir_ / "prefs.sqlite").string();
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~PrefsCommandTest() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // The five keys cover the three value types, and the tests rely on their exact number and names.
  // The local store goes out of scope on return, before the command opens the path.
  void fillStore() {
    PrefStoreOpenResult opened = openSqlitePrefStore(path_);
    ASSERT_NE(opened.store, nullptr) << opened.message;
    opened.store->setInt("gold", -1200);
    opened.store->setFloat("volume", 0.1f);
    opened.store->setString("name", "Sir Percival");
    opened.store->setString("motto", "back\\slash\ttab\nnewline");
    opened.store->setInt("Zeal", 0);
  }

  struct Run {
    int status;
    std::string out;
    std::string err;
  };
  // Each call hands over path_ as it is at that moment, so a test can point the command elsewhere
  // by changing path_ first.
  Run run(const std::string& action, const std::string& key = "") {
    std::ostringstream out;
    std::ostringstream err;
    const int status = runPrefsCommand(action, key, path_, out, err);
    return {status, out.str(), err.str()};
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(PrefsCommandTest, GetPrintsTheStoredValueAloneOnOneLine) {
  fillStore();
  const std::pair<const char*, const char*> cases[] = {
      {"gold", "-1200\n"},
      {"volume", "0.1\n"},
      {"name", "Sir Percival\n"},
      {"motto", "back\\slash\ttab\nnewline\n"},  // as stored, nothing escaped
      {"Zeal", "0\n"},
  };
  for (const auto& [key, printed] : cases) {
    SCOPED_TRACE(key);
    const Run result = run("get", key);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, printed);
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(PrefsCommandTest, GetOfAKeyNotStoredPrintsNothingAndFails) {
  fillStore();
  // Near misses of "gold" show that a key must match exactly: neither case nor a trailing space is
  // forgiven.
  for (const char* key : {"silver", "Gold", "gold "}) {
    SCOPED_TRACE(key);
    const Run result = run("get", key);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "no key \"" + std::string(key) + "\" in " + path_ + "\n");
  }
}

TEST_F(PrefsCommandTest, ListPrintsEveryKeySortedWithItsType) {
  fillStore();
  const Run result = run("list");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  // Capitals sort before small letters, so Zeal comes first. Unlike get, list escapes backslash,
  // tab and newline, which keeps each key on one line with tabs only between its columns.
  EXPECT_EQ(result.out,
            "Zeal\tint\t0\n"
            "gold\tint\t-1200\n"
            "motto\tstring\tback\\\\slash\\ttab\\nnewline\n"
            "name\tstring\tSir Percival\n"
            "volume\tfloat\t0.1\n");
}

TEST_F(PrefsCommandTest, ResetEmptiesTheStoreAndSaysWhatItCleared) {
  fillStore();
  const Run reset = run("reset");
  EXPECT_EQ(reset.status, 0);
  EXPECT_EQ(reset.out, "");
  EXPECT_EQ(reset.err, "cleared 5 keys from " + path_ + "\n");

  EXPECT_EQ(run("list").out, "");
  EXPECT_EQ(run("get", "gold").status, 1);
  // Opening the store directly shows that the file itself was emptied, without trusting the
  // command's own list.
  PrefStoreOpenResult reopened = openSqlitePrefStore(path_);
  ASSERT_NE(reopened.store, nullptr);
  EXPECT_TRUE(reopened.store->list().empty());
}

TEST_F(PrefsCommandTest, BadArgumentsFailWithoutTouchingTheStore) {
  // The parent folder does not exist, so its absence at the end shows that no refused call created
  // it.
  path_ = (dir_ / "not-yet" / "prefs.sqlite").string();
  const std::pair<const char*, const char*> cases[] = {
      {"set", "gold"}, {"", ""}, {"LIST", ""}, {"get", ""}, {"list", "gold"}, {"reset", "gold"},
  };
  for (const auto& [action, key] : cases) {
    SCOPED_TRACE(std::string(action) + " " + key);
    const Run result = run(action, key);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err, "");
  }
  EXPECT_FALSE(fs::exists(dir_ / "not-yet"));
}

TEST_F(PrefsCommandTest, ReportsADamagedStoreMovedAside) {
  {
    std::ofstream garbage(path_, std::ios::binary);
    garbage << std::string(4096, '\x7f');
  }
  const Run result = run("list");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("moved it to " + path_ + ".damaged-1"), std::string::npos)
      << result.err;
  EXPECT_TRUE(fs::exists(path_ + ".damaged-1"));
}

TEST_F(PrefsCommandTest, StoreThatCannotBeOpenedFails) {
  fs::create_directory(path_);  // a directory where the file should be
  const Run result = run("list");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(path_), std::string::npos) << result.err;
}

}  // namespace
}  // namespace outposts
