// Arrow: a flying arrow (a rigid body with a trigger collider). It sticks into the first
// "Enemy" unit it touches and moves with it from then on, vanishes on touching the
// "Battle ground", passes through everything else, and goes 5 seconds after it was made.
#pragma once

#include "platform/Component.h"

namespace outposts {

class Arrow : public Component {
 public:
  static constexpr float kLifetime = 5.0f;

  void awake() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace outposts
