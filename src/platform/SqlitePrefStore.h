// SqlitePrefStore: the PrefStore kept in one SQLite file, the player's progress on disk.
//
// Made by openSqlitePrefStore() and owned by whoever opened it (Game, or the prefs
// command); it holds the connection and its prepared statements until it is destroyed.
// Values it returns are copies, valid for as long as the caller keeps them.
//
// Every set* and clear() is its own committed statement. The file is in write-ahead-log
// mode with synchronous=NORMAL: when a write returns, it has reached the log through
// write(), so it survives the process being killed. Power loss is not covered (the log is
// not fsynced per write); that is the price of a write cheap enough to do inside a frame.
// A PrefBatch is one transaction committed with synchronous=FULL: the log is fsynced before
// commit() returns, so a battle's results survive a power cut as well, for the price of one
// fsync per battle. The log is folded into the main file only by checkpoint(), never during
// a write.
//
// A second copy of the game may use the same file at once. Opening waits out the other
// copy's setting up of a new file (up to kOpenWaitMs); a write that still finds the file
// locked after a short wait, or fails for any other reason, is kept in memory so this run
// still reads it back, is reported once on stderr, and is retried at checkpoint().
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace outposts {

class SqlitePrefStore final : public PrefStore {
 public:
  // How long opening waits, in all, for other programs to let go of the file, in
  // milliseconds: two games started at the same moment both set a new file up.
  static constexpr int kOpenWaitMs = 1500;

  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  int32_t getInt(const std::string& key) override;
  float getFloat(const std::string& key) override;
  std::string getString(const std::string& key) override;
  void setInt(const std::string& key, int32_t value) override;
  void setFloat(const std::string& key, float value) override;
  void setString(const std::string& key, const std::string& value) override;
  bool hasKey(const std::string& key) override;
  std::vector<PrefEntry> list() override;
  void clear() override;

  // Retries the writes the file refused, then folds the log into the main file without
  // waiting for (or blocking) anyone else using the file. Does nothing inside a batch.
  void checkpoint() override;

  const std::string& path() const { return path_; }

  // True while some writes live only in memory because the file refused them.
  bool hasUnsavedWrites() const { return !unsaved_.empty() || clearUnsaved_; }

  // The alternatives are in PrefType order, so a value's index() is its type.
  using Value = std::variant<int32_t, float, std::string>;

  // Why opening stopped: SQLite's result code and its words for it.
  struct Fault {
    int code = 0;
    std::string reason;
  };

 private:
  friend PrefStoreOpenResult openSqlitePrefStore(const std::string& path);

  // Busy: another program held the file past kOpenWaitMs; Locked: so much so that it could
  // not even be read.
  enum class OpenOutcome { Ready, Damaged, Busy, Locked, Unwritable };

  explicit SqlitePrefStore(std::string path);

  // Opens the file, sets the connection up and checks the file really is a store that this
  // process can write. Damaged means the file itself is at fault.
  OpenOutcome open(Fault& fault);
  OpenOutcome setUp(Fault& fault);
  void close();

  std::optional<Value> lookup(const std::string& key);
  void write(const std::string& key, Value value);
  // After a write reached the file (or did not): what memory must still hold of it.
  void settle(const std::string& key, Value value, bool stored);
  bool storeRow(const std::string& key, const Value& value);
  bool flushUnsaved();
  // One line on stderr naming the file and SQLite's reason (the last failure's, unless
  // given), for the first failure only: a file that refuses one write usually refuses them all.
  void reportFailure(const std::string& what, const char* consequence);
  void reportFailure(const std::string& what, const char* consequence, const std::string& reason);

  void beginBatch() override;
  bool commitBatch() override;
  void abandonBatch() override;
  // A transaction whose commit fsyncs the log before it returns; on failure SQLite's words
  // for it are in `failure`. rollBack() ends it without keeping anything.
  bool beginDurably(std::string& failure);
  bool commitDurably(std::string& failure);
  void rollBack();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* selectOne_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* checkpoint_ = nullptr;

  // Writes the file refused, newest value per key; they shadow the file's rows.
  std::map<std::string, Value> unsaved_;
  // A clear() the file refused: its rows are hidden until the clear goes through.
  bool clearUnsaved_ = false;
  bool failureReported_ = false;

  // The batch under way: its writes, newest per key (they shadow everything else), and
  // whether the file's transaction still holds all of them.
  bool inBatch_ = false;
  bool batchInFile_ = false;
  std::map<std::string, Value> batch_;
};

}  // namespace outposts
