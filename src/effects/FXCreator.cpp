/*
 * Runs clouds as waiting steps that hand over through canCreateCloud: beginClouds() or
 * createCloud() sets it after a wait, and update() answers by starting the next createCloud().
 */
#include "effects/FXCreator.h"

#include <glm/gtc/quaternion.hpp>

namespace outposts {

void FXCreator::start() { startStep(beginClouds()); }

Step FXCreator::beginClouds() {
  if (game().random().fraction() <= cloudFxCreationChance) co_return;
  canCreateCloud = false;
  co_await wait(static_cast<float>(game().random().range(5, 20)));
  // Drawn once for the scene: 30 to 59, so clouds come 36 to 70.8 s apart.
  cloudCreationDelay = static_cast<float>(game().random().range(30, 60));
  canCreateCloud = true;
}

void FXCreator::update() {
  if (canCreateCloud) startStep(createCloud());
}

Step FXCreator::createCloud() {
  canCreateCloud = false;
  // Each cloud draws its side anew, so several in a row may share one.
  const glm::vec3 at = game().random().fraction() > 0.5f ? kRightStart : kLeftStart;
  if (!cloudFX.empty() && cloudFX.front()) {
    const glm::quat turned = glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    game().instantiate(cloudFX.front(), at, turned).setName("CloudFX");
  }
  co_await wait(cloudCreationDelay * 1.2f);
  canCreateCloud = true;
}

}  // namespace outposts
