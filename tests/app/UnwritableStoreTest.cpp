// A store the game cannot write does not stop the game: whether the file or its folder is
// read-only, another program holds the file locked, or the folder cannot be made, the game
// starts on a store in memory (seeded with the file's career when it can be read), says once
// why progress will not be saved, and keeps this run's progress in memory; `outposts prefs`
// still reads such a store and refuses to reset it.
//
// Each case plays in a child process; run as root, the child drops to the "nobody" user,
// since file permissions do not bind root.
#include <gtest/gtest.h>
#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include "app/HeadlessRunner.h"
#include "app/PrefsCommand.h"
#include "frontend/StoreNotice.h"
#include "platform/Game.h"
#include "platform/PrefStore.h"
#include "platform/UI.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
constexpr uid_t kNobody = 65534;
constexpr int kCannotDropPrivileges = 77;

std::optional<std::string> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void run(sqlite3* db, const char* sql) {
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
}

// Another program's connection, holding the file's lock until it is dropped.
using Holder = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

Holder holdExclusively(const std::string& path) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  run(db, "BEGIN EXCLUSIVE");
  return Holder(db, &sqlite3_close);
}

// A career as the game leaves it: WAL store, closed cleanly.
void writeCareer(const std::string& path) {
  PrefStoreOpenResult opened = openSqlitePrefStore(path);
  ASSERT_EQ(opened.access, PrefStoreAccess::Saving) << opened.message;
  opened.store->setInt("userExperience", 1234);
  opened.store->setString("currentRank", "Captain [lvl 3]");
}

// The same career in a file another program made in rollback-journal mode, whose exclusive
// lock keeps even readers out.
void writeCareerInRollbackMode(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  run(db,
      "PRAGMA journal_mode=DELETE;"
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
      "INSERT INTO prefs VALUES('userExperience', 0, 1234), ('currentRank', 2, 'Captain [lvl 3]')");
  sqlite3_close(db);
}

struct Case {
  const char* name;
  // Makes the case's files under `dir` (a folder anyone may write) and returns the store path.
  std::function<std::string(const fs::path& dir)> prepare;
  std::function<Holder(const std::string& path)> hold;  // another program's lock, if any
  const char* reason;
  bool seeded;  // the file's career is seen
  bool unread = false;  // nothing at all could be read from the file
};

// Plays from the splash into the main menu and on to the level selection on the store at
// `path`; every fault found, one a line ("" when none).
std::string playOn(const std::string& path, const Case& c) {
  std::ostringstream faults;
  auto check = [&faults](bool holds, const std::string& what) {
    if (!holds) faults << what << '\n';
  };
  std::ostringstream err;
  GameConfig config;
  config.prefs = openPrefsFor(path, err);
  Game game(std::move(config));
  registerScenes(game, shippedData());
  showStoreNotice(game);
  game.loadScene(0);
  for (int frame = 0; frame < 60 * 4; ++frame) game.tick(kFrame);

  const std::string said = err.str();
  check(std::count(said.begin(), said.end(), '\n') == 1, "not one line on stderr: " + said);
  check(said.find(path) != std::string::npos && said.find("progress will not be saved this run") != std::string::npos,
        "stderr does not say which file and that progress will not be saved: " + said);
  check(game.activeSceneName() == "menu", "the game did not reach the main menu: " + game.activeSceneName());
  const std::string line = std::string("Progress will not be saved: ") + c.reason;
  check(game.log().countOf(line) == 1, "the log does not say \"" + line + "\" once");
  const Object* notice = game.find("Store notice text");
  const UIText* text = notice ? notice->get<UIText>() : nullptr;
  check(text != nullptr, "no notice on screen");
  if (text) check(text->text.starts_with("Progress will not be saved\n"), "the notice says " + text->text);

  PrefStore& prefs = game.prefs();
  check(prefs.getInt("userExperience") == (c.seeded ? 1234 : 0),
        "userExperience reads " + std::to_string(prefs.getInt("userExperience")));
  check(prefs.getString("currentRank") == (c.seeded ? "Captain [lvl 3]" : ""),
        "currentRank reads \"" + prefs.getString("currentRank") + "\"");
  check(prefs.getInt("soundEnabled") == 1, "the main menu's write is not kept");
  prefs.setInt("userMoney", 77);
  game.loadScene("levelselect");
  for (int frame = 0; frame < 60; ++frame) game.tick(kFrame);
  check(game.activeSceneName() == "levelselect", "the level selection did not open");
  check(prefs.getInt("userMoney") == 77, "a write is lost at the next scene");
  check(game.log().countOf(line) == 1, "the log says it again at the next scene");

  // The command line still reads what can be read, and refuses to clear what it cannot
  // (for the cases without a lock, whose every opening waits the lock out).
  if (c.hold) return faults.str();
  std::ostringstream listed, listErr, getOut, getErr, resetOut, resetErr;
  const int listStatus = runPrefsCommand("list", "", path, listed, listErr);
  check(listStatus == (c.unread ? 1 : 0), "prefs list exits " + std::to_string(listStatus));
  check(listed.str() == (c.seeded ? "currentRank\tstring\tCaptain [lvl 3]\nuserExperience\tint\t1234\n" : ""),
        "prefs list prints " + listed.str());
  const int getStatus = runPrefsCommand("get", "userExperience", path, getOut, getErr);
  check(getStatus == (c.seeded ? 0 : 1) && getOut.str() == (c.seeded ? "1234\n" : ""),
        "prefs get exits " + std::to_string(getStatus) + " printing " + getOut.str());
  const int resetStatus = runPrefsCommand("reset", "", path, resetOut, resetErr);
  check(resetStatus == 1, "prefs reset exits " + std::to_string(resetStatus));
  if (!c.unread) {
    const std::string refusal = "cannot reset " + path + ": " + c.reason + "; nothing was cleared\n";
    check(resetErr.str().ends_with(refusal), "prefs reset says " + resetErr.str());
  }
  return faults.str();
}

// Plays the case in a child process (as nobody, when run as root); the child's faults, or
// nothing when the child could not drop its privileges.
struct Child {
  pid_t pid = -1;
  int report = -1;
};

Child startChild(const std::string& path, const Case& c) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid != 0) {
    close(fds[1]);
    return {pid, fds[0]};
  }
  close(fds[0]);
  if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
    _exit(kCannotDropPrivileges);
  const std::string faults = playOn(path, c);
  const char* at = faults.data();
  for (size_t left = faults.size(); left > 0;) {
    const ssize_t wrote = ::write(fds[1], at, left);
    if (wrote <= 0) break;
    at += wrote;
    left -= static_cast<size_t>(wrote);
  }
  _exit(0);
}

std::string finish(const Child& child, int& status) {
  std::string faults;
  char buffer[1024];
  for (ssize_t got; (got = read(child.report, buffer, sizeof buffer)) > 0;) faults.append(buffer, static_cast<size_t>(got));
  close(child.report);
  waitpid(child.pid, &status, 0);
  return faults;
}

std::string readOnlyFolder(const fs::path& dir, bool withCareer) {
  const fs::path folder = dir / "saves";
  fs::create_directory(folder);
  if (withCareer) {
    writeCareer((folder / "prefs.sqlite").string());
    chmod((folder / "prefs.sqlite").c_str(), 0666);
  }
  chmod(folder.c_str(), 0555);
  return (folder / "prefs.sqlite").string();
}

TEST(UnwritableStore, TheGameStartsSaysWhyOnceAndKeepsProgressInMemory) {
  const Case cases[] = {
      {"read-only file",
       [](const fs::path& dir) {
         const std::string path = (dir / "prefs.sqlite").string();
         writeCareer(path);
         chmod(path.c_str(), 0444);
         return path;
       },
       {}, "the save file is read-only", true},
      {"read-only folder", [](const fs::path& dir) { return readOnlyFolder(dir, true); }, {},
       "the save folder is read-only", true},
      {"new store in a read-only folder", [](const fs::path& dir) { return readOnlyFolder(dir, false); }, {},
       "the save folder is read-only", false},
      {"store locked by another connection holding an exclusive transaction",
       [](const fs::path& dir) {
         const std::string path = (dir / "prefs.sqlite").string();
         writeCareer(path);
         chmod(path.c_str(), 0666);
         return path;
       },
       holdExclusively, "another program is using the save file", true},
      {"store in rollback mode locked by another connection, readers kept out",
       [](const fs::path& dir) {
         const std::string path = (dir / "prefs.sqlite").string();
         writeCareerInRollbackMode(path);
         chmod(path.c_str(), 0666);
         return path;
       },
       holdExclusively, "another program is using the save file", false, true},
      {"new store another program is creating and holds locked",
       [](const fs::path& dir) {
         const std::string path = (dir / "prefs.sqlite").string();
         std::ofstream{path};
         chmod(path.c_str(), 0666);
         return path;
       },
       holdExclusively, "another program is using the save file", false},
      {"folder that cannot be made",
       [](const fs::path& dir) {
         std::ofstream{dir / "outposts"} << "a file where the folder should be";
         return (dir / "outposts" / "prefs.sqlite").string();
       },
       {}, "the save folder cannot be made", false},
      {"damaged file in a folder where it cannot be moved aside",
       [](const fs::path& dir) {
         const fs::path folder = dir / "saves";
         fs::create_directory(folder);
         std::ofstream{folder / "prefs.sqlite"} << std::string(4096, '\x7f');
         chmod(folder.c_str(), 0555);
         return (folder / "prefs.sqlite").string();
       },
       {}, "the save file is damaged", false, true},
  };

  std::random_device random;
  const fs::path root = fs::temp_directory_path() /
                        ("outposts-unwritable-" + std::to_string(getpid()) + "-" + std::to_string(random()));
  fs::create_directories(root);
  chmod(root.c_str(), 0755);

  struct Running {
    const Case* c = nullptr;
    std::string path;
    std::optional<std::string> before;  // the file's bytes, when there was one
    Holder holder{nullptr, &sqlite3_close};
    Child child;
  };
  std::vector<Running> running;
  int index = 0;
  for (const Case& c : cases) {
    const fs::path dir = root / std::to_string(index++);
    fs::create_directory(dir);
    chmod(dir.c_str(), 0777);
    Running r;
    r.c = &c;
    r.path = c.prepare(dir);
    r.before = readBytes(r.path);
    if (c.hold) r.holder = c.hold(r.path);
    running.push_back(std::move(r));
  }
  // The cases run side by side: those with a lock each wait it out for a second or two.
  for (Running& r : running) r.child = startChild(r.path, *r.c);

  bool skipped = false;
  for (Running& r : running) {
    SCOPED_TRACE(r.c->name);
    ASSERT_GT(r.child.pid, 0);
    int status = 0;
    const std::string faults = finish(r.child, status);
    r.holder.reset();
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropPrivileges) {
      skipped = true;
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game stopped, status " << status;
    EXPECT_EQ(faults, "");
    EXPECT_TRUE(readBytes(r.path) == r.before) << "the store file was changed or made";
    EXPECT_FALSE(fs::exists(r.path + ".damaged-1"));
  }
  for (const Running& r : running) chmod(fs::path(r.path).parent_path().c_str(), 0777);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  if (skipped) GTEST_SKIP() << "running as root, and the cases could not drop to another user";
}

}  // namespace
}  // namespace outposts
