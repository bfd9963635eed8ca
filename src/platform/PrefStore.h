// PrefStore: the persistent key-value store of the game's saved progress.
//
// Owned by Game; every access happens on the main thread, inside frame steps. Keys are
// case-sensitive strings; a value is a 32-bit int, a 32-bit float or a string. A key that
// is absent, or stored with another type, reads as 0, 0.0f or "" (the game never supplies
// another default). A write is visible to every later read at once and survives the
// process being killed as soon as the call has returned.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace outposts {

enum class PrefType { Int, Float, String };

const char* prefTypeName(PrefType type);  // "int", "float", "string"

// The shortest text that reads back as exactly `value` ("0.1", "-0", "1e-45", "inf", "nan").
std::string prefFloatText(float value);

struct PrefEntry {
  std::string key;
  PrefType type;
  std::string value;  // the value as text: decimal int, shortest round-trip float, or the string
};

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  virtual int32_t getInt(const std::string& key) = 0;      // 0 when missing
  virtual float getFloat(const std::string& key) = 0;      // 0.0f when missing
  virtual std::string getString(const std::string& key) = 0;  // "" when missing
  virtual void setInt(const std::string& key, int32_t value) = 0;
  virtual void setFloat(const std::string& key, float value) = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  virtual bool hasKey(const std::string& key) = 0;  // stored with any type

  virtual std::vector<PrefEntry> list() = 0;  // every key, sorted by key
  virtual void clear() = 0;                   // removes every key

  // A quiet moment for housekeeping (the engine calls it at scene loads): the SQLite
  // store folds its write-ahead log into the main file here, never during a write.
  virtual void checkpoint() {}
};

// A store in memory only, for tests and for runs that must not touch the disk.
std::unique_ptr<PrefStore> makeMemoryPrefStore();

// The store file under the user's data directory: $XDG_DATA_HOME/outposts/prefs.sqlite,
// or ~/.local/share/outposts/prefs.sqlite when XDG_DATA_HOME is unset, empty or relative;
// ./outposts-prefs.sqlite when HOME is unset too. Reads the environment on every call.
std::string defaultPrefStorePath();

struct PrefStoreOpenResult {
  std::unique_ptr<PrefStore> store;  // null only when no store at all could be opened
  std::string message;               // non-empty when a damaged file was moved aside, or on failure
};

// Opens (creating when needed, with its directories) the SQLite store at `path`. A file
// that is not a readable store is renamed to a free "<path>.damaged-N" name, the message
// names both paths, and a fresh store is started at `path`.
PrefStoreOpenResult openSqlitePrefStore(const std::string& path);

}  // namespace outposts
