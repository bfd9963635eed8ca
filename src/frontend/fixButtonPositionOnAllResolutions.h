// fixButtonPositionOnAllResolutions: at its start, shifts its object sideways by the shape
// of the screen, away from the centre line on screens wider than 1.67 : 1 and towards it on
// narrower ones (mirrored on each side); outside 1.3 … 1.78 it applies the shift it was
// given. A screen that changes shape later (a window resized, a phone turned) shifts it
// again from the same start, as if it had started on that screen.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class fixButtonPositionOnAllResolutions : public Component {
 public:
  float positionFix = 0.0f;
  float initialPosition = 0.0f;

  void start() override;
  void onScreenChange() override;

 private:
  void shift();
  float sceneFix_ = 0.0f;  // the shift the scene gave, kept for shapes outside the rule
};

// buttonStats: a button's statistics panel (its child "Stats"), shown while the pointer is
// over the button. The interface calls the three pointer events.
class buttonStats : public Component {
 public:
  Object* stats = nullptr;

  void start() override;
  void pointerEnter();
  void pointerExit();
  void pointerDown();
};

}  // namespace outposts
