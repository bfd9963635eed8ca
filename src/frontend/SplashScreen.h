// SplashScreen: shows the title while its spinner turns, then loads the main menu after
// 3 s of game time, without a fade.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Step.h"

namespace outposts {

class SplashScreen : public Component {
 public:
  static constexpr float kShowSeconds = 3.0f;
  static constexpr float kSpinDegreesPerFrame = 5.0f;

  ObjectRef loadingspinner;

  void start() override;
  void update() override;  // the spinner turns 5° about its own z axis each frame

 private:
  Step loadMenu();
};

}  // namespace outposts
