/*
 * Holds what does not depend on the kind of store: texts for values, the default path, and
 * PrefBatch, which begins a batch when made and ends it once, by commit or by abandonment.
 */
#include "platform/PrefStore.h"

#include <cassert>
#include <charconv>
#include <filesystem>
#include <utility>

#include "platform/DataFolder.h"

namespace outposts {

const char* prefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "unknown";
}

std::string prefFloatText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

PrefBatch::PrefBatch(PrefStore& store) : store_(&store) { store.beginBatch(); }

PrefBatch::~PrefBatch() {
  if (store_ != nullptr) store_->abandonBatch();
}

bool PrefBatch::commit() {
  assert(store_ != nullptr && "commit() called twice on one PrefBatch");
  // store_ is null before commitBatch() runs, so the destructor does not abandon a batch that has
  // already ended, even one whose commit returned false.
  return std::exchange(store_, nullptr)->commitBatch();
}

std::string defaultPrefStorePath() {
  const std::filesystem::path home = playerDataHome();
  if (home.empty()) return "./outposts-prefs.sqlite";
  return (home / "prefs.sqlite").string();
}

}  // namespace outposts
