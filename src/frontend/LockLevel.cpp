/*
 * Walks the worlds and levels in a nested loop and tests each key before writing, so saved
 * progress survives.
 */
#include "frontend/LockLevel.h"

#include <string>

#include "platform/Game.h"

namespace outposts {

void LockLevel::LockLevels() {
  const Shared& grid = game().shared<Shared>();
  PrefStore& prefs = game().prefs();
  for (int w = 1; w <= grid.worlds; ++w) {
    for (int l = 2; l <= grid.levels; ++l) {
      // After the walk these hold the last pair visited, 4 and 20 with the default grid.
      worldIndex = w;
      levelIndex = l;
      const std::string key = "scene" + std::to_string(w) + ":" + std::to_string(l);
      if (!prefs.hasKey(key)) prefs.setInt(key, 0);
    }
  }
}

}  // namespace outposts
