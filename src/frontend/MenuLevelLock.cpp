/*
 * Copies the saved keys once at start; update then works from that copy and skips levels whose
 * cover reference is empty.
 */
#include "frontend/MenuLevelLock.h"

#include <string>

#include "platform/Game.h"

namespace outposts {

void MenuLevelLock::start() {
  for (int n = 1; n <= kReached; ++n)
    levelReached[static_cast<size_t>(n - 1)] = game().prefs().getInt("SavedLevel" + std::to_string(n));
}

void MenuLevelLock::update() {
  // Stops at kCovers: one more would ask coverOf for level 17, and at() would throw.
  for (int n = 1; n <= kCovers; ++n) {
    if (levelReached[static_cast<size_t>(n - 1)] != 1) continue;
    if (Object* cover = coverOf(n + 1).get()) cover->setActive(false);
  }
}

}  // namespace outposts
