#include "platform/KeepsUpright.h"

#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/GroundView.h"

namespace outposts {

void KeepsUpright::start() {
  restRotation_ = object().localRotation();
  restPlace_ = object().localPosition();
  if (Camera* camera = Camera::main(game())) {
    camera_ = &camera->object();
    cameraSeen_ = camera->object().rotation();
    apply(groundTurnOf(camera));
  }
}

void KeepsUpright::lateUpdate() {
  Object* cameraObject = camera_.get();
  if (!cameraObject) return;
  // The common case, a camera that has not turned, costs one comparison.
  const glm::quat seen = cameraObject->rotation();
  if (seen == cameraSeen_) return;
  cameraSeen_ = seen;
  apply(groundTurnOf(cameraObject->get<Camera>()));
}

void KeepsUpright::apply(const glm::quat& turn) {
  if (turn == applied_) return;
  applied_ = turn;
  object().setLocalRotation(turn * restRotation_);
  if (turnsPlace) object().setLocalPosition(turn * restPlace_);
}

}  // namespace outposts
