// DestroyDelayed: removes its object five seconds of game time after it starts. The delay
// is fixed; templates that need another one use DeleteParticles.
#pragma once

#include "platform/Component.h"

namespace outposts {

class DestroyDelayed : public Component {
 public:
  static constexpr float destroyTime = 5.0f;  // seconds

  void start() override;
};

}  // namespace outposts
