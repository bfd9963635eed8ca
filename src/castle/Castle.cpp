#include "castle/Castle.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/Object.h"

namespace outposts {

void Castle::update() {
  if (broken_ || lives > 0.0f) return;
  lives = 0.0f;
  broken_ = true;
  Object& part = object();
  if (fracture) {
    // The gate and the part named "1" are modelled upright in the world; every other broken
    // model turns with its part about the vertical axis.
    const bool upright = part.name() == "Castle gate" || part.name() == "1";
    const glm::quat turn = upright ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                                   : glm::angleAxis(glm::radians(part.yaw()), glm::vec3(0.0f, 1.0f, 0.0f));
    game().instantiate(fracture, part.position(), turn);
  }
  game().remove(part);
}

}  // namespace outposts
