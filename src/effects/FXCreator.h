// FXCreator: now and then sends a cloud across a battle map.
//
// One per map that wants clouds. When it starts, one draw decides whether this scene gets
// clouds at all (about seven scenes in ten do); if so, after a first pause of 5 to 19 s a
// copy of the first cloud template is made every cloudCreationDelay × 1.2 s, alternately
// drawn from the right or the left edge of the map. The copies (named "CloudFX") carry a
// CloudMover, which drifts them across and removes them. Waits run in game time.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Game.h"
#include "platform/Step.h"

namespace outposts {

class FXCreator : public Component {
 public:
  // Where a cloud starts: on the right it drifts left, on the left it drifts right.
  static constexpr glm::vec3 kRightStart{15.0f, 0.6f, -3.5f};
  static constexpr glm::vec3 kLeftStart{-15.0f, 0.6f, -3.0f};

  std::vector<Prefab> cloudFX;          // cloud templates; only the first is used
  float cloudFxCreationChance = 0.3f;   // a first draw at or below it: no clouds in this scene
  bool canCreateCloud = false;          // a cloud may be created now
  float cloudCreationDelay = 0.0f;      // seconds; the pause between clouds is 1.2 times it

  void start() override;  // starts the first pause, or gives up on clouds
  void update() override; // starts the cloud step while canCreateCloud is set

  Step beginClouds();
  Step createCloud();
};

}  // namespace outposts
