/*
 * Steps the object's local z down by game time and wraps to kTop, dropping any overshoot.
 */
#include "effects/ScanLineMover.h"

#include "platform/Game.h"
#include "platform/Object.h"

namespace outposts {

void ScanLineMover::update() {
  glm::vec3 p = object().localPosition();
  p.z -= kSpeed * game().clock().deltaTime();
  if (p.z < kBottom) p.z = kTop;
  object().setLocalPosition(p);
}

}  // namespace outposts
