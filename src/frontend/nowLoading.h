// nowLoading: the loading plane. It waits under the scene and, when a loader asks for the
// fade (canFade), comes in front of everything and turns opaque in 0.5 s, staying so until
// the scene changes.
//
// The request is process-wide (Game::shared<LoadingFadeRequest>(), shared with the battle's
// results panel): any code about to change scene with a fade raises it; the plane of the
// next scene lowers it at its start.
#pragma once

#include <glm/vec3.hpp>

#include "game/PresentationFlags.h"
#include "platform/Component.h"
#include "platform/Step.h"

namespace outposts {

class nowLoading : public Component {
 public:
  static constexpr glm::vec3 kWaitingPosition{0.0f, -3.0f, 0.0f};
  static constexpr glm::vec3 kFadingPosition{0.0f, 7.5f, 0.0f};

  bool fadeFlag = false;

  void start() override;
  void update() override;

  // Raises the fade request of the whole game.
  static void requestFade(Game& game);

 private:
  Step fade();
  void setAlpha(float alpha);
};

}  // namespace outposts
