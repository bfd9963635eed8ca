/*
 * Checks the preference stores through their interface, then the SQLite one through its file as
 * well. The shared rules run once on a store in memory and once on one in a temporary directory,
 * so both must behave alike. The tests on disk open a store, write, close it and open the path
 * again, because only a second opening shows what the file kept. Second SQLite connections hold
 * locks or do damage, forked children are killed in mid-write, and a counting VFS shows when a
 * write waited for the disk. Stores must be closed before their TempDir goes, which the order of
 * declaration takes care of.
 */
#include "platform/PrefStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "platform/SqlitePrefStore.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

// Owns one fresh directory and deletes it with its contents at the end of the scope. Copying is
// off because two owners would delete the same directory. Declare it before the stores that live
// in it, so they close their files first.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    std::random_device random;
    for (;;) {
      // The process id separates test programs running side by side, the counter separates
      // directories within one of them, and the random number avoids leftovers of an earlier
      // process with the same id.
      path_ = fs::temp_directory_path() /
              ("outposts-prefs-" + std::to_string(getpid()) + "-" + std::to_string(++counter) +
               "-" + std::to_string(random()));
      // A false result means the directory already exists, and the loop tries another name. Other
      // failures throw, so the loop can't spin on an unwritable place.
      if (fs::create_directory(path_)) break;
    }
  }
  ~TempDir() {
    // The overload with an error code doesn't throw for file system errors, which matters in a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Builds a path without creating anything, so a test can start from a file that doesn't exist
  // yet.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// A missing file reads as an empty string, the same as an empty file, so callers that care about
// the difference ask fs::exists.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces the whole content, or creates the file, even for empty bytes. The stream is closed on
// return, so a store opened next sees the full content.
void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes that no SQLite version could take for a database, with a NUL and high bytes in.
std::string garbage(char seed) {
  std::string bytes;
  // Another seed shifts the bytes, which lets a test tell two garbage files apart by content.
  for (int i = 0; i < 8192; ++i) bytes += static_cast<char>(seed + i * 37);
  // Overwrites the place of SQLite's 16-byte header string. The length is given because the
  // literal holds a NUL: 11 letters and spaces, the NUL and 4 more bytes make 16.
  bytes.replace(0, 16, std::string("not a store\0\xff\xfe\x01\x02", 16));
  return bytes;
}

// Runs SQL on the file through a connection of its own, as another program would.
void execSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a missing file, which the damage cases rely on to make a foreign database
  // from nothing. The assertion leaves this helper alone, not the test that called it.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(code, SQLITE_OK) << (error != nullptr ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Returns "ok" for a sound database, else the first finding or SQLite's error text, so a failed
// comparison shows the reason. Opening read-only keeps a missing file from being created and then
// passing as sound.
std::string quickCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "could not open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
      // The text belongs to the statement, so it is copied into the string before sqlite3_finalize
      // frees it.
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    } else {
      verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
  }
  // SQLite normally hands out a handle even when opening fails, so it is closed on both paths, and
  // after the statement has been finalized.
  sqlite3_close(db);
  return verdict;
}

// Compares file contents without dumping kilobytes of binary into a failure message.
testing::AssertionResult holdsBytes(const std::string& path, const std::string& expected) {
  const std::string actual = readBytes(path);
  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << path << " holds " << actual.size()
                                     << " bytes, not the expected " << expected.size();
}

// Comparing bits tells -0.0 from 0.0 and lets a NaN equal itself, neither of which == on floats
// does.
uint32_t bits(float value) { return std::bit_cast<uint32_t>(value); }

// For openings that must go smoothly: a non-empty message fails the test even if a store came
// back. The checks here don't stop the caller, so a test that goes on to use the pointer asserts
// it isn't null.
std::unique_ptr<PrefStore> openStore(const std::string& path) {
  PrefStoreOpenResult opened = openSqlitePrefStore(path);
  EXPECT_EQ(opened.message, "");
  EXPECT_NE(opened.store, nullptr);
  // A member of a local is not moved on return by itself, and a unique_ptr can't be copied, so the
  // move is spelled out.
  return std::move(opened.store);
}

// --- Rules every store follows, in memory or on disk ---

class PrefStoreRules : public testing::TestWithParam<std::string> {
 protected:
  // GoogleTest builds a new fixture for each test, so every rule starts with an empty store. A
  // parameter other than "memory" takes the SQLite branch.
  void SetUp() override {
    if (GetParam() == "memory") {
      store_ = makeMemoryPrefStore();
    } else {
      store_ = openStore(dir_.file("prefs.sqlite"));
    }
    // A fatal failure in SetUp skips the test body, which is why the bodies dereference store_
    // without a check.
    ASSERT_NE(store_, nullptr);
  }

  // Declared before store_ and so destroyed after it: the database is closed by the time its
  // directory is removed.
  TempDir dir_;
  std::unique_ptr<PrefStore> store_;
};

// The getters return 0, 0.0 and an empty text for an absent key, the same as for those values when
// stored. Only hasKey and list tell the two apart.
TEST_P(PrefStoreRules, AbsentKeyReadsAsMissingValues) {
  PrefStore& store = *store_;
  EXPECT_FALSE(store.hasKey("gold"));
  EXPECT_EQ(store.getInt("gold"), 0);
  EXPECT_EQ(bits(store.getFloat("gold")), bits(0.0f));
  EXPECT_EQ(store.getString("gold"), "");
  EXPECT_TRUE(store.list().empty());
}

TEST_P(PrefStoreRules, ValueIsReadOnlyWithTheTypeItWasStoredWith) {
  struct Case {
    const char* name;
    std::function<void(PrefStore&, const std::string&)> set;
    int32_t asInt;
    float asFloat;
    std::string asString;
  };
  // No getter converts: the string "42" reads as the integer 0, and the whole number 7.0f is still
  // a float and not the integer 7. The zero and empty cases check that a default value still
  // counts as present.
  const Case cases[] = {
      {"int", [](PrefStore& s, const std::string& k) { s.setInt(k, 42); }, 42, 0.0f, ""},
      {"zero int", [](PrefStore& s, const std::string& k) { s.setInt(k, 0); }, 0, 0.0f, ""},
      {"float", [](PrefStore& s, const std::string& k) { s.setFloat(k, 2.5f); }, 0, 2.5f, ""},
      {"integral float", [](PrefStore& s, const std::string& k) { s.setFloat(k, 7.0f); }, 0,
       7.0f, ""},
      {"string", [](PrefStore& s, const std::string& k) { s.setString(k, "42"); }, 0, 0.0f,
       "42"},
      {"empty string", [](PrefStore& s, const std::string& k) { s.setString(k, ""); }, 0, 0.0f,
       ""},
  };
  PrefStore& store = *store_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.clear();
    c.set(store, "Gold");
    EXPECT_TRUE(store.hasKey("Gold"));
    EXPECT_EQ(store.getInt("Gold"), c.asInt);
    EXPECT_EQ(bits(store.getFloat("Gold")), bits(c.asFloat));
    EXPECT_EQ(store.getString("Gold"), c.asString);
    // Keys are case-sensitive: the other spelling stays absent.
    EXPECT_FALSE(store.hasKey("gold"));
    EXPECT_EQ(store.list().size(), 1u);
  }
}

TEST_P(PrefStoreRules, WritingAnotherTypeReplacesTheValue) {
  // The setters and the types below share one index, so their order must stay the same; the
  // expected values also depend on it, with 0 for int, 1 for float and 2 for string.
  const std::function<void(PrefStore&)> setters[] = {
      [](PrefStore& s) { s.setInt("level", 5); },
      [](PrefStore& s) { s.setFloat("level", 0.5f); },
      [](PrefStore& s) { s.setString("level", "five"); },
  };
  const PrefType types[] = {PrefType::Int, PrefType::Float, PrefType::String};
  PrefStore& store = *store_;
  // Runs all nine pairs, including a type over itself. Only the second write may remain, so a
  // store that kept a value per type would show two entries or an old value.
  for (int first = 0; first < 3; ++first) {
    for (int second = 0; second < 3; ++second) {
      SCOPED_TRACE(std::string(prefTypeName(types[first])) + " then " +
                   prefTypeName(types[second]));
      store.clear();
      setters[first](store);
      setters[second](store);
      const std::vector<PrefEntry> entries = store.list();
      ASSERT_EQ(entries.size(), 1u);
      EXPECT_EQ(entries[0].type, types[second]);
      EXPECT_EQ(store.getInt("level"), second == 0 ? 5 : 0);
      EXPECT_EQ(bits(store.getFloat("level")), bits(second == 1 ? 0.5f : 0.0f));
      EXPECT_EQ(store.getString("level"), second == 2 ? "five" : "");
    }
  }
}

// Four writes leave three keys. A store that ignored case would end with one key holding 4.
TEST_P(PrefStoreRules, LatestWriteWinsAndKeysDifferingInCaseAreSeparate) {
  PrefStore& store = *store_;
  store.setInt("gold", 1);
  store.setInt("Gold", 2);
  store.setInt("GOLD", 3);
  store.setInt("gold", 4);
  EXPECT_EQ(store.getInt("gold"), 4);
  EXPECT_EQ(store.getInt("Gold"), 2);
  EXPECT_EQ(store.getInt("GOLD"), 3);
}

TEST_P(PrefStoreRules, ListIsSortedByKeyWithTypesAndValueTexts) {
  PrefStore& store = *store_;
  // Written in an order unlike the sorted one, so neither insertion order nor its reverse passes
  // by luck.
  store.setString("name", "Sir Percival");
  store.setFloat("volume", 0.1f);
  store.setInt("gold", -7);
  store.setFloat("Zoom", 1e-45f);
  store.setInt("a", 2147483647);
  const std::vector<PrefEntry> entries = store.list();
  const std::vector<std::tuple<std::string, PrefType, std::string>> expected = {
      {"Zoom", PrefType::Float, "1e-45"},  // upper case sorts before lower case
      {"a", PrefType::Int, "2147483647"},
      {"gold", PrefType::Int, "-7"},
      {"name", PrefType::String, "Sir Percival"},
      {"volume", PrefType::Float, "0.1"},
  };
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    // Compares key, type and value text in one go; tie refers to the entry's fields without
    // copying them.
    EXPECT_EQ(std::tie(entries[i].key, entries[i].type, entries[i].value), expected[i])
        << "entry " << i;
  }
}

TEST_P(PrefStoreRules, ClearRemovesEveryKeyAndTheStoreStaysUsable) {
  PrefStore& store = *store_;
  store.setInt("gold", 10);
  store.setFloat("volume", 0.5f);
  store.setString("name", "Ann");
  store.clear();
  EXPECT_TRUE(store.list().empty());
  EXPECT_FALSE(store.hasKey("gold"));
  EXPECT_EQ(store.getString("name"), "");
  store.setInt("gold", 11);
  EXPECT_EQ(store.getInt("gold"), 11);
  EXPECT_EQ(store.list().size(), 1u);
}

// The keys as one battle's save leaves them, with the types they are stored with.
void writeCareerSave(PrefStore& store) {
  // Reads before it writes, so the result depends on the store: 100 becomes 420, while an absent
  // key counts as 0 and becomes 320.
  store.setInt("userMoney", store.getInt("userMoney") + 320);
  store.setInt("userExperience", 650);
  store.setFloat("totalGameplayTime", 45.0f);
  store.setString("currentRank", "Soldier [lvl 0]");
  store.setInt("rankIndex", 0);
}

TEST_P(PrefStoreRules, BatchWritesAreSeenAtOnceAndKeptByCommit) {
  PrefStore& store = *store_;
  store.setInt("userMoney", 100);
  {
    // The inner scope ends the batch after its commit; the reads that follow show that the
    // destructor doesn't undo what was committed.
    PrefBatch save(store);
    writeCareerSave(store);
    // Inside the batch every read sees its writes, a read-modify-write included.
    EXPECT_EQ(store.getInt("userMoney"), 420);
    EXPECT_EQ(store.getString("currentRank"), "Soldier [lvl 0]");
    EXPECT_TRUE(store.hasKey("rankIndex"));
    // Five keys and not six, as userMoney was there before the batch and is replaced.
    EXPECT_EQ(store.list().size(), 5u);
    EXPECT_TRUE(save.commit());
  }
  EXPECT_EQ(store.getInt("userMoney"), 420);
  EXPECT_EQ(bits(store.getFloat("totalGameplayTime")), bits(45.0f));
  EXPECT_EQ(store.list().size(), 5u);

  // The store goes on as before, with writes alone and with another batch.
  store.setInt("soundEnabled", 1);
  {
    PrefBatch again(store);
    store.setInt("userMoney", 1);
    EXPECT_TRUE(again.commit());
  }
  EXPECT_EQ(store.getInt("userMoney"), 1);
  EXPECT_EQ(store.getInt("soundEnabled"), 1);
}

TEST_P(PrefStoreRules, AbandonedBatchLeavesEveryKeyAsItWas) {
  // Both ways end in the batch's destructor without a commit, one through stack unwinding and one
  // at the end of the scope.
  const std::pair<const char*, std::function<void(PrefStore&)>> ways[] = {
      {"an exception thrown through it",
       [](PrefStore& store) {
         try {
           // The batch lives inside the try block, so it is destroyed, and its writes dropped,
           // before the handler is entered.
           PrefBatch save(store);
           writeCareerSave(store);
           // Changes the type of a key that existed before, so undoing the batch must bring back
           // the type as well as the number.
           store.setString("userMoney", "not a number any more");
           throw std::runtime_error("the save stopped halfway");
         } catch (const std::runtime_error&) {
         }
       }},
      {"ended without commit",
       [](PrefStore& store) {
         PrefBatch save(store);
         writeCareerSave(store);
       }},
  };
  for (const auto& [name, abandon] : ways) {
    SCOPED_TRACE(name);
    PrefStore& store = *store_;
    // The second way runs on the same store, which still holds what the first round committed.
    store.clear();
    store.setInt("userMoney", 100);
    store.setString("currentRank", "Private [lvl 1]");
    const std::vector<PrefEntry> before = store.list();

    abandon(store);
    const std::vector<PrefEntry> after = store.list();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(std::tie(after[i].key, after[i].type, after[i].value),
                std::tie(before[i].key, before[i].type, before[i].value));
    }
    EXPECT_EQ(store.getInt("userMoney"), 100);
    EXPECT_FALSE(store.hasKey("totalGameplayTime"));

    // Nothing of the abandoned batch lingers into the next one.
    PrefBatch next(store);
    store.setInt("rankIndex", 2);
    EXPECT_TRUE(next.commit());
    // Two keys from before plus rankIndex make three. If abandoned writes were still pending, this
    // commit would carry them along and the count would be higher.
    EXPECT_EQ(store.list().size(), before.size() + 1);
    EXPECT_FALSE(store.hasKey("userExperience"));
  }
}

// The parameter serves as the test name's suffix too, so it must stay unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, PrefStoreRules, testing::Values("memory", "sqlite"),
                         [](const auto& param) { return param.param; });

// --- Free functions ---

TEST(PrefStoreText, TypeNames) {
  EXPECT_STREQ(prefTypeName(PrefType::Int), "int");
  EXPECT_STREQ(prefTypeName(PrefType::Float), "float");
  EXPECT_STREQ(prefTypeName(PrefType::String), "string");
}

TEST(PrefStoreText, FloatTextIsShortestAndReadsBackExactly) {
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.1"}, {3.0f, "3"}, {-0.0f, "-0"}, {1e-45f, "1e-45"}, {0.75f, "0.75"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::infinity(), "inf"},
  };
  // The text drops what isn't needed, so 3.0f becomes "3" and looks like an integer; a reader
  // needs the entry's type to tell them apart. The sign of -0.0f is kept.
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(prefFloatText(value), text);
    const std::string written = prefFloatText(value);
    // A failed parse leaves this at +0.0, which is none of the cases, so it shows up as a mismatch
    // in bits.
    float back = 0.0f;
    std::from_chars(written.data(), written.data() + written.size(), back);
    EXPECT_EQ(bits(back), bits(value)) << written;
  }
}

// Restores the variables it touches when it goes, so tests don't leak environment.
class EnvGuard {
 public:
  explicit EnvGuard(std::vector<std::string> names) : names_(std::move(names)) {
    for (const std::string& name : names_) {
      const char* value = std::getenv(name.c_str());
      // Copies the text, because a later setenv may invalidate the pointer from getenv. An unset
      // variable is kept as nullopt, apart from one set to an empty text, so that it can be unset
      // again.
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~EnvGuard() {
    // Names and saved values pair up by index, in the order in which the constructor read them.
    for (size_t i = 0; i < names_.size(); ++i) set(names_[i], saved_[i]);
  }
  static void set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::string> names_;
  std::vector<std::optional<std::string>> saved_;
};

TEST(DefaultPrefStorePath, FollowsTheDataDirectoryRules) {
  struct Case {
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    std::string expected;
  };
  // An absolute XDG_DATA_HOME wins, with or without a slash at its end. When it is empty, relative
  // or unset, HOME leads to .local/share, and without a usable HOME the file goes into the current
  // directory.
  const Case cases[] = {
      {"/data/xdg", "/home/ann", "/data/xdg/outposts/prefs.sqlite"},
      {"/data/xdg/", std::nullopt, "/data/xdg/outposts/prefs.sqlite"},
      {"", "/home/ann", "/home/ann/.local/share/outposts/prefs.sqlite"},
      {std::nullopt, "/home/ann", "/home/ann/.local/share/outposts/prefs.sqlite"},
      {"relative/xdg", "/home/ann", "/home/ann/.local/share/outposts/prefs.sqlite"},
      {std::nullopt, std::nullopt, "./outposts-prefs.sqlite"},
      {"", "", "./outposts-prefs.sqlite"},
  };
  // Must exist before the loop changes the variables, or it would save the changed values.
  EnvGuard guard({"XDG_DATA_HOME", "HOME"});
  for (const Case& c : cases) {
    SCOPED_TRACE("XDG_DATA_HOME=" + c.dataHome.value_or("(unset)") +
                 " HOME=" + c.home.value_or("(unset)"));
    EnvGuard::set("XDG_DATA_HOME", c.dataHome);
    EnvGuard::set("HOME", c.home);
    EXPECT_EQ(defaultPrefStorePath(), c.expected);
  }
}

// --- The SQLite store on disk ---

TEST(SqlitePrefStore, ValuesSurviveClosingAndReopeningBitForBit) {
  // The ends of the 32-bit range, and values around zero where a sign could get lost.
  const int32_t ints[] = {std::numeric_limits<int32_t>::min(), -1, 0, 1,
                          std::numeric_limits<int32_t>::max()};
  const float floats[] = {
      0.0f,
      -0.0f,
      0.1f,
      -3.75f,
      1e-45f,  // the smallest denormal
      -std::numeric_limits<float>::min(),
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      std::bit_cast<float>(uint32_t{0x7fc00001}),  // a NaN with a payload
      std::bit_cast<float>(uint32_t{0xffa00000}),  // a negative signalling NaN
  };
  // These fail if a value is pasted into SQL instead of bound, cut at a NUL or changed in its line
  // ends. The explicit length 10 keeps the text after the NUL; the last string is far larger than
  // a database page.
  const std::string strings[] = {
      "",
      "it's \"quoted\"'); DROP TABLE prefs; --",
      "Ünïcødé 城堡 🏰",
      "line one\nline two\r\n\ttabbed",
      std::string("nul\0inside", 10),
      std::string(100000, 'x'),
  };
  const std::string keys[] = {"plain", "with space", "quote'\"key", "ключ", "new\nline"};

  TempDir dir;
  const std::string path = dir.file("prefs.sqlite");
  std::vector<PrefEntry> before;
  {
    auto store = openStore(path);
    ASSERT_NE(store, nullptr);
    for (size_t i = 0; i < std::size(ints); ++i) store->setInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) {
      store->setFloat("float" + std::to_string(i), floats[i]);
    }
    for (size_t i = 0; i < std::size(strings); ++i) {
      store->setString("string" + std::to_string(i), strings[i]);
    }
    // Odd characters must work in keys as well, and the value repeats the key so that mixed-up
    // entries show.
    for (const std::string& key : keys) store->setString(key, "value of " + key);
    // Taken while the first store is open and compared after reopening, so the types and value
    // texts must survive too, not only what the getters return.
    before = store->list();
  }

  auto store = openStore(path);
  ASSERT_NE(store, nullptr);
  for (size_t i = 0; i < std::size(ints); ++i) {
    EXPECT_EQ(store->getInt("int" + std::to_string(i)), ints[i]);
  }
  for (size_t i = 0; i < std::size(floats); ++i) {
    EXPECT_EQ(bits(store->getFloat("float" + std::to_string(i))), bits(floats[i]))
        << "float" << i;
  }
  for (size_t i = 0; i < std::size(strings); ++i) {
    EXPECT_EQ(store->getString("string" + std::to_string(i)), strings[i]) << "string" << i;
  }
  for (const std::string& key : keys) {
    EXPECT_TRUE(store->hasKey(key)) << key;
    EXPECT_EQ(store->getString(key), "value of " + key);
  }
  const std::vector<PrefEntry> after = store->list();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(std::tie(after[i].key, after[i].type, after[i].value),
              std::tie(before[i].key, before[i].type, before[i].value));
  }
}

TEST(SqlitePrefStore, CreatesMissingDirectoriesAndTakesAnEmptyFileAsAFreshStore) {
  TempDir dir;
  const std::string nested = dir.file("a/b/c/prefs.sqlite");
  const std::string empty = dir.file("empty.sqlite");
  // Makes a file of zero bytes: it exists, but must count as new and not as damaged.
  writeBytes(empty, "");
  for (const std::string& path : {nested, empty}) {
    SCOPED_TRACE(path);
    {
      auto store = openStore(path);
      ASSERT_NE(store, nullptr);
      EXPECT_TRUE(store->list().empty());
      store->setInt("gold", 3);
    }
    // openStore has already required an empty message; this also rules out that a file was moved
    // aside silently.
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));
    EXPECT_EQ(openStore(path)->getInt("gold"), 3);
  }
}

TEST(SqlitePrefStore, DamagedFileIsMovedAsideAndAFreshStoreStarted) {
  struct Case {
    const char* name;
    // Runs on a path where nothing exists yet, so it has to create the file it damages.
    std::function<void(const std::string& path)> damage;
  };
  const Case cases[] = {
      {"garbage bytes", [](const std::string& path) { writeBytes(path, garbage('a')); }},
      {"garbage with a log beside it",
       [](const std::string& path) {
         // The log must move together with its file. Left behind, it would lie beside the fresh
         // store under the name SQLite uses for that store's own log.
         writeBytes(path, garbage('b'));
         writeBytes(path + "-wal", garbage('c'));
       }},
      {"another program's prefs table",
       [](const std::string& path) { execSql(path, "CREATE TABLE prefs(name TEXT, v BLOB)"); }},
      {"prefs table without a unique key",
       [](const std::string& path) {
         // The two rows for "gold" are possible only because the column has no unique constraint,
         // which a store with one value per key depends on.
         execSql(path, "CREATE TABLE prefs(key TEXT, type INTEGER, value);"
                       "INSERT INTO prefs VALUES('gold', 0, 1), ('gold', 0, 2)");
       }},
      {"pages overwritten",
       [](const std::string& path) {
         {
           // Some 100,000 bytes of values fill far more than three pages. The inner scope closes
           // the store before its file is read and edited.
           auto store = openStore(path);
           for (int i = 0; i < 500; ++i) {
             store->setString("key" + std::to_string(i), std::string(200, 'v'));
           }
         }
         std::string bytes = readBytes(path);
         // Makes sure the table's pages have reached the main file, or there would be nothing to
         // spoil. It also keeps the size minus 4096 above the 8192 bytes of garbage, so the
         // damaged file ends up 4096 + 8192 = 12288 bytes long.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Page 1 (header and schema) stays; the table's pages become noise.
         bytes.replace(4096, bytes.size() - 4096, garbage('d').substr(0, bytes.size() - 4096));
         writeBytes(path, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    c.damage(path);
    // Read before opening, since opening moves the file away; the moved copy must match these
    // bytes exactly.
    const std::string damagedBytes = readBytes(path);
    const bool hadLog = fs::exists(path + "-wal");
    const std::string logBytes = hadLog ? readBytes(path + "-wal") : "";

    // Calls the opening function directly, because openStore would fail the test on the message
    // that is expected here.
    PrefStoreOpenResult opened = openSqlitePrefStore(path);
    ASSERT_NE(opened.store, nullptr) << opened.message;
    const std::string movedTo = path + ".damaged-1";
    EXPECT_NE(opened.message.find("preference store " + path + " could not be read ("),
              std::string::npos)
        << opened.message;
    EXPECT_NE(opened.message.find("; moved it to " + movedTo + " and started a fresh store"),
              std::string::npos)
        << opened.message;
    // The message must stay on one line, even where it quotes a reason.
    EXPECT_EQ(opened.message.find('\n'), std::string::npos) << opened.message;
    EXPECT_TRUE(holdsBytes(movedTo, damagedBytes));
    if (hadLog) {
      EXPECT_TRUE(holdsBytes(movedTo + "-wal", logBytes));
    }

    EXPECT_TRUE(opened.store->list().empty());
    opened.store->setString("name", "fresh");
    // Closes the fresh store so that the next opening reads from the file, and so that quickCheck
    // looks at a file at rest.
    opened.store.reset();
    EXPECT_EQ(openStore(path)->getString("name"), "fresh");
    EXPECT_EQ(quickCheck(path), "ok");
  }
}

TEST(SqlitePrefStore, SecondDamagedFileGoesToTheNextFreeName) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite");
  writeBytes(path, garbage('x'));
  // The result is a temporary, so the fresh store is closed at the end of this statement and the
  // file can be spoiled again below.
  EXPECT_NE(openSqlitePrefStore(path).message.find(path + ".damaged-1"), std::string::npos);

  writeBytes(path, garbage('y'));
  PrefStoreOpenResult second = openSqlitePrefStore(path);
  ASSERT_NE(second.store, nullptr);
  // The space after the number keeps a name such as .damaged-20 from matching.
  EXPECT_NE(second.message.find("moved it to " + path + ".damaged-2 "), std::string::npos)
      << second.message;
  // The earlier file must still be there: a second rescue that reused the name would destroy the
  // first.
  EXPECT_TRUE(holdsBytes(path + ".damaged-1", garbage('x')));
  EXPECT_TRUE(holdsBytes(path + ".damaged-2", garbage('y')));
}

TEST(SqlitePrefStore, PathThatCannotHoldAStoreGivesAStoreInMemoryAndMovesNothing) {
  TempDir dir;
  writeBytes(dir.file("plain-file"), "I am not a directory");
  fs::create_directory(dir.file("a-directory"));
  // Both cases run on in memory but report a different access: a folder that can't be made means
  // there was nothing to read, while a directory in the file's place is reported as unread.
  const struct {
    std::string path;
    PrefStoreAccess access;
    const char* reason;
  } cases[] = {
      // No folder, so no file: nothing was lost, there is simply nothing to read.
      {dir.file("plain-file/prefs.sqlite"), PrefStoreAccess::CopyInMemory, "the save folder cannot be made"},
      {dir.file("a-directory"), PrefStoreAccess::Unread, "the save file cannot be written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    PrefStoreOpenResult opened = openSqlitePrefStore(c.path);
    ASSERT_NE(opened.store, nullptr);
    EXPECT_EQ(opened.access, c.access);
    // The store itself carries the reason, so code that holds only the store can still tell that
    // nothing is saved.
    EXPECT_EQ(opened.store->notSavedReason(), c.reason);
    EXPECT_NE(opened.message.find(c.path), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find("; progress will not be saved this run"), std::string::npos) << opened.message;
    EXPECT_EQ(opened.message.find('\n'), std::string::npos) << opened.message;
    EXPECT_TRUE(opened.store->list().empty());
    opened.store->setInt("gold", 9);  // the run goes on in memory
    EXPECT_EQ(opened.store->getInt("gold"), 9);
    EXPECT_FALSE(fs::exists(c.path + ".damaged-1"));
  }
  // Neither obstacle may be changed, moved or written into by the attempt to open.
  EXPECT_EQ(readBytes(dir.file("plain-file")), "I am not a directory");
  EXPECT_TRUE(fs::is_empty(dir.file("a-directory")));
}

// Two copies of the game started at the same moment both find no file and both set it up;
// SQLite refuses one of them the switch to WAL at once, which opening must wait out.
TEST(SqlitePrefStore, TwoGamesOpeningANewStoreAtOnceBothSave) {
  TempDir dir;
  // Whether the two openings collide is a matter of timing, so one round proves little; each round
  // uses a new path, as only a missing file leads to the race.
  constexpr int kRounds = 60;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string path = dir.file("prefs-" + std::to_string(round) + ".sqlite");
    PrefStoreOpenResult opened[2];
    std::latch together(2);
    auto open = [&](int game) {
      // Holds each thread until the other has arrived, so both openings start as close together as
      // possible.
      together.arrive_and_wait();
      opened[game] = openSqlitePrefStore(path);
      // Each thread writes its own slot of the array and its own key. The main thread reads the
      // slots after both joins, so no lock is needed.
      opened[game].store->setInt("game" + std::to_string(game), game + 1);
    };
    std::thread first(open, 0);
    std::thread second(open, 1);
    first.join();
    second.join();
    for (int game = 0; game < 2; ++game) {
      EXPECT_EQ(opened[game].access, PrefStoreAccess::Saving) << "game " << game;
      EXPECT_EQ(opened[game].message, "") << "game " << game;
      // Both connections are closed before the file is opened once more, so the values below come
      // from the file and not from either store.
      opened[game].store.reset();
    }
    auto store = openStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("game0"), 1);
    EXPECT_EQ(store->getInt("game1"), 2);
  }
}

TEST(SqlitePrefStore, TwoStoresOnOneFileSeeEachOthersWrites) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite");
  auto first = openStore(path);
  auto second = openStore(path);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->setInt("gold", 5);
  EXPECT_EQ(second->getInt("gold"), 5);
  // Changes the type through the other connection. The first store must then return the new text
  // and 0 as the integer, so it can't answer from a copy of its own earlier write.
  second->setString("gold", "stolen");
  EXPECT_EQ(first->getString("gold"), "stolen");
  EXPECT_EQ(first->getInt("gold"), 0);
}

TEST(SqlitePrefStore, WritesTheFileRefusesStayVisibleAreReportedOnceAndSavedLater) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite");
  PrefStoreOpenResult opened = openSqlitePrefStore(path);
  ASSERT_NE(opened.store, nullptr);
  auto& store = static_cast<SqlitePrefStore&>(*opened.store);
  store.setInt("old", 1);

  // Another program holds the write lock for longer than the store will wait.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once without changing anything, so the store can still
  // read but its writes are refused.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  testing::internal::CaptureStderr();
  store.clear();
  store.setInt("gold", 5);
  store.setString("name", "Ann");
  store.checkpoint();  // the retry fails too while the lock is held
  const std::string warnings = testing::internal::GetCapturedStderr();

  // Four operations are refused, the clear, two sets and the checkpoint, yet one line of warning
  // is allowed.
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
  EXPECT_NE(warnings.find(path), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("locked"), std::string::npos) << warnings;  // SQLite's reason
  EXPECT_TRUE(store.hasUnsavedWrites());
  // The key is still in the file, as the clear was refused there. Reads must put the unsaved
  // changes on top, the clear included.
  EXPECT_FALSE(store.hasKey("old"));
  EXPECT_EQ(store.getInt("gold"), 5);
  EXPECT_EQ(store.getString("name"), "Ann");
  ASSERT_EQ(store.list().size(), 2u);
  EXPECT_EQ(store.list()[0].key, "gold");

  // Ends the transaction and so frees the lock; the checkpoint that follows can then write what
  // was held back, in the order that keeps the clear before the new values.
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  store.checkpoint();
  // Checked before the store is closed, so that closing can't be what saved the writes.
  EXPECT_FALSE(store.hasUnsavedWrites());
  opened.store.reset();

  auto reopened = openStore(path);
  EXPECT_FALSE(reopened->hasKey("old"));
  EXPECT_EQ(reopened->getInt("gold"), 5);
  EXPECT_EQ(reopened->getString("name"), "Ann");
}

TEST(SqlitePrefStore, WritesNeverFoldTheLogOnlyCheckpointDoes) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite");
  auto store = openStore(path);
  ASSERT_NE(store, nullptr);
  const auto mainFileSize = fs::file_size(path);
  // Well past SQLite's default of folding the log every 1000 pages.
  for (int i = 0; i < 1500; ++i) store->setString("key" + std::to_string(i), std::string(64, 'v'));
  // The main file must not have grown: the 1500 writes are still in the log alone.
  EXPECT_EQ(fs::file_size(path), mainFileSize);
  // Each write commits by itself and adds at least one page to the log, so 1500 writes pass 1000
  // pages of 4096 bytes.
  EXPECT_GT(fs::file_size(path + "-wal"), 1000u * 4096u);

  store->checkpoint();
  // The values alone take 1500 * 64 = 96,000 bytes, so the main file must grow by more than that
  // once the log is folded in.
  EXPECT_GT(fs::file_size(path), mainFileSize + 1500u * 64u);
  EXPECT_EQ(store->getString("key1499"), std::string(64, 'v'));
}

// The child writes keys and reports each returned write; whatever it reported must be in
// the file after it is killed without warning, and the file must still be sound.
TEST(SqlitePrefStore, EveryReturnedWriteSurvivesTheProcessBeingKilled) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite");
  auto key = [](int round, int32_t i) {
    return "round" + std::to_string(round) + "-k" + std::to_string(i);
  };
  // Type and value follow from i alone, so the parent can work out what the child wrote: 3 gives
  // the integer 22, 4 the float 1.0 and 5 the text "value 5".
  auto write = [](PrefStore& store, const std::string& k, int32_t i) {
    switch (i % 3) {
      case 0: store.setInt(k, i * 7 + 1); break;
      case 1: store.setFloat(k, static_cast<float>(i) * 0.25f); break;
      default: store.setString(k, "value " + std::to_string(i)); break;
    }
  };
  // Several kills of the same file: the log a killed run leaves must be taken up again.
  const int32_t killAfter[] = {300, 900, 2000};
  std::vector<int32_t> lastReported;

  for (int round = 0; round < static_cast<int>(std::size(killAfter)); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit or by being killed and never returns from the test. Returning
    // would run the destructors, and its copy of TempDir would delete the directory the parent
    // still uses.
    if (child == 0) {
      close(fds[0]);
      PrefStoreOpenResult opened = openSqlitePrefStore(path);
      if (!opened.store || !opened.message.empty()) _exit(3);
      // Runs until the kill. The number is sent after the write has returned, so the file may hold
      // more than was reported, but must not hold less.
      for (int32_t i = 0;; ++i) {
        write(*opened.store, key(round, i), i);
        // The global write is spelled with :: because the lambda above has the same name. When the
        // pipe is full this call waits for the parent.
        if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
      }
    }
    // With this copy of the write end closed, the parent's read returns 0 when the child dies
    // instead of waiting for ever.
    close(fds[1]);
    int32_t last = -1;
    // A read may end in the middle of a number, so leftover bytes wait here for the next one.
    std::string pending;
    while (last < killAfter[round]) {
      pollfd readable{fds[0], POLLIN, 0};
      // Gives up after 20 seconds without a report, so a stuck child fails the test and doesn't
      // hang it.
      if (poll(&readable, 1, 20000) <= 0) break;
      char buffer[4096];
      const ssize_t got = read(fds[0], buffer, sizeof buffer);
      if (got <= 0) break;
      pending.append(buffer, static_cast<size_t>(got));
      while (pending.size() >= sizeof last) {
        // Numbers arrive in rising order, so the last one taken out is the highest. It may lie
        // beyond the goal, because the buffer is emptied first.
        std::memcpy(&last, pending.data(), sizeof last);
        pending.erase(0, sizeof last);
      }
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so its file locks are released before the parent opens the
    // database, and no dead process is left behind.
    waitpid(child, &status, 0);
    close(fds[0]);
    // A child that stopped by itself shows up here: exit code 3 means the store didn't open
    // cleanly, 4 that reporting failed.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, status " << status;
    ASSERT_GE(last, killAfter[round]);
    lastReported.push_back(last);

    EXPECT_EQ(quickCheck(path), "ok");
    auto store = openStore(path);
    ASSERT_NE(store, nullptr);
    // Goes through the earlier rounds again, since taking up the log of a killed run must not lose
    // what older runs had saved.
    for (int r = 0; r <= round; ++r) {
      for (int32_t i = 0; i <= lastReported[r]; ++i) {
        const std::string k = key(r, i);
        // The same write on a store in memory gives the expected answer for all the getters,
        // including the defaults for the types not stored.
        auto expected = makeMemoryPrefStore();
        write(*expected, k, i);
        ASSERT_TRUE(store->hasKey(k)) << k;
        ASSERT_EQ(store->getInt(k), expected->getInt(k)) << k;
        ASSERT_EQ(bits(store->getFloat(k)), bits(expected->getFloat(k))) << k;
        ASSERT_EQ(store->getString(k), expected->getString(k)) << k;
      }
    }
  }
}

// The child writes one key alone, then a career save as a batch, and tells the parent when
// it has reached the moment of the case; the parent kills it there without warning.
TEST(SqlitePrefStore, BatchIsAllOrNothingWhenTheProcessIsKilled) {
  const struct {
    const char* name;
    // Picks the moment of the kill and, through it, whether the batch's keys must all be there or
    // all be missing.
    bool commit;  // killed after commit() returned, else with the batch halfway written
  } cases[] = {{"killed halfway through the batch", false}, {"killed after commit", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      PrefStoreOpenResult opened = openSqlitePrefStore(path);
      if (!opened.message.empty()) _exit(3);
      PrefStore& store = *opened.store;
      // Written on its own before the batch begins, so it must survive in both cases.
      store.setInt("soundEnabled", 1);
      PrefBatch save(store);
      store.setInt("userMoney", 320);
      store.setInt("userExperience", 650);
      if (c.commit) {
        store.setFloat("totalGameplayTime", 45.0f);
        if (!save.commit()) _exit(4);
      }
      const char reached = 'k';
      if (::write(fds[1], &reached, 1) != 1) _exit(5);
      // Stays here with the batch object alive. Leaving the block would run its destructor and end
      // the batch in an orderly way, which is not the state the kill is meant to hit.
      for (;;) pause();
    }
    close(fds[1]);
    pollfd readable{fds[0], POLLIN, 0};
    char reached = 0;
    // If the child dies early, poll still wakes up but read returns 0, so this stays false. It is
    // asserted after the kill and the wait, so a failure leaves no child running.
    const bool told = poll(&readable, 1, 20000) == 1 && read(fds[0], &reached, 1) == 1;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(told) << "the child stopped before the moment of the case, status " << status;

    EXPECT_EQ(quickCheck(path), "ok");
    auto store = openStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("soundEnabled"), 1) << "the write before the batch stays";
    // Both keys were written before the signal in either case, so their absence shows that the
    // open batch was dropped and not merely unwritten.
    EXPECT_EQ(store->hasKey("userMoney"), c.commit);
    EXPECT_EQ(store->hasKey("userExperience"), c.commit);
    EXPECT_EQ(store->hasKey("totalGameplayTime"), c.commit);
    if (c.commit) {
      EXPECT_EQ(store->getInt("userMoney"), 320);
      EXPECT_EQ(bits(store->getFloat("totalGameplayTime")), bits(45.0f));
    }
  }
}

// A VFS that hands everything to the default one and counts the syncs of log files: a
// test's only way to see whether a write waited for the disk, which is what survives a
// power cut. Registered as the default for as long as it lives.
class LogSyncCounter {
 public:
  LogSyncCounter() {
    inner_ = sqlite3_vfs_find(nullptr);
    // Copying the struct brings along the default's private data pointer, so the copied functions
    // work when SQLite calls them with this VFS.
    counting_.vfs = *inner_;  // the other calls go straight to the default VFS
    counting_.vfs.zName = "outposts-log-sync-counter";
    // SQLite reserves this many bytes for a file handle, which must hold our File followed
    // directly by the default VFS's own.
    counting_.vfs.szOsFile = static_cast<int>(sizeof(File)) + inner_->szOsFile;
    counting_.vfs.xOpen = &LogSyncCounter::open;
    counting_.owner = this;
    // The 1 makes this the default VFS, so a store that opens its database without naming one goes
    // through it. Connections opened earlier keep the VFS they have.
    registered_ = sqlite3_vfs_register(&counting_.vfs, 1) == SQLITE_OK;
  }
  ~LogSyncCounter() {
    // Stores opened through this VFS must be closed by now, because they call into this object;
    // declare the counter before them.
    if (registered_) sqlite3_vfs_unregister(&counting_.vfs);
  }
  // SQLite keeps a pointer to counting_, and counting_ points back to this object, so a copy would
  // be tied to the wrong counter.
  LogSyncCounter(const LogSyncCounter&) = delete;
  LogSyncCounter& operator=(const LogSyncCounter&) = delete;

  bool registered() const { return registered_; }
  int logSyncs() const { return logSyncs_; }

 private:
  struct Vfs {
    sqlite3_vfs vfs;  // first, so that SQLite's pointer to it is one to this
    LogSyncCounter* owner;
  };
  // The default VFS's own file follows this one in the space SQLite gives (szOsFile); the
  // size of this one, a multiple of its pointer's, keeps that file aligned as SQLite's own.
  struct File {
    // First member, so the sqlite3_file pointer SQLite passes around is also a pointer to File.
    sqlite3_file base;
    LogSyncCounter* owner;
    bool isLog;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static_assert(sizeof(File) % alignof(sqlite3_int64) == 0);

  static File& self(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
  static sqlite3_file* real(sqlite3_file* f) { return self(f).real(); }

  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    LogSyncCounter* owner = reinterpret_cast<Vfs*>(vfs)->owner;
    File& file = self(f);
    // SQLite closes a file after a failed open if its methods are set. Null until the real file is
    // open keeps it from calling xClose on a file that isn't.
    file.base.pMethods = nullptr;
    // Hands over the default VFS and the inner file, not the outer ones, since the default's code
    // expects its own layout behind both pointers.
    const int code = owner->inner_->xOpen(owner->inner_, name, file.real(), flags, outFlags);
    if (code != SQLITE_OK) return code;
    file.owner = owner;
    // SQLite marks the write-ahead log with this flag when opening it, which spares us from
    // judging by the file's name.
    file.isLog = (flags & SQLITE_OPEN_WAL) != 0;
    file.base.pMethods = &kMethods;
    return SQLITE_OK;
  }
  static int sync(sqlite3_file* f, int flags) {
    // Counts the request and then passes it on, so the real sync still happens and its result goes
    // back to SQLite.
    if (self(f).isLog) ++self(f).owner->logSyncs_;
    return real(f)->pMethods->xSync(real(f), flags);
  }

  // The entries are matched by position, so they must keep the order of sqlite3_io_methods.
  // Version 3 tells SQLite that the shared memory calls, which WAL uses between connections, and
  // the fetch calls are present. Apart from sync, they forward to the inner file unchanged.
  static constexpr sqlite3_io_methods kMethods = {
      3,
      [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
      [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); },
      [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return real(f)->pMethods->xWrite(real(f), b, n, o);
      },
      [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
      &LogSyncCounter::sync,
      [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
      [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
      [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
      [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
      [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
      [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
      [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
      [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
      },
      [](sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
      },
      [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
      [](sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); },
      [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); },
      [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); },
  };

  sqlite3_vfs* inner_ = nullptr;
  Vfs counting_{};
  bool registered_ = false;
  int logSyncs_ = 0;
};

TEST(SqlitePrefStore, OnlyACommittedBatchWaitsForTheDisk) {
  // Comes first so that it is registered before the store opens and goes away after the store has
  // closed.
  LogSyncCounter counter;
  ASSERT_TRUE(counter.registered());
  TempDir dir;
  auto store = openStore(dir.file("prefs.sqlite"));
  ASSERT_NE(store, nullptr);
  // Opening may sync the log while setting up the file, so the checks compare with this count and
  // not with zero.
  const int afterOpening = counter.logSyncs();

  store->setInt("soundEnabled", 1);
  store->setFloat("totalGameplayTime", 10.0f);
  EXPECT_EQ(counter.logSyncs(), afterOpening) << "an ordinary write survives the process, not the power";

  {
    PrefBatch abandoned(*store);
    writeCareerSave(*store);
  }
  EXPECT_EQ(counter.logSyncs(), afterOpening) << "an abandoned batch writes nothing to wait for";

  PrefBatch save(*store);
  writeCareerSave(*store);
  EXPECT_EQ(counter.logSyncs(), afterOpening) << "the batch's writes wait for its commit";
  ASSERT_TRUE(save.commit());
  // Asks for more syncs, not for an exact number, which is up to SQLite.
  EXPECT_GT(counter.logSyncs(), afterOpening) << "the log was on the disk when commit() returned";

  const int afterCommit = counter.logSyncs();
  // The batch object is still alive here, so it is the commit and not the destructor that brings
  // back ordinary writes.
  store->setInt("soundEnabled", 0);
  EXPECT_EQ(counter.logSyncs(), afterCommit) << "writes after the batch are ordinary again";
}

TEST(SqlitePrefStore, BatchTheFileRefusesIsKeptAndLaterSavedWhole) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite");
  PrefStoreOpenResult opened = openSqlitePrefStore(path);
  ASSERT_NE(opened.store, nullptr);
  auto& store = static_cast<SqlitePrefStore&>(*opened.store);

  // Another program holds the write lock for longer than the store will wait.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  testing::internal::CaptureStderr();
  // Starts as true, so the check below passes only if commit() really returned false.
  bool committed = true;
  {
    // The scope closes after the refused commit. Unlike a batch that was never committed, this one
    // must keep its writes when it is destroyed.
    PrefBatch save(store);
    writeCareerSave(store);
    committed = save.commit();
  }
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(committed);
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
  EXPECT_NE(warnings.find("locked"), std::string::npos) << warnings;
  EXPECT_TRUE(store.hasUnsavedWrites());
  // The key was absent, so the save wrote 0 + 320. Reads must answer from the writes held back, as
  // the file has none of them.
  EXPECT_EQ(store.getInt("userMoney"), 320) << "the run still sees its results";
  EXPECT_EQ(store.list().size(), 5u);

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // Saves the held-back batch now that the lock is free; the reopened store must then show all
  // five keys.
  store.checkpoint();
  EXPECT_FALSE(store.hasUnsavedWrites());
  opened.store.reset();

  auto reopened = openStore(path);
  EXPECT_EQ(reopened->getInt("userMoney"), 320);
  EXPECT_EQ(reopened->getString("currentRank"), "Soldier [lvl 0]");
  EXPECT_EQ(reopened->list().size(), 5u);
}

}  // namespace
}  // namespace outposts
