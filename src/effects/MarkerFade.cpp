/*
 * Keeps the marker's own scale and colour from start, then computes each frame's look from them
 * and the age, so nothing accumulates between frames or showings.
 */
#include "effects/MarkerFade.h"

#include <algorithm>

#include "platform/Game.h"

namespace outposts {

void MarkerFade::start() {
  if (Object* m = marker.get()) {
    scale_ = m->localScale();
    if (const Renderer* look = m->get<Renderer>()) color_ = look->material.color;
  }
}

void MarkerFade::update() {
  Object* m = marker.get();
  if (!m) return;
  if (!m->activeSelf()) {
    shown_ = false;
    return;
  }
  if (!shown_ || m->position() != at_) {  // put down afresh
    shown_ = true;
    at_ = m->position();
    age_ = 0.0f;
  } else {
    age_ += game().clock().deltaTime();
  }
  if (age_ >= lifetime) {
    m->setActive(false);
    shown_ = false;
    return;
  }
  const float t = std::clamp(age_ / lifetime, 0.0f, 1.0f);
  // The shrink takes the first third of the lifetime: at 1.5 s it ends after 0.5 s. The alpha
  // falls with t squared, so it is still 75% at half time.
  m->setLocalScale(scale_ * (startScale + (1.0f - startScale) * std::min(1.0f, 3.0f * t)));
  if (Renderer* look = m->get<Renderer>()) look->material.color = color_.withAlpha(color_.a * (1.0f - t * t));
}

}  // namespace outposts
