// backToButton: a back button (an object named "BackButton") and the Escape key both lead
// to the scene `backTo`. A tap plays the click and leaves 0.15 s later; Escape leaves at
// once, after all frame updates. Neither fades.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/Step.h"

namespace outposts {

class backToButton : public Component {
 public:
  static constexpr float kClickWait = 0.15f;

  std::string backTo;
  std::string menuClickSfx = "tap";
  RaycastHit hitInfo;

  void update() override;
  void lateUpdate() override;

 private:
  Step tapStep();
};

}  // namespace outposts
