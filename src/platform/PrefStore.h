// PrefStore: the persistent key-value store of the game's saved progress.
//
// Owned by Game; every access happens on the main thread, inside frame steps. Keys are
// case-sensitive strings; a value is a 32-bit int, a 32-bit float or a string. A key that
// is absent, or stored with another type, reads as 0, 0.0f or "" (the game never supplies
// another default). A write is visible to every later read at once and survives the
// process being killed as soon as the call has returned. Writes grouped in a PrefBatch
// land together or not at all, and survive a power cut once the batch is committed.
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

  bool operator==(const PrefEntry&) const = default;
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
  virtual void clear() = 0;                   // removes every key; never inside a batch

  // A quiet moment for housekeeping (the engine calls it at scene loads): the SQLite
  // store folds its write-ahead log into the main file here, never during a write.
  virtual void checkpoint() {}

  // Why this run's progress will not reach the disk, in a few words for the player ("the
  // save file is read-only"); "" when it will, or when nothing on disk was asked for.
  virtual std::string notSavedReason() const { return {}; }

 private:
  friend class PrefBatch;
  // The three moments of a PrefBatch, which alone calls them, one batch at a time.
  virtual void beginBatch() = 0;
  virtual bool commitBatch() = 0;  // true when the batch's writes are where the store keeps values
  virtual void abandonBatch() = 0;
};

// PrefBatch: the writes of one save (a battle's results) as one unit. Made on the stack
// around the writes, on the main thread, never across a timed step's wait: the SQLite store
// holds the file's write lock from the batch's making to its end.
//
// Between making and commit() the writes are visible to this run's reads as usual. commit()
// puts them in the file in one transaction that is on the disk itself when it returns, so
// they survive a power cut; a batch ended without commit() (an exception, a return before
// it, the process killed) leaves every key as it was before the batch. One batch at a time.
class PrefBatch {
 public:
  explicit PrefBatch(PrefStore& store);
  ~PrefBatch();  // abandons the writes unless commit() was called
  PrefBatch(const PrefBatch&) = delete;
  PrefBatch& operator=(const PrefBatch&) = delete;

  // Ends the batch keeping its writes. True when they are safely stored; false when the file
  // refused them, in which case they stay visible for this run and are saved later, all
  // together (the store reports the failure).
  bool commit();

 private:
  PrefStore* store_;  // null once committed
};

// A store in memory only, for tests and for runs that must not touch the disk. With a
// reason it stands in for a store file the game cannot write, and notSavedReason() says it.
std::unique_ptr<PrefStore> makeMemoryPrefStore(std::string notSavedReason = {});

// The store file under the user's data directory: $XDG_DATA_HOME/outposts/prefs.sqlite,
// or ~/.local/share/outposts/prefs.sqlite when XDG_DATA_HOME is unset, empty or relative;
// ./outposts-prefs.sqlite when HOME is unset too. Reads the environment on every call.
std::string defaultPrefStorePath();

// What the game plays on when it opens a store file.
enum class PrefStoreAccess {
  Saving,        // the file's own store: writes reach the disk
  CopyInMemory,  // the file cannot be written: a store in memory holding what it held
                 // (nothing, when there is no file)
  Unread,        // a file is there but could not be read at all: an empty store in memory
};

struct PrefStoreOpenResult {
  std::unique_ptr<PrefStore> store;  // never null
  PrefStoreAccess access = PrefStoreAccess::Saving;
  // One line, naming the file: a damaged file moved aside, or why progress will not be saved.
  std::string message;
};

// Opens (creating when needed, with its directories) the SQLite store at `path`. A file
// that is not a readable store is renamed to a free "<path>.damaged-N" name, the message
// names both paths, and a fresh store is started at `path`. A file or folder the game
// cannot write, a file another program keeps locked, or a folder that cannot be made
// gives a store in memory instead (see PrefStoreAccess), so the game still starts.
PrefStoreOpenResult openSqlitePrefStore(const std::string& path);

}  // namespace outposts
