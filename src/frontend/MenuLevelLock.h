// MenuLevelLock: the lock covers of the level selection. At its start it reads
// "SavedLevel1" … "SavedLevel16"; every frame it hides the cover of level N + 1 when
// "SavedLevelN" held 1 (N from 1 to 15). A hidden cover is never shown again by it, and a
// key written while the scene runs counts from the next visit.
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

  // The cover of `level` (2 … 16), by level number.
  ObjectRef& coverOf(int level) { return levelUnlocked.at(static_cast<size_t>(level - 2)); }
};

}  // namespace outposts
