#include "app/PrefsCommand.h"

#include <algorithm>

#include "platform/PrefStore.h"

namespace outposts {

namespace {

std::string escapeForLine(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\\': escaped += "\\\\"; break;
      case '\t': escaped += "\\t"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

int runPrefsCommand(const std::string& action, const std::string& key,
                    const std::string& storePath, std::ostream& out, std::ostream& err) {
  // Arguments are checked before the store is opened, so a typo never creates a file.
  const bool takesKey = action == "get";
  if (!takesKey && action != "list" && action != "reset") {
    err << "unknown prefs action \"" << action << "\" (expected get, list or reset)\n";
    return 2;
  }
  if (takesKey && key.empty()) {
    err << "prefs get needs a KEY\n";
    return 2;
  }
  if (!takesKey && !key.empty()) {
    err << "prefs " << action << " takes no key (got \"" << key << "\")\n";
    return 2;
  }

  PrefStoreOpenResult opened = openSqlitePrefStore(storePath);
  if (!opened.message.empty()) err << opened.message << '\n';
  if (opened.access == PrefStoreAccess::Unread) return 1;
  // A store the game cannot write is read from a copy in memory: get and list still show
  // it, and a reset, which would clear only the copy, is refused.
  PrefStore& store = *opened.store;

  if (action == "get") {
    // The store has no per-key type query, and list() of a preference file is small.
    const std::vector<PrefEntry> entries = store.list();
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const PrefEntry& entry) { return entry.key == key; });
    if (it == entries.end()) {
      err << "no key \"" << key << "\" in " << storePath << '\n';
      return 1;
    }
    out << it->value << '\n';
    return 0;
  }

  if (action == "list") {
    for (const PrefEntry& entry : store.list()) {
      out << escapeForLine(entry.key) << '\t' << prefTypeName(entry.type) << '\t'
          << escapeForLine(entry.value) << '\n';
    }
    return 0;
  }

  if (opened.access != PrefStoreAccess::Saving) {
    err << "cannot reset " << storePath << ": " << store.notSavedReason() << "; nothing was cleared\n";
    return 1;
  }
  const size_t count = store.list().size();
  store.clear();
  err << "cleared " << count << (count == 1 ? " key" : " keys") << " from " << storePath << '\n';
  return 0;
}

}  // namespace outposts
