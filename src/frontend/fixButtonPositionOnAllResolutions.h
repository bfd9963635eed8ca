// fixButtonPositionOnAllResolutions: at its start, shifts its object sideways by the shape
// of the screen, away from the centre line on screens wider than 1.67 : 1 and towards it on
// narrower ones (mirrored on each side); outside 1.3 … 1.78 it applies the shift it was
// given. A screen that changes shape later (a window resized, a phone turned) shifts it
// again from the same start, as if it had started on that screen.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/UI.h"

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
// over the button and hidden when it leaves or presses the button. The interface tells it
// the pointer's coming, going and pressing (UI.h, PointerListener). A touch has no hover:
// one held on the button for kLongTouchSeconds shows the panel until it lifts.
//
// While it shows, a panel with an interface rectangle is kept wholly inside the screen,
// kMarginPoints from its edges: it is moved from where it was built by as little as needed,
// every frame, so that a card at the screen's edge, a small screen or a resize never cut it.
class buttonStats : public Component, public PointerListener {
 public:
  static constexpr float kLongTouchSeconds = 0.4f;  // real seconds
  static constexpr float kMarginPoints = 4.0f;

  Object* stats = nullptr;

  void start() override;
  void update() override;
  void pointerEnter() override;
  void pointerExit() override;
  void pointerDown() override;

 private:
  void show(bool on);
  void keepInsideScreen();
  glm::vec2 built_{0.0f};  // the panel's anchoredPosition as built
  bool touchHeld_ = false;
  float touchSince_ = 0.0f;
};

}  // namespace outposts
