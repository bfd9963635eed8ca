/*
 * Picks taps on lock covers out of the menu's taps by object name, plays the sound and starts a
 * shake that runs across frames.
 */
#include "frontend/LockedLevelNotice.h"

#include <cmath>

#include "frontend/MenuGesture.h"
#include "platform/Audio.h"
#include "platform/Game.h"

namespace outposts {

void LockedLevelNotice::update() {
  const std::optional<RaycastHit> hit = menuTap(game());
  if (!hit || !hit->object || hit->object->name().rfind("LockCover_", 0) != 0) return;
  if (auto* source = object().get<AudioSource>()) source->playOneShot(kSound);
  startStep(shake(hit->object));
}

Step LockedLevelNotice::shake(ObjectRef cover) {
  constexpr float kTurn = 6.2831853f;
  const float restX = cover ? cover->localPosition().x : 0.0f;
  for (float t = 0.0f; t < kShakeSeconds; t += game().clock().deltaTime()) {
    // Looked up again each frame because the cover may disappear while the step waits.
    Object* c = cover.get();
    if (!c) co_return;
    // A sine under a linear fade: at t = 0.2 the swing's limit is half of 0.15, or 0.075 units.
    const float swing = kShakeWidth * (1.0f - t / kShakeSeconds) * std::sin(kTurn * kSwingsPerSecond * t);
    const glm::vec3 at = c->localPosition();
    c->setLocalPosition({restX + swing, at.y, at.z});
    co_await nextFrame();
  }
  if (Object* c = cover.get()) {
    const glm::vec3 at = c->localPosition();
    c->setLocalPosition({restX, at.y, at.z});
  }
}

}  // namespace outposts
