/*
 * Sets the removal timer on creation, then answers trigger contacts by tag, either freezing onto
 * the unit or going early.
 */
#include "castle/Arrow.h"

#include "platform/Game.h"
#include "platform/Object.h"
#include "platform/Physics.h"

namespace outposts {

void Arrow::awake() { game().remove(object(), kLifetime); }

void Arrow::onTriggerEnter(Collider& other) {
  Object& hit = other.object();
  if (hit.tag() == "Enemy") {
    if (RigidBody* body = object().get<RigidBody>()) {
      // Kinematic, the body no longer falls or flies on.
      body->velocity = glm::vec3(0.0f);
      body->isKinematic = true;
    }
    object().setParent(&hit, true);
  } else if (hit.tag() == "Battle ground") {
    game().remove(object());
  }
}

}  // namespace outposts
