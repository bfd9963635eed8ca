// CamController: the castle battle's camera controller, on the main camera. On the desktop
// (no object named "Mobile") the keys a, d, w, s pan the camera along its own right and up
// axes and the wheel moves it along its view axis; in the touch scheme the pan buttons of
// Mobile move it instead, and the touch hook here (run while camEnabled) moves nothing.
// Its values are process-wide, game.shared<CamController::Shared>(), loaded by Settings.
#pragma once

#include "castle/CastleState.h"
#include "platform/Component.h"

namespace outposts {

class CamController : public Component {
 public:
  using Shared = CamControllerState;

  void update() override;

  // Touches seen by the touch hook in the latest frame in which it ran.
  int touchesSeen = 0;
};

}  // namespace outposts
