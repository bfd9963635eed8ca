/*
 * Fits the camera's lens and rotation to the screen through fitGround, at start and on each screen
 * change.
 */
#include "platform/TopDownFit.h"

#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/KeepsUpright.h"
#include "platform/Object.h"

namespace outposts {

void TopDownFit::start() {
  // Saved before the first fit: each turn is composed on this rotation, so repeated fits do not
  // add up.
  rest_ = object().rotation();
  fit();
}

void TopDownFit::onScreenChange() {
  fit();
  tellViewChanged(game());
}

void TopDownFit::fit() {
  const Screen& screen = game().screen();
  Camera* camera = object().get<Camera>();
  // Without a camera or a screen area, the lens and turned_ keep their last values.
  if (!camera || screen.width <= 0 || screen.height <= 0) return;
  const GroundFit lens =
      fitGround(request, {static_cast<float>(screen.width), static_cast<float>(screen.height)}, screen.dpiScale);
  camera->orthographicSize = lens.orthographicSize;
  turned_ = lens.quarterTurn;
  // Set only when it changes: the lens as built stays bit for bit.
  const glm::quat rotation = turned_ ? quarterTurnAboutY() * rest_ : rest_;
  if (object().rotation() != rotation) {
    object().setRotation(rotation);
    KeepsUpright::turnAll(game(), groundTurnOf(camera));
  }
}

}  // namespace outposts
