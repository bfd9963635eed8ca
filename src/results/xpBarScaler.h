// xpBarScaler: the experience bar — a bar whose length along its local z axis grows with
// the player's total experience, and an arrow that travels beside it.
//
// The bar is the object carrying this component; the arrow is another object in the same
// parent space. The experience is read at the bar's start and, in a scene that holds an
// object named "___SceneGraph", once more 0.5 s after the battle has finished.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Step.h"

namespace outposts {

class xpBarScaler : public Component {
 public:
  // --- Fields, in declaration order ---
  float xp = 0.0f;
  ObjectRef arrowObject;
  bool fetchPrefs = false;

  void start() override;
  void update() override;

  Step delayedFetch();
};

}  // namespace outposts
