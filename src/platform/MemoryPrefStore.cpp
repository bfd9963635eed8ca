/*
 * Keeps preferences in a map for the life of the object, with nothing written to disk. Each value
 * carries its own type, which the getters check and list() reports. A batch snapshots the whole
 * map first: writes go straight to the live values, commit drops the snapshot and abandon restores
 * it.
 */
#include <cassert>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/PrefStore.h"

namespace outposts {

namespace {

// The alternatives are in PrefType order, so a value's index() is its type.
using MemoryValue = std::variant<int32_t, float, std::string>;

class MemoryPrefStore final : public PrefStore {
 public:
  explicit MemoryPrefStore(std::string notSavedReason) : notSavedReason_(std::move(notSavedReason)) {}

  int32_t getInt(const std::string& key) override { return read<int32_t>(key); }
  float getFloat(const std::string& key) override { return read<float>(key); }
  std::string getString(const std::string& key) override { return read<std::string>(key); }

  // Assigning replaces the type as well as the value, so a key that held a string becomes an int.
  void setInt(const std::string& key, int32_t value) override { values_[key] = value; }
  void setFloat(const std::string& key, float value) override { values_[key] = value; }
  void setString(const std::string& key, const std::string& value) override {
    values_[key] = value;
  }

  bool hasKey(const std::string& key) override { return values_.contains(key); }

  // Entries come out in key order, as the map is sorted, with each value turned into text.
  std::vector<PrefEntry> list() override {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
      PrefEntry entry{key, static_cast<PrefType>(value.index()), {}};
      if (const auto* i = std::get_if<int32_t>(&value)) {
        entry.value = std::to_string(*i);
      } else if (const auto* f = std::get_if<float>(&value)) {
        entry.value = prefFloatText(*f);
      } else {
        entry.value = std::get<std::string>(value);
      }
      entries.push_back(std::move(entry));
    }
    return entries;
  }

  void clear() override {
    // The snapshot would survive the clear, and abandoning the batch would bring the old values
    // back.
    assert(!beforeBatch_ && "clear() inside a PrefBatch");
    values_.clear();
  }

  std::string notSavedReason() const override { return notSavedReason_; }

 private:
  // A batch keeps the values as they were before it, to put back if it is abandoned; a
  // preference store holds a few hundred keys at most, so the copy is cheap.
  void beginBatch() override {
    // A second snapshot would overwrite the first, losing the state the outer batch must return
    // to.
    assert(!beforeBatch_ && "a PrefBatch made while another is under way");
    beforeBatch_ = values_;
  }
  bool commitBatch() override {
    beforeBatch_.reset();
    return true;
  }
  void abandonBatch() override {
    // Needs a batch under way, since the optional is dereferenced unchecked. Keys added during the
    // batch vanish too, as the whole map is replaced.
    values_ = std::move(*beforeBatch_);
    beforeBatch_.reset();
  }

  template <typename T>
  T read(const std::string& key) const {
    const auto it = values_.find(key);
    // A missing key and one of another type both read as zero or an empty string; no conversion is
    // made, so getInt() on a stored 2.5f gives 0. hasKey() tells a missing key from a stored zero.
    if (it == values_.end()) return T{};
    const T* value = std::get_if<T>(&it->second);
    return value != nullptr ? *value : T{};
  }

  std::map<std::string, MemoryValue> values_;
  std::optional<std::map<std::string, MemoryValue>> beforeBatch_;
  std::string notSavedReason_;
};

}  // namespace

std::unique_ptr<PrefStore> makeMemoryPrefStore(std::string notSavedReason) {
  return std::make_unique<MemoryPrefStore>(std::move(notSavedReason));
}

}  // namespace outposts
