/*
 * Centres its object on the ground the camera sees and scales it to span that view plus an
 * overlap.
 */
#include "platform/ViewCover.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/GroundView.h"

namespace outposts {

void ViewCover::start() {
  started_ = true;
  restScale_ = object().localScale();
  cover();
}

void ViewCover::viewChanged() {
  // Before start() restScale_ is not yet recorded, so an early call is ignored.
  if (started_) cover();
}

void ViewCover::cover() {
  Object* cameraObject = camera_.get();
  Camera* camera = cameraObject ? cameraObject->get<Camera>() : nullptr;
  if (!camera) {
    // The camera found is kept in camera_ and looked up again once it is gone.
    camera = Camera::main(game());
    if (!camera) return;
    camera_ = &camera->object();
  }
  const GroundView view = groundViewOf(*camera);
  const glm::vec2 half = view.worldHalf() + glm::vec2(overlap);
  Object& self = object();
  // Growing from restScale_ lets the object shrink back; a half-width of 30 with overlap 5 needs
  // scale 70.
  const glm::vec3 scale{std::max(restScale_.x, 2.0f * half.x), restScale_.y, std::max(restScale_.z, 2.0f * half.y)};
  if (self.localScale() != scale) self.setLocalScale(scale);
  glm::vec3 at = self.position();
  if (at.x != view.centre.x || at.z != view.centre.z) self.setPosition({view.centre.x, at.y, view.centre.z});
}

}  // namespace outposts
