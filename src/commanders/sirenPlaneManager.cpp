/*
 * Plays the siren and schedules its own removal at start, then sets the material's alpha from the
 * game clock in each update.
 */
#include "commanders/sirenPlaneManager.h"

#include <cmath>

#include "platform/Audio.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {

float pingPong(float v, float h) {
  const float length = 2.0f * h;
  // Rounding down wraps negative v into range as well. For t = 0.78, v is 0.6 and h is 0.4, which
  // gives 0.4 - 0.2 = 0.2.
  float repeated = v - std::floor(v / length) * length;
  if (repeated < 0.0f) repeated = 0.0f;
  return h - std::abs(repeated - h);
}

float sirenAlpha(float t) {
  return pingPong(t / sirenPlaneManager::kFlashDivisor, sirenPlaneManager::kFlashPeak);
}

void sirenPlaneManager::start() {
  playSfx(sirenSfx);
  game().remove(object(), kLifetime);
}

void sirenPlaneManager::update() {
  if (Renderer* plane = object().getInChildren<Renderer>())
    plane->material.color = plane->material.color.withAlpha(sirenAlpha(game().clock().time()));
}

void sirenPlaneManager::playSfx(const std::string& _sfx) {
  if (AudioSource* source = object().get<AudioSource>()) source->playOneShot(_sfx);
}

}  // namespace outposts
