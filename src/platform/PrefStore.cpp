#include "platform/PrefStore.h"

#include <cassert>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <utility>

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
  return std::exchange(store_, nullptr)->commitBatch();
}

namespace {

// An unset variable and an empty one mean the same to the XDG rules, and to us.
const char* nonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

std::string defaultPrefStorePath() {
  namespace fs = std::filesystem;
  // The XDG base directory rules say a relative XDG_DATA_HOME is invalid and must be
  // ignored; honouring it would scatter stores around whatever directory we started in.
  if (const char* dataHome = nonEmptyEnv("XDG_DATA_HOME");
      dataHome != nullptr && fs::path(dataHome).is_absolute()) {
    return (fs::path(dataHome) / "outposts" / "prefs.sqlite").string();
  }
  if (const char* home = nonEmptyEnv("HOME")) {
    return (fs::path(home) / ".local" / "share" / "outposts" / "prefs.sqlite").string();
  }
  return "./outposts-prefs.sqlite";
}

}  // namespace outposts
