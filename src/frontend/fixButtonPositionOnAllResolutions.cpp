#include "frontend/fixButtonPositionOnAllResolutions.h"

#include "platform/Game.h"

namespace outposts {

void fixButtonPositionOnAllResolutions::start() {
  initialPosition = object().localPosition().x;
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
    positionFix = (a - 1.67f) * 3.4f;
  } else if (a >= 1.5f && a <= 1.6f) {
    positionFix = -(1.67f - a) * 3.0f;
  } else if (a >= 1.3f && a < 1.5f) {
    positionFix = -(1.67f - a) * 5.2f;
  } else {
    positionFix = sceneFix_;
    mirrored = false;
  }
  if (mirrored && initialPosition < 0.0f) positionFix = -positionFix;
  glm::vec3 local = object().localPosition();
  local.x = initialPosition + positionFix;
  object().setLocalPosition(local);
}

void buttonStats::start() {
  stats = object().findChild("Stats");
  if (stats) stats->setActive(false);
}

void buttonStats::pointerEnter() {
  if (stats) stats->setActive(true);
}

void buttonStats::pointerExit() {
  if (stats) stats->setActive(false);
}

void buttonStats::pointerDown() {
  if (stats) stats->setActive(false);
}

}  // namespace outposts
