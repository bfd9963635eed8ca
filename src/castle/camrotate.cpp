/*
 * Turns the camera and flips the stored preference in the same call.
 */
#include "castle/camrotate.h"

#include <glm/gtc/quaternion.hpp>

#include "castle/CamController.h"
#include "platform/Game.h"

namespace outposts {

void camrotate::start() { game().prefs().setInt("camera", 1); }

void camrotate::camrotation() {
  Game& g = game();
  CamController::turn(g, kTurnDegrees);
  // Any value other than 1 becomes 1.
  g.prefs().setInt("camera", g.prefs().getInt("camera") == 1 ? 0 : 1);
}

}  // namespace outposts
