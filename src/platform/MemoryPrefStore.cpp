#include <map>
#include <string>
#include <variant>

#include "platform/PrefStore.h"

namespace outposts {

namespace {

// The alternatives are in PrefType order, so a value's index() is its type.
using MemoryValue = std::variant<int32_t, float, std::string>;

class MemoryPrefStore final : public PrefStore {
 public:
  int32_t getInt(const std::string& key) override { return read<int32_t>(key); }
  float getFloat(const std::string& key) override { return read<float>(key); }
  std::string getString(const std::string& key) override { return read<std::string>(key); }

  void setInt(const std::string& key, int32_t value) override { values_[key] = value; }
  void setFloat(const std::string& key, float value) override { values_[key] = value; }
  void setString(const std::string& key, const std::string& value) override {
    values_[key] = value;
  }

  bool hasKey(const std::string& key) override { return values_.contains(key); }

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

  void clear() override { values_.clear(); }

 private:
  template <typename T>
  T read(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return T{};
    const T* value = std::get_if<T>(&it->second);
    return value != nullptr ? *value : T{};
  }

  std::map<std::string, MemoryValue> values_;
};

}  // namespace

std::unique_ptr<PrefStore> makeMemoryPrefStore() { return std::make_unique<MemoryPrefStore>(); }

}  // namespace outposts
