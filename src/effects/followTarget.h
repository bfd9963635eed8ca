// followTarget: keeps its object at another object's position plus an offset.
//
// Every frame it places the object at targetToFollow's world position + offset; while the
// followed object is missing (never set, or removed) it stays where it is.
#pragma once

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class followTarget : public Component {
 public:
  ObjectRef targetToFollow;
  glm::vec3 offset{0.0f};  // world units from the followed object

  void update() override;
};

}  // namespace outposts
