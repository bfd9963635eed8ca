#include "platform/SqlitePrefStore.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <system_error>

namespace outposts {

namespace {

// Long enough to ride out another process's write (well under a millisecond in WAL mode),
// short enough that a file someone holds locked costs a hitch, not a frozen game.
constexpr int kBusyTimeoutMs = 100;

// The type codes are part of the file format, so they are spelled out rather than taken
// from PrefType's order.
constexpr int kIntCode = 0;
constexpr int kFloatCode = 1;
constexpr int kStringCode = 2;

int typeCode(PrefType type) {
  switch (type) {
    case PrefType::Int: return kIntCode;
    case PrefType::Float: return kFloatCode;
    case PrefType::String: return kStringCode;
  }
  return -1;
}

// A kept statement must be reset as soon as a call is done with it: a statement left
// mid-step holds a read transaction open, which would stop checkpoints from finishing.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() { sqlite3_reset(statement_); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// The caller's string outlives the step that reads it (ResetOnExit ends it first), so
// SQLite need not copy it.
int bindText(sqlite3_stmt* statement, int index, const std::string& text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* statement, int column) {
  // sqlite3_column_bytes must come after sqlite3_column_text to count the text's bytes.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int bytes = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

std::string valueText(const std::variant<int32_t, float, std::string>& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) return prefFloatText(*f);
  return std::get<std::string>(value);
}

std::optional<std::variant<int32_t, float, std::string>> decodeRow(sqlite3_stmt* row,
                                                                   int typeColumn,
                                                                   int valueColumn) {
  switch (sqlite3_column_int(row, typeColumn)) {
    case kIntCode:
      return static_cast<int32_t>(sqlite3_column_int64(row, valueColumn));
    case kFloatCode:
      // A NaN is kept as its bit pattern, since SQLite turns a NaN REAL into NULL.
      if (sqlite3_column_type(row, valueColumn) == SQLITE_INTEGER) {
        return std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(row, valueColumn)));
      }
      // float -> double -> float is exact, so the bits come back unchanged.
      return static_cast<float>(sqlite3_column_double(row, valueColumn));
    case kStringCode:
      return columnText(row, valueColumn);
    default:
      // A type a later version of the game may have written: not ours to interpret.
      return std::nullopt;
  }
}

constexpr const char* kCreateTableSql =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectOneSql = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kSelectAllSql = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";

// A file is at fault (and worth moving aside) only when SQLite says it is not a database
// or is corrupt, or when its contents do not fit our table. A busy, locked, unreadable or
// full file is not damaged: moving it would lose the player's progress for nothing.
bool isDamage(int code, bool checkingContents) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
         (checkingContents && primary == SQLITE_ERROR);
}

struct Statement {
  sqlite3_stmt* handle = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(handle); }
};

// quick_check lists every problem, one a line, under a "*** in database main ***" heading;
// the message that names the file must stay one line, so it takes the first problem only.
std::string firstProblem(const std::string& verdict) {
  std::istringstream lines(verdict);
  std::string first;
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.starts_with("***")) continue;
    if (count++ == 0) first = line;
  }
  if (count == 0) return verdict;
  return count == 1 ? first : first + " and " + std::to_string(count - 1) + " more problems";
}

enum class Verdict { Usable, Damaged, Unavailable };

// Looks an existing file over through a read-only connection before anything writes to it,
// so that a file found damaged is moved aside exactly as it was: a read-write connection
// would already have rewritten its header for WAL mode and, on closing, deleted its log.
Verdict examine(const std::string& path, std::string& reason) {
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  struct Closer {
    sqlite3* db;
    ~Closer() { sqlite3_close_v2(db); }
  } closer{db};
  auto fail = [&](int failed, bool checkingContents) {
    reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(failed);
    return isDamage(failed, checkingContents) ? Verdict::Damaged : Verdict::Unavailable;
  };
  if (code != SQLITE_OK) return fail(code, false);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // Opening succeeds on nearly any file; only reading its pages shows whether it is sound.
  {
    Statement check;
    code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check.handle, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(check.handle);
    if (code != SQLITE_ROW) return fail(code, true);
    if (const std::string verdict = columnText(check.handle, 0); verdict != "ok") {
      reason = "integrity check failed: " + firstProblem(verdict);
      return Verdict::Damaged;
    }
  }

  bool hasPrefs = false;
  {
    Statement find;
    code = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'", -1,
                              &find.handle, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(find.handle);
    if (code != SQLITE_ROW && code != SQLITE_DONE) return fail(code, true);
    hasPrefs = code == SQLITE_ROW;
  }
  if (!hasPrefs) return Verdict::Usable;  // an empty database: the table is made on opening

  // Preparing against the file's own "prefs" is the shape check: one without our columns,
  // without a unique key for the upsert, or a view, fails here.
  for (const char* sql : {kSelectOneSql, kUpsertSql, kDeleteAllSql}) {
    Statement statement;
    code = sqlite3_prepare_v2(db, sql, -1, &statement.handle, nullptr);
    if (code != SQLITE_OK) return fail(code, true);
  }
  // Reading every row once proves the table is readable now rather than halfway through a game.
  Statement all;
  code = sqlite3_prepare_v2(db, kSelectAllSql, -1, &all.handle, nullptr);
  while (code == SQLITE_OK || code == SQLITE_ROW) code = sqlite3_step(all.handle);
  if (code != SQLITE_DONE) return fail(code, true);
  return Verdict::Usable;
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::string path) : path_(std::move(path)) {}

SqlitePrefStore::~SqlitePrefStore() {
  // A last chance for writes the file refused earlier, e.g. while another process held it.
  if (db_ != nullptr && hasUnsavedWrites()) flushUnsaved();
  close();
}

SqlitePrefStore::OpenOutcome SqlitePrefStore::open(std::string& reason) {
  std::error_code ignored;
  if (std::filesystem::file_size(path_, ignored) > 0 && !ignored) {
    switch (examine(path_, reason)) {
      case Verdict::Usable: break;
      case Verdict::Damaged: return OpenOutcome::Damaged;
      case Verdict::Unavailable: return OpenOutcome::Unavailable;
    }
  }

  auto fail = [&](int code) {
    reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return isDamage(code, false) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
  };
  int code = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
  if (code != SQLITE_OK) return fail(code);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // WAL with synchronous=NORMAL: a commit is one write() to the log, durable against the
  // process dying, and no write ever waits for an fsync or folds the log (autocheckpoint 0);
  // checkpoint() does the folding when the game has a quiet moment.
  code = sqlite3_exec(db_,
                      "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                      " PRAGMA wal_autocheckpoint=0;",
                      nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail(code);
  code = sqlite3_exec(db_, kCreateTableSql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail(code);

  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&selectOne_, kSelectOneSql},
      {&selectAll_, kSelectAllSql},
      {&upsert_, kUpsertSql},
      {&deleteAll_, kDeleteAllSql},
      {&checkpoint_, "PRAGMA wal_checkpoint(PASSIVE)"},
  };
  for (const auto& [statement, sql] : statements) {
    code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (code != SQLITE_OK) return fail(code);
  }
  return OpenOutcome::Ready;
}

void SqlitePrefStore::close() {
  for (sqlite3_stmt** statement : {&selectOne_, &selectAll_, &upsert_, &deleteAll_, &checkpoint_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  // Closing the last connection folds the log into the main file and removes it.
  sqlite3_close(db_);
  db_ = nullptr;
}

std::optional<SqlitePrefStore::Value> SqlitePrefStore::lookup(const std::string& key) {
  if (const auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  if (clearUnsaved_) return std::nullopt;

  ResetOnExit reset(selectOne_);
  int code = bindText(selectOne_, 1, key);
  if (code == SQLITE_OK) code = sqlite3_step(selectOne_);
  if (code != SQLITE_ROW) {
    if (code != SQLITE_DONE) reportFailure("read \"" + key + "\"", "treating it as missing");
    return std::nullopt;
  }
  return decodeRow(selectOne_, 0, 1);
}

int32_t SqlitePrefStore::getInt(const std::string& key) {
  const auto value = lookup(key);
  const int32_t* i = value ? std::get_if<int32_t>(&*value) : nullptr;
  return i != nullptr ? *i : 0;
}

float SqlitePrefStore::getFloat(const std::string& key) {
  const auto value = lookup(key);
  const float* f = value ? std::get_if<float>(&*value) : nullptr;
  return f != nullptr ? *f : 0.0f;
}

std::string SqlitePrefStore::getString(const std::string& key) {
  auto value = lookup(key);
  std::string* s = value ? std::get_if<std::string>(&*value) : nullptr;
  return s != nullptr ? std::move(*s) : std::string();
}

bool SqlitePrefStore::hasKey(const std::string& key) { return lookup(key).has_value(); }

void SqlitePrefStore::setInt(const std::string& key, int32_t value) { write(key, value); }
void SqlitePrefStore::setFloat(const std::string& key, float value) { write(key, value); }
void SqlitePrefStore::setString(const std::string& key, const std::string& value) {
  write(key, value);
}

bool SqlitePrefStore::storeRow(const std::string& key, const Value& value) {
  ResetOnExit reset(upsert_);
  int code = bindText(upsert_, 1, key);
  if (code == SQLITE_OK) {
    code = sqlite3_bind_int(upsert_, 2, typeCode(static_cast<PrefType>(value.index())));
  }
  if (code == SQLITE_OK) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      code = sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      code = std::isnan(*f) ? sqlite3_bind_int64(upsert_, 3, std::bit_cast<uint32_t>(*f))
                            : sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
      code = bindText(upsert_, 3, std::get<std::string>(value));
    }
  }
  if (code == SQLITE_OK) code = sqlite3_step(upsert_);
  return code == SQLITE_DONE;
}

void SqlitePrefStore::write(const std::string& key, Value value) {
  const bool stored = storeRow(key, value);
  if (!stored) reportFailure("save \"" + key + "\"", "keeping it in memory for this run");
  // While a clear() is unsaved the file's rows are hidden, so even a stored value must be
  // shadowed in memory to stay visible.
  if (stored && !clearUnsaved_) {
    unsaved_.erase(key);
  } else {
    unsaved_.insert_or_assign(key, std::move(value));
  }
}

void SqlitePrefStore::clear() {
  bool cleared;
  {
    ResetOnExit reset(deleteAll_);
    cleared = sqlite3_step(deleteAll_) == SQLITE_DONE;
  }
  if (!cleared) reportFailure("clear the store", "clearing it in memory for this run");
  unsaved_.clear();
  clearUnsaved_ = !cleared;
}

std::vector<PrefEntry> SqlitePrefStore::list() {
  std::map<std::string, Value> values;
  if (!clearUnsaved_) {
    ResetOnExit reset(selectAll_);
    int code;
    while ((code = sqlite3_step(selectAll_)) == SQLITE_ROW) {
      if (auto value = decodeRow(selectAll_, 1, 2)) {
        values.emplace(columnText(selectAll_, 0), std::move(*value));
      }
    }
    if (code != SQLITE_DONE) reportFailure("list the store", "listing what could be read");
  }
  for (const auto& [key, value] : unsaved_) values.insert_or_assign(key, value);

  std::vector<PrefEntry> entries;
  entries.reserve(values.size());
  for (const auto& [key, value] : values) {
    entries.push_back({key, static_cast<PrefType>(value.index()), valueText(value)});
  }
  return entries;
}

bool SqlitePrefStore::flushUnsaved() {
  if (!hasUnsavedWrites()) return true;
  // One transaction, so a flush that fails halfway leaves the file as it was.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  bool ok = true;
  if (clearUnsaved_) {
    ResetOnExit reset(deleteAll_);
    ok = sqlite3_step(deleteAll_) == SQLITE_DONE;
  }
  for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
    ok = storeRow(it->first, it->second);
  }
  if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  unsaved_.clear();
  clearUnsaved_ = false;
  return true;
}

void SqlitePrefStore::checkpoint() {
  flushUnsaved();
  // PASSIVE copies what it can without waiting for other connections' readers or writers;
  // whatever is left is picked up at the next checkpoint.
  ResetOnExit reset(checkpoint_);
  while (sqlite3_step(checkpoint_) == SQLITE_ROW) {
  }
}

void SqlitePrefStore::reportFailure(const std::string& what, const char* consequence) {
  if (failureReported_) return;
  failureReported_ = true;
  std::cerr << "preference store " << path_ << ": could not " << what << " ("
            << sqlite3_errmsg(db_) << "); " << consequence << '\n';
}

namespace {

// Whether anything, even a dangling link, has the name; an error only when that cannot be told.
bool nameTaken(const std::string& path, std::error_code& error) {
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    error.clear();
    return false;
  }
  return !error;
}

// Moves a damaged store to the first free "<path>.damaged-N", with its -wal, -shm and
// -journal files: a log left behind would be replayed into the fresh store, as SQLite
// ties a log to its database only by the file name.
bool moveAside(const std::string& path, std::string& movedTo, std::error_code& error) {
  namespace fs = std::filesystem;
  for (int n = 1;; ++n) {
    movedTo = path + ".damaged-" + std::to_string(n);
    if (!nameTaken(movedTo, error)) break;
  }
  if (error) return false;
  fs::rename(path, movedTo, error);
  if (error) return false;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::string companion = path + suffix;
    if (nameTaken(companion, error)) fs::rename(companion, movedTo + suffix, error);
    if (error) return false;
  }
  return true;
}

}  // namespace

PrefStoreOpenResult openSqlitePrefStore(const std::string& path) {
  namespace fs = std::filesystem;
  PrefStoreOpenResult result;

  if (const fs::path parent = fs::path(path).parent_path(); !parent.empty()) {
    std::error_code error;
    fs::create_directories(parent, error);
    if (error) {
      result.message = "could not create the directory " + parent.string() +
                       " for preference store " + path + " (" + error.message() + ")";
      return result;
    }
  }

  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path));
  std::string reason;
  const SqlitePrefStore::OpenOutcome outcome = store->open(reason);
  if (outcome == SqlitePrefStore::OpenOutcome::Ready) {
    result.store = std::move(store);
    return result;
  }
  store.reset();  // closes the file before it is moved
  if (outcome == SqlitePrefStore::OpenOutcome::Unavailable) {
    result.message = "preference store " + path + " could not be opened (" + reason + ")";
    return result;
  }

  const std::string unreadable = "preference store " + path + " could not be read (" + reason + ")";
  std::string movedTo;
  if (std::error_code error; !moveAside(path, movedTo, error)) {
    result.message = unreadable + " and could not be moved aside (" + error.message() + ")";
    return result;
  }
  store.reset(new SqlitePrefStore(path));
  if (std::string freshReason; store->open(freshReason) != SqlitePrefStore::OpenOutcome::Ready) {
    result.message = unreadable + "; moved it to " + movedTo +
                     " but could not start a fresh store (" + freshReason + ")";
    return result;
  }
  result.store = std::move(store);
  result.message = unreadable + "; moved it to " + movedTo + " and started a fresh store";
  return result;
}

}  // namespace outposts
