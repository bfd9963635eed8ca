// LockedLevelNotice: what a tap on a locked level does — its lock cover shakes from side to
// side for kShakeSeconds, dying away, and the "locked" sound plays — so that the player sees
// the level is shut rather than wondering whether the tap was missed.
//
// On the object of a level list's MenuLevelLock, with an audio source; reacts in update to
// the menus' tap (MenuGesture's menuTap) on an object named "LockCover_NN". The shake is a
// timed step of this component that moves the cover's local x and puts it back.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Step.h"

namespace outposts {

class LockedLevelNotice final : public Component {
 public:
  static constexpr float kShakeSeconds = 0.4f;
  static constexpr float kShakeWidth = 0.15f;  // the first swing [units]
  static constexpr float kSwingsPerSecond = 9.0f;
  static constexpr const char* kSound = "locked";

  void update() override;

 private:
  Step shake(ObjectRef cover);
};

}  // namespace outposts
