/*
 * Fixes a random speed and a direction towards the middle once, in awake(); update() then drifts
 * the object by frame time and asks for its removal past either limit.
 */
#include "effects/CloudMover.h"

#include <glm/vec3.hpp>

#include "platform/Game.h"
#include "platform/Object.h"

namespace outposts {

void CloudMover::awake() {
  speed = static_cast<float>(game().random().range(2, 12));
  dir = object().position().x >= 0.0f ? -1.0f : 1.0f;
}

void CloudMover::update() {
  const float step = game().clock().deltaTime() * speed;
  object().translate(glm::vec3(dir * 0.1f, 0.0f, 0.035f) * step, Space::World);
  const float x = object().position().x;
  if (x > kRemovalX || x < -kRemovalX) game().remove(object());
}

}  // namespace outposts
