/*
 * Holds two components that adjust interface objects to the screen. The first picks a sideways
 * shift from the screen's aspect ratio; the second shows and hides a panel on pointer events and
 * nudges it inside the edges. Both work from a remembered starting position, so repeated
 * adjustments do not add up.
 */
#include "frontend/fixButtonPositionOnAllResolutions.h"

#include "platform/Game.h"
#include "platform/Input.h"

namespace outposts {

void fixButtonPositionOnAllResolutions::start() {
  initialPosition = object().localPosition().x;
  // Saved before shift() overwrites positionFix, which is also where the result goes.
  sceneFix_ = positionFix;
  shift();
}

void fixButtonPositionOnAllResolutions::onScreenChange() { shift(); }

void fixButtonPositionOnAllResolutions::shift() {
  const Screen& screen = game().screen();
  const float a = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  bool mirrored = true;
  if (a > 1.6f && a <= 1.67f) {
    positionFix = 0.0f;
    mirrored = false;
  } else if (a > 1.67f && a <= 1.78f) {
    // At 16:9 this is (1.778 - 1.67) * 3.4, about 0.37: an object at x = 3 moves to 3.37, one at
    // -3 to -3.37.
    positionFix = (a - 1.67f) * 3.4f;
  } else if (a >= 1.5f && a <= 1.6f) {
    positionFix = -(1.67f - a) * 3.0f;
  } else if (a >= 1.3f && a < 1.5f) {
    positionFix = -(1.67f - a) * 5.2f;
  } else {
    positionFix = sceneFix_;
    mirrored = false;
  }
  // The rule is written for the right half; the left half takes the opposite sign. The scene's own
  // shift is applied as given.
  if (mirrored && initialPosition < 0.0f) positionFix = -positionFix;
  glm::vec3 local = object().localPosition();
  local.x = initialPosition + positionFix;
  object().setLocalPosition(local);
}

void buttonStats::start() {
  stats = object().findChild("Stats");
  if (stats)
    if (const UIRect* rect = stats->get<UIRect>()) built_ = rect->anchoredPosition;
  show(false);
}

void buttonStats::update() {
  if (touchHeld_) {
    const Input& input = game().input();
    if (input.touchCount() == 0) {
      // The touch lifted before the time was up, so the panel stays hidden.
      touchHeld_ = false;
    } else if (game().clock().unscaledTime() - touchSince_ >= kLongTouchSeconds) {
      show(true);
    }
  }
  if (stats && stats->activeSelf()) keepInsideScreen();
}

void buttonStats::pointerEnter() {
  // A touch comes over the button as it presses it: it shows the panel only when held.
  if (game().input().touchCount() == 0) show(true);
}

void buttonStats::pointerExit() {
  // Forgetting the touch stops update() from showing the panel after the pointer has left.
  touchHeld_ = false;
  show(false);
}

void buttonStats::pointerDown() {
  show(false);
  // False for a mouse press, which therefore never starts the long-touch timer.
  touchHeld_ = game().input().touchCount() > 0;
  touchSince_ = game().clock().unscaledTime();
}

void buttonStats::show(bool on) {
  if (!stats) return;
  stats->setActive(on);
  if (on) keepInsideScreen();
}

void buttonStats::keepInsideScreen() {
  UIRect* rect = stats ? stats->get<UIRect>() : nullptr;
  if (!rect) return;
  // Back to the built place before measuring, so that screenRect() gives the unshifted panel and
  // the shift is worked out afresh.
  rect->anchoredPosition = built_;
  const Screen& screen = game().screen();
  const float unit = rect->unitScale();
  const float margin = kMarginPoints * (screen.dpiScale > 0.0f ? screen.dpiScale : 1.0f);
  const Rect r = rect->screenRect();
  // Pixels to move it by on each axis: onto the screen from the low edge, else from the high one.
  auto shift = [margin](float lo, float size, float extent) {
    // With a margin of 4 and an extent of 800, a panel 200 wide at -10 moves by 14, and one at 650
    // by 796 - 850 = -54.
    if (size + 2.0f * margin >= extent) return (extent - size) / 2.0f - lo;  // too large: centred
    if (lo < margin) return margin - lo;
    if (lo + size > extent - margin) return extent - margin - (lo + size);
    return 0.0f;
  };
  const glm::vec2 by{shift(r.x, r.width, static_cast<float>(screen.width)),
                     shift(r.y, r.height, static_cast<float>(screen.height))};
  // The shift is in pixels; dividing by the unit scale turns it into the rectangle's own units.
  if (unit > 0.0f) rect->anchoredPosition = built_ + by / unit;
}

}  // namespace outposts
