// waveCircleManager: the ring that marks the base a backup troop is heading for. It stays
// at least 3 s, then removes its object once its backup column is gone (or was never made).
//
// A component of the ring template; createWave() sets `target`.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Step.h"

namespace outposts {

class waveCircleManager : public Component {
 public:
  ObjectRef target;        // the backup troop column the ring waits for
  bool runUpdate = false;  // the ring may remove itself

  static constexpr float kShortestShow = 3.0f;  // seconds

  void start() override;
  void update() override;
  Step startUp();
};

}  // namespace outposts
