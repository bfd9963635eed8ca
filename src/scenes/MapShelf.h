// MapShelf: every map and level file the scene list read — the shipped ones and the
// player's own (their folders and --map) — with its title and, for a broken one, its first
// fault, for the menus that list maps by title ("More maps").
//
// Lives in Game::shared<MapShelf>(); filled once by registerScenes, at start-up, and read
// when a menu scene is built. A broken file is on the shelf but never in the catalogue.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/SceneFiles.h"

namespace outposts {

struct ShelfEntry {
  SceneFileEntry file;
  bool level = false;       // a castle level; else a conquest map
  bool playersOwn = false;  // from the player's folders or --map; else shipped

  bool broken() const { return !file.fault.empty(); }
  // What the menus call it: its title, else its scene, else its file name.
  std::string shownTitle() const;
  // Its first fault without the file name that begins it ("bases[0]: ..."); "" when good.
  std::string faultText() const;
};

struct MapShelf {
  std::vector<ShelfEntry> entries;  // shipped levels, shipped maps, then the player's, as read
  std::filesystem::path playerMaps;  // where the player's maps go; "" none

  // The good entry of `scene`; null when no good file builds it.
  const ShelfEntry* find(std::string_view scene) const;
  // The player's entries, good and broken, in the natural order of their titles.
  std::vector<const ShelfEntry*> playersOwn() const;
};

}  // namespace outposts
