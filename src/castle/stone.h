// stone: a short-lived projectile that goes 0.8 seconds after it was made. Which objects
// throw stones is up to the scene's templates.
#pragma once

#include "platform/Component.h"

namespace outposts {

class stone : public Component {
 public:
  static constexpr float kLifetime = 0.8f;

  void awake() override;
};

}  // namespace outposts
