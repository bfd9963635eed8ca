// SqliteStoreFile: what the SQLite preference store shares with the code that opens it —
// the table's SQL, how a row is decoded, SQLite's busy answers waited out — and the looks
// at a store file through connections that never write to it: the check before a file is
// opened for writing, and the copy of a file that the game cannot write.
//
// Used by SqlitePrefStore.cpp only, at opening (on the main thread, before the first
// frame), and so allowed to wait: each function may sleep up to about kOpenWaitMs while
// another program holds the file.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/SqlitePrefStore.h"

namespace outposts::storefile {

using Value = SqlitePrefStore::Value;
using Fault = SqlitePrefStore::Fault;

inline constexpr const char* kCreateTableSql =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
inline constexpr const char* kSelectOneSql = "SELECT type, value FROM prefs WHERE key = ?1";
inline constexpr const char* kSelectAllSql = "SELECT key, type, value FROM prefs";
inline constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
inline constexpr const char* kDeleteAllSql = "DELETE FROM prefs";

// The type codes are part of the file format, so they are spelled out rather than taken
// from PrefType's order.
inline constexpr int kIntCode = 0;
inline constexpr int kFloatCode = 1;
inline constexpr int kStringCode = 2;

std::string columnText(sqlite3_stmt* statement, int column);
// The value of a row's type and value columns; none for a type this version does not know.
std::optional<Value> decodeRow(sqlite3_stmt* row, int typeColumn, int valueColumn);

// SQLite's "busy" and "locked": another connection holds the file for now.
bool isBusy(int code);
// A file is at fault (and worth moving aside) only when SQLite says it is not a database
// or is corrupt, or when its contents do not fit our table. A busy, locked, unreadable or
// full file is not damaged: moving it would lose the player's progress for nothing.
bool isDamage(int code, bool checkingContents);
// SQLite's words for the last failure on `db` when it is `code`, else the code's own words.
std::string reasonFor(sqlite3* db, int code);

// Runs `attempt` again, after a short sleep, while it answers busy or locked, for at most
// about kOpenWaitMs in all; returns its last answer. SQLite's busy handler cannot do this
// for every step of a new file's setting up: switching the journal mode while another
// connection reads the file is refused at once, since waiting there could deadlock.
int retryWhileBusy(const std::function<int()>& attempt);

// Prepares `sql` and steps it to its end, handing each row to `row`; SQLITE_OK when done,
// else the failing code (a busy answer waited out as above, each try from the start).
int runToEnd(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row = {});

enum class Verdict { Usable, Damaged, Unavailable };

// Looks an existing file over through a read-only connection before anything writes to it,
// so that a file found damaged is moved aside exactly as it was: a read-write connection
// would already have rewritten its header for WAL mode and, on closing, deleted its log.
Verdict examine(const std::string& path, Fault& fault);

enum class CopyOutcome { Copied, NoFile, Unreadable };

// Every value of the store file at `path`, for a run that cannot write it. A folder the
// game cannot write keeps SQLite from making the log's index beside the file, so when the
// plain read-only connection is refused for that, the file is read as unchanging. NoFile
// (and no values) when there is no file or it is empty.
CopyOutcome copyValues(const std::string& path, std::map<std::string, Value>& values, Fault& fault);

}  // namespace outposts::storefile
