// MenuLevelLock: the lock covers of a level list — the level selection and the conquest
// level list alike. At its start it reads "SavedLevel1" … "SavedLevel16"; every frame it
// hides the cover of level N + 1 when "SavedLevelN" held 1 (N from 1 to 15). A hidden cover
// is never shown again by it, and a key written while the scene runs counts from the next
// visit. Which levels have a cover at all is locksLevel(): the same in every list.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class MenuLevelLock : public Component {
 public:
  static constexpr int kCovers = 15;   // levels 2 … 16
  static constexpr int kReached = 16;  // "SavedLevel1" … "SavedLevel16"

  // levelUnlocked[i] is the cover of level i + 2 (level2Unlocked … level16Unlocked); empty
  // for a level without a cover.
  std::array<ObjectRef, kCovers> levelUnlocked;
  // levelReached[i] is the value read from "SavedLevel" + (i + 1).
  std::array<int32_t, kReached> levelReached{};

  void start() override;
  void update() override;

  // The levels a list shows behind a cover until the level before is won: each castle
  // battle opens the next, and the last one, level 10, opens the conquest campaign at 11.
  static constexpr int kFirstLocked = 2;
  static constexpr int kLastLocked = 11;
  static constexpr bool locksLevel(int level) { return level >= kFirstLocked && level <= kLastLocked; }

  // The cover of `level` (2 … 16), by level number.
  ObjectRef& coverOf(int level) { return levelUnlocked.at(static_cast<size_t>(level - 2)); }
};

}  // namespace outposts
