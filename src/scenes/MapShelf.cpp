/*
 * Finds and names shelf entries for the menus; the player's list is ordered by the title shown,
 * not by the scene's name.
 */
#include "scenes/MapShelf.h"

#include <algorithm>
#include <cctype>

namespace outposts {

namespace {

// Titles are sorted as a reader expects: "alpha" beside "Alpha", "Map 2" before "Map 10".
std::string sortKey(std::string text) {
  // The cast keeps std::tolower defined for negative chars, such as the bytes of UTF-8 letters.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string ShelfEntry::shownTitle() const {
  if (!file.title.empty()) return file.title;
  if (!file.scene.empty()) return file.scene;
  return std::filesystem::path(file.path).filename().string();
}

std::string ShelfEntry::faultText() const {
  const std::string prefix = file.shown + ": ";
  // Matches only at the start: with shown "a.json", "a.json: bases[0]: x" gives "bases[0]: x".
  if (file.fault.rfind(prefix, 0) == 0) return file.fault.substr(prefix.size());
  return file.fault;
}

const ShelfEntry* MapShelf::find(std::string_view scene) const {
  for (const ShelfEntry& entry : entries)
    if (!entry.broken() && entry.file.scene == scene) return &entry;
  return nullptr;
}

std::vector<const ShelfEntry*> MapShelf::playersOwn() const {
  std::vector<const ShelfEntry*> own;
  for (const ShelfEntry& entry : entries)
    if (entry.playersOwn) own.push_back(&entry);
  // Titles differing only in case compare equal and keep their reading order.
  std::stable_sort(own.begin(), own.end(), [](const ShelfEntry* a, const ShelfEntry* b) {
    return naturalLess(sortKey(a->shownTitle()), sortKey(b->shownTitle()));
  });
  return own;
}

}  // namespace outposts
