#include "platform/ScreenAnchor.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Game.h"

namespace outposts {

namespace {

// The least scale: a box that cannot fit at all is drawn tiny rather than turned inside out.
constexpr float kLeastScale = 0.01f;

Camera* cameraOf(const ObjectRef& ref) {
  Object* o = ref.get();
  return o ? o->get<Camera>() : nullptr;
}

}  // namespace

void ScreenAnchor::start() {
  started_ = true;
  height_ = object().position().y;
  restRotation_ = object().localRotation();
  restScale_ = object().localScale();
  place();
}

float ScreenAnchor::scaleFor(const GroundView& view) const {
  float s = interfaceScale(view, game().screen().dpiScale, smallestTarget);
  if (!keepInside) return s;
  const glm::vec2 design{kDesignHalfWidth, kDesignHalfHeight};
  for (int axis = 0; axis < 2; ++axis) {
    const float h = view.half[axis];
    const float at = anchor[axis] * h;                 // the anchor point on the screen
    const float designAt = anchor[axis] * design[axis];  // and in the design frame
    const float above = keepMax[axis] - designAt;        // the box's reach past the anchor
    const float below = designAt - keepMin[axis];
    if (above > 0.0f) s = std::min(s, (h - margin - at) / above);
    if (below > 0.0f) s = std::min(s, (h - margin + at) / below);
  }
  return std::max(s, kLeastScale);
}

void ScreenAnchor::place() {
  if (!started_) return;  // its rest scale and rotation are noted at start
  Camera* camera = cameraOf(camera_);
  if (!camera) {
    camera = Camera::main(game());
    if (!camera) return;
    camera_ = &camera->object();
  }
  const GroundView view = groundViewOf(*camera);
  scale_ = scaleFor(view);
  const glm::vec2 design{kDesignHalfWidth, kDesignHalfHeight};
  const glm::vec2 origin = anchor * view.half - scale_ * (anchor * design);
  Object& self = object();
  const glm::vec3 position = view.toWorld(origin, height_);
  const glm::quat rotation = view.turn * restRotation_;
  const glm::vec3 scale{restScale_.x * scale_, restScale_.y, restScale_.z * scale_};
  // Set only what changed: on the design screen nothing is touched at all.
  if (self.position() != position) self.setPosition(position);
  if (self.localRotation() != rotation) self.setLocalRotation(rotation);
  if (self.localScale() != scale) self.setLocalScale(scale);
}

}  // namespace outposts
