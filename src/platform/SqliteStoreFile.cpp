#include "platform/SqliteStoreFile.h"

#include <sqlite3.h>

#include <bit>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace outposts::storefile {

namespace {

constexpr int kRetryMs = 5;

struct Statement {
  sqlite3_stmt* handle = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(handle); }
};

struct Connection {
  sqlite3* db = nullptr;
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { sqlite3_close_v2(db); }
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

// A file URI that SQLite reads the path of exactly: '%', '?' and '#' would otherwise start
// an escape, the query or the fragment.
std::string fileUri(const std::string& path, const char* query) {
  std::string uri = path.starts_with('/') ? "file://" : "file:";
  for (const char c : path) {
    switch (c) {
      case '%': uri += "%25"; break;
      case '?': uri += "%3f"; break;
      case '#': uri += "%23"; break;
      default: uri += c;
    }
  }
  return uri + "?" + query;
}

// No file, or an empty one: nothing was ever stored there.
bool nothingStored(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return true;
  return status.type() == fs::file_type::regular && fs::file_size(path, error) == 0 && !error;
}

int readAll(sqlite3* db, std::map<std::string, Value>& values) {
  bool hasPrefs = false;
  int code = runToEnd(db, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'",
                      [&](sqlite3_stmt*) { hasPrefs = true; });
  if (code != SQLITE_OK || !hasPrefs) return code;
  return runToEnd(db, kSelectAllSql, [&](sqlite3_stmt* row) {
    if (auto value = decodeRow(row, 1, 2)) values.insert_or_assign(columnText(row, 0), std::move(*value));
  });
}

}  // namespace

std::string columnText(sqlite3_stmt* statement, int column) {
  // sqlite3_column_bytes must come after sqlite3_column_text to count the text's bytes.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int bytes = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

std::optional<Value> decodeRow(sqlite3_stmt* row, int typeColumn, int valueColumn) {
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

bool isBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isDamage(int code, bool checkingContents) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
         (checkingContents && primary == SQLITE_ERROR);
}

std::string reasonFor(sqlite3* db, int code) {
  return db != nullptr && sqlite3_errcode(db) == (code & 0xff) ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

int retryWhileBusy(const std::function<int()>& attempt) {
  int code = attempt();
  for (int waited = 0; isBusy(code) && waited < SqlitePrefStore::kOpenWaitMs; waited += kRetryMs) {
    sqlite3_sleep(kRetryMs);
    code = attempt();
  }
  return code;
}

int runToEnd(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
  return retryWhileBusy([&] {
    Statement statement;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement.handle, nullptr);
    while (code == SQLITE_OK || code == SQLITE_ROW) {
      code = sqlite3_step(statement.handle);
      if (code == SQLITE_ROW && row) row(statement.handle);
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
  });
}

Verdict examine(const std::string& path, Fault& fault) {
  Connection connection;
  int code = sqlite3_open_v2(path.c_str(), &connection.db, SQLITE_OPEN_READONLY, nullptr);
  auto fail = [&](int failed, bool checkingContents) {
    fault = {failed, reasonFor(connection.db, failed)};
    return isDamage(failed, checkingContents) ? Verdict::Damaged : Verdict::Unavailable;
  };
  if (code != SQLITE_OK) return fail(code, false);

  // Opening succeeds on nearly any file; only reading its pages shows whether it is sound.
  std::string verdict;
  code = runToEnd(connection.db, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
    if (verdict.empty()) verdict = columnText(row, 0);
  });
  if (code != SQLITE_OK) return fail(code, true);
  if (verdict != "ok") {
    fault = {SQLITE_CORRUPT, "integrity check failed: " + firstProblem(verdict)};
    return Verdict::Damaged;
  }

  bool hasPrefs = false;
  code = runToEnd(connection.db, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'",
                  [&](sqlite3_stmt*) { hasPrefs = true; });
  if (code != SQLITE_OK) return fail(code, true);
  if (!hasPrefs) return Verdict::Usable;  // an empty database: the table is made on opening

  // Preparing against the file's own "prefs" is the shape check: one without our columns,
  // without a unique key for the upsert, or a view, fails here.
  for (const char* sql : {kSelectOneSql, kUpsertSql, kDeleteAllSql}) {
    code = retryWhileBusy([&] {
      Statement statement;
      return sqlite3_prepare_v2(connection.db, sql, -1, &statement.handle, nullptr);
    });
    if (code != SQLITE_OK) return fail(code, true);
  }
  // Reading every row once proves the table is readable now rather than halfway through a game.
  code = runToEnd(connection.db, kSelectAllSql);
  if (code != SQLITE_OK) return fail(code, true);
  return Verdict::Usable;
}

CopyOutcome copyValues(const std::string& path, std::map<std::string, Value>& values, Fault& fault) {
  values.clear();
  if (nothingStored(path)) return CopyOutcome::NoFile;
  int code = SQLITE_OK;
  for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
    Connection connection;
    code = sqlite3_open_v2(fileUri(path, query).c_str(), &connection.db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (code == SQLITE_OK) code = readAll(connection.db, values);
    if (code == SQLITE_OK) return CopyOutcome::Copied;
    fault = {code, reasonFor(connection.db, code)};
    values.clear();
    // Read as unchanging, a file that another program is writing could show half a write.
    if (isBusy(code)) break;
  }
  return CopyOutcome::Unreadable;
}

}  // namespace outposts::storefile
