/*
 * Copies position only; the object's rotation and scale stay its own.
 */
#include "effects/followTarget.h"

namespace outposts {

void followTarget::update() {
  if (Object* target = targetToFollow.get()) object().setPosition(target->position() + offset);
}

}  // namespace outposts
