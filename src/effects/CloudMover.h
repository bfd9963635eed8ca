// CloudMover: drifts a cloud across the map and removes it once it is well past the edge.
//
// On the cloud template that FXCreator copies. At creation it draws its speed and takes
// its direction from where it was made (a cloud at x >= 0 drifts towards negative x, one
// below 0 towards positive x); every frame it moves by (dir × 0.1, 0, 0.035) × frame time ×
// speed in world space, and beyond x = ±25 it asks for its own removal.
#pragma once

#include "platform/Component.h"

namespace outposts {

class CloudMover : public Component {
 public:
  static constexpr float kRemovalX = 25.0f;  // |x| beyond which the cloud goes

  float speed = 0.0f;  // drift speed factor: a whole number from 2 to 11, drawn at creation
  float dir = 0.0f;    // −1 or +1 along x, set at creation

  void awake() override;
  void update() override;
};

}  // namespace outposts
