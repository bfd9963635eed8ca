#include "platform/SqlitePrefStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/SqliteStoreFile.h"

namespace outposts {

using namespace storefile;

namespace {

// Long enough to ride out another process's write (well under a millisecond in WAL mode),
// short enough that a file someone holds locked costs a hitch, not a frozen game.
constexpr int kBusyTimeoutMs = 100;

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

std::string valueText(const Value& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) return prefFloatText(*f);
  return std::get<std::string>(value);
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::string path) : path_(std::move(path)) {}

SqlitePrefStore::~SqlitePrefStore() {
  assert(!inBatch_ && "the store was closed while a PrefBatch on it was under way");
  // A last chance for writes the file refused earlier, e.g. while another process held it.
  if (db_ != nullptr && hasUnsavedWrites()) flushUnsaved();
  close();
}

SqlitePrefStore::OpenOutcome SqlitePrefStore::open(Fault& fault) {
  std::error_code ignored;
  if (std::filesystem::file_size(path_, ignored) > 0 && !ignored) {
    switch (examine(path_, fault)) {
      case Verdict::Usable: break;
      case Verdict::Damaged: return OpenOutcome::Damaged;
      case Verdict::Unavailable: return isBusy(fault.code) ? OpenOutcome::Locked : OpenOutcome::Unwritable;
    }
  }
  const OpenOutcome outcome = setUp(fault);
  // From here on a locked file is waited for briefly, inside a frame, and then worked around.
  if (outcome == OpenOutcome::Ready) sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  return outcome;
}

SqlitePrefStore::OpenOutcome SqlitePrefStore::setUp(Fault& fault) {
  auto fail = [&](int code) {
    fault = {code, reasonFor(db_, code)};
    if (isDamage(code, false)) return OpenOutcome::Damaged;
    return isBusy(code) ? OpenOutcome::Busy : OpenOutcome::Unwritable;
  };
  int code = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
  if (code != SQLITE_OK) return fail(code);
  // A write-protected file is opened for reading only, without a word; say it here, not at
  // the first write.
  if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY);

  // WAL with synchronous=NORMAL: a commit is one write() to the log, durable against the
  // process dying, and no write ever waits for an fsync or folds the log (autocheckpoint 0);
  // checkpoint() does the folding when the game has a quiet moment. Each step on its own,
  // so that a step refused while another copy of the game sets the file up is run again.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                          "PRAGMA wal_autocheckpoint=0", kCreateTableSql}) {
    code = runToEnd(db_, sql);
    if (code != SQLITE_OK) return fail(code);
  }
  // Taking the write lock once proves that writes can be made: another program holding the
  // file's lock longer than we wait makes this run's progress its own, in memory.
  code = retryWhileBusy([this] { return sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); });
  if (code != SQLITE_OK) return fail(code);
  exec(db_, "ROLLBACK");

  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&selectOne_, kSelectOneSql},
      {&selectAll_, kSelectAllSql},
      {&upsert_, kUpsertSql},
      {&deleteAll_, kDeleteAllSql},
      {&checkpoint_, "PRAGMA wal_checkpoint(PASSIVE)"},
  };
  // Not a structured binding: clang 14 (the fuzz build) cannot capture one in a lambda.
  for (const auto& entry : statements) {
    code = retryWhileBusy([&] {
      return sqlite3_prepare_v3(db_, entry.second, -1, SQLITE_PREPARE_PERSISTENT, entry.first, nullptr);
    });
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

std::optional<Value> SqlitePrefStore::lookup(const std::string& key) {
  if (inBatch_) {
    if (const auto it = batch_.find(key); it != batch_.end()) return it->second;
  }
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
  if (inBatch_) {
    // The batch's writes stay in memory too until it ends: whether they are stored or kept
    // is decided for all of them together.
    if (batchInFile_ && !storeRow(key, value)) {
      reportFailure("save \"" + key + "\"", "keeping the batch in memory for this run");
      rollBack();
    }
    batch_.insert_or_assign(key, std::move(value));
    return;
  }
  const bool stored = storeRow(key, value);
  if (!stored) reportFailure("save \"" + key + "\"", "keeping it in memory for this run");
  settle(key, std::move(value), stored);
}

void SqlitePrefStore::settle(const std::string& key, Value value, bool stored) {
  // While a clear() is unsaved the file's rows are hidden, so even a stored value must be
  // shadowed in memory to stay visible.
  if (stored && !clearUnsaved_) {
    unsaved_.erase(key);
  } else {
    unsaved_.insert_or_assign(key, std::move(value));
  }
}

void SqlitePrefStore::clear() {
  assert(!inBatch_ && "clear() inside a PrefBatch");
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
  if (inBatch_) {
    for (const auto& [key, value] : batch_) values.insert_or_assign(key, value);
  }

  std::vector<PrefEntry> entries;
  entries.reserve(values.size());
  for (const auto& [key, value] : values) {
    entries.push_back({key, static_cast<PrefType>(value.index()), valueText(value)});
  }
  return entries;
}

bool SqlitePrefStore::beginDurably(std::string& failure) {
  // In WAL mode FULL fsyncs the log at each commit; NORMAL, for every other write, leaves
  // that to the next checkpoint. Set outside the transaction, where it surely applies.
  exec(db_, "PRAGMA synchronous=FULL");
  // IMMEDIATE takes the write lock now, so that no write inside can be refused for want of it.
  if (exec(db_, "BEGIN IMMEDIATE")) return true;
  failure = sqlite3_errmsg(db_);
  exec(db_, "PRAGMA synchronous=NORMAL");
  return false;
}

bool SqlitePrefStore::commitDurably(std::string& failure) {
  const bool committed = exec(db_, "COMMIT");
  if (!committed) {
    failure = sqlite3_errmsg(db_);
    rollBack();
  }
  exec(db_, "PRAGMA synchronous=NORMAL");
  return committed;
}

void SqlitePrefStore::rollBack() {
  // Some failures (a full disk, an I/O error) end the transaction by themselves.
  if (sqlite3_get_autocommit(db_) == 0) exec(db_, "ROLLBACK");
  exec(db_, "PRAGMA synchronous=NORMAL");
  batchInFile_ = false;
}

bool SqlitePrefStore::flushUnsaved() {
  if (!hasUnsavedWrites()) return true;
  // One transaction, so a flush that fails halfway leaves the file as it was; durable,
  // since what it carries may be a battle's results that a batch could not store.
  if (std::string failure; !beginDurably(failure)) return false;
  bool ok = true;
  if (clearUnsaved_) {
    ResetOnExit reset(deleteAll_);
    ok = sqlite3_step(deleteAll_) == SQLITE_DONE;
  }
  for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
    ok = storeRow(it->first, it->second);
  }
  if (!ok) {
    rollBack();
    return false;
  }
  if (std::string failure; !commitDurably(failure)) return false;
  unsaved_.clear();
  clearUnsaved_ = false;
  return true;
}

void SqlitePrefStore::checkpoint() {
  if (inBatch_) return;
  flushUnsaved();
  // PASSIVE copies what it can without waiting for other connections' readers or writers;
  // whatever is left is picked up at the next checkpoint.
  ResetOnExit reset(checkpoint_);
  while (sqlite3_step(checkpoint_) == SQLITE_ROW) {
  }
}

void SqlitePrefStore::beginBatch() {
  assert(!inBatch_ && "a PrefBatch made while another is under way");
  inBatch_ = true;
  batch_.clear();
  std::string failure;
  batchInFile_ = beginDurably(failure);
  if (!batchInFile_) reportFailure("start a batch", "keeping the batch in memory for this run", failure);
}

bool SqlitePrefStore::commitBatch() {
  bool stored = false;
  if (batchInFile_) {
    std::string failure;
    stored = commitDurably(failure);
    if (!stored) reportFailure("commit a batch", "keeping the batch in memory for this run", failure);
  }
  inBatch_ = false;
  batchInFile_ = false;
  for (auto& [key, value] : batch_) settle(key, std::move(value), stored);
  batch_.clear();
  return stored;
}

void SqlitePrefStore::abandonBatch() {
  if (batchInFile_) rollBack();
  inBatch_ = false;
  batch_.clear();
}

void SqlitePrefStore::reportFailure(const std::string& what, const char* consequence) {
  reportFailure(what, consequence, sqlite3_errmsg(db_));
}

void SqlitePrefStore::reportFailure(const std::string& what, const char* consequence,
                                    const std::string& reason) {
  if (failureReported_) return;
  failureReported_ = true;
  std::cerr << "preference store " << path_ << ": could not " << what << " (" << reason << "); "
            << consequence << '\n';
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

constexpr const char* kNotSaved = "; progress will not be saved this run";

// What the player is told when a file cannot be written, from what stopped the opening.
std::string unwritableReason(const std::string& path, bool busy) {
  if (busy) return "another program is using the save file";
  std::error_code error;
  if (std::filesystem::exists(path, error) && access(path.c_str(), W_OK) != 0) return "the save file is read-only";
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (access(parent.empty() ? "." : parent.c_str(), W_OK) != 0) return "the save folder is read-only";
  return "the save file cannot be written";
}

// The game plays on in memory: on a copy of what the file held when it can be read, else
// on an empty store. A file too locked to be examined is not read again (it would only be
// waited for once more).
PrefStoreOpenResult inMemory(const std::string& path, std::string why, const std::string& detail,
                             bool locked = false) {
  std::map<std::string, Value> values;
  Fault fault;
  const CopyOutcome copied = locked ? CopyOutcome::Unreadable : copyValues(path, values, fault);
  PrefStoreOpenResult result;
  result.store = makeMemoryPrefStore(std::move(why));
  for (const auto& [key, value] : values) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      result.store->setInt(key, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      result.store->setFloat(key, *f);
    } else {
      result.store->setString(key, std::get<std::string>(value));
    }
  }
  result.access = copied == CopyOutcome::Unreadable ? PrefStoreAccess::Unread : PrefStoreAccess::CopyInMemory;
  result.message = detail;
  if (copied == CopyOutcome::Unreadable && !locked) result.message += " and could not be read (" + fault.reason + ")";
  result.message += kNotSaved;
  return result;
}

}  // namespace

PrefStoreOpenResult openSqlitePrefStore(const std::string& path) {
  namespace fs = std::filesystem;
  if (const fs::path parent = fs::path(path).parent_path(); !parent.empty()) {
    std::error_code error;
    fs::create_directories(parent, error);
    if (error) {
      return inMemory(path, "the save folder cannot be made",
                      "could not create the directory " + parent.string() + " for preference store " +
                          path + " (" + error.message() + ")");
    }
  }

  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path));
  Fault fault;
  const SqlitePrefStore::OpenOutcome outcome = store->open(fault);
  if (outcome == SqlitePrefStore::OpenOutcome::Ready) return {std::move(store), PrefStoreAccess::Saving, {}};
  store.reset();  // closes the file before it is copied or moved
  if (outcome == SqlitePrefStore::OpenOutcome::Locked) {
    return inMemory(path, unwritableReason(path, true),
                    "preference store " + path + " could not be read (" + fault.reason + ")", true);
  }
  if (outcome != SqlitePrefStore::OpenOutcome::Damaged) {
    const bool busy = outcome == SqlitePrefStore::OpenOutcome::Busy;
    return inMemory(path, unwritableReason(path, busy),
                    "preference store " + path + " could not be opened for writing (" + fault.reason + ")");
  }

  const std::string unreadable = "preference store " + path + " could not be read (" + fault.reason + ")";
  std::string movedTo;
  if (std::error_code error; !moveAside(path, movedTo, error)) {
    PrefStoreOpenResult result;
    result.store = makeMemoryPrefStore("the save file is damaged");
    result.access = PrefStoreAccess::Unread;
    result.message = unreadable + " and could not be moved aside (" + error.message() + ")" + kNotSaved;
    return result;
  }
  store.reset(new SqlitePrefStore(path));
  if (Fault fresh; store->open(fresh) != SqlitePrefStore::OpenOutcome::Ready) {
    PrefStoreOpenResult result;
    result.store = makeMemoryPrefStore("the save file cannot be written");
    result.access = PrefStoreAccess::CopyInMemory;
    result.message = unreadable + "; moved it to " + movedTo + " but could not start a fresh store (" +
                     fresh.reason + ")" + kNotSaved;
    return result;
  }
  return {std::move(store), PrefStoreAccess::Saving,
          unreadable + "; moved it to " + movedTo + " and started a fresh store"};
}

}  // namespace outposts
