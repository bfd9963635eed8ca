#include "castle/camrotate.h"

#include <glm/gtc/quaternion.hpp>

#include "castle/CastleUi.h"
#include "platform/Game.h"

namespace outposts {

void camrotate::start() { game().prefs().setInt("camera", 1); }

void camrotate::camrotation() {
  Game& g = game();
  if (Object* camera = castleUi::mainCameraObject(g))
    camera->setLocalRotation(camera->localRotation() *
                             glm::angleAxis(glm::radians(kTurnDegrees), glm::vec3(0.0f, 1.0f, 0.0f)));
  g.prefs().setInt("camera", g.prefs().getInt("camera") == 1 ? 0 : 1);
}

}  // namespace outposts
