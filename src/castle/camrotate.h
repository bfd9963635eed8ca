// camrotate: the castle battle's quarter-turn button. At its start it stores 1 in the
// preference key "camera"; each turn swings the main camera by 90 degrees about the vertical
// through its view's centre (CamController::turn) and flips "camera" between 1 and 0, which the on-screen joystick reads to decide
// whether its axes are inverted.
#pragma once

#include "platform/Component.h"

namespace outposts {

class camrotate : public Component {
 public:
  static constexpr float kTurnDegrees = 90.0f;

  void start() override;
  void camrotation();
};

}  // namespace outposts
