/*
 * Fades the loading plane in on a shared flag that requestFade() raises, update() polls and
 * start() lowers.
 */
#include "frontend/nowLoading.h"

#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {

void nowLoading::requestFade(Game& game) { game.shared<LoadingFadeRequest>().canFade = true; }

void nowLoading::start() {
  game().shared<LoadingFadeRequest>().canFade = false;
  fadeFlag = false;
  object().setPosition(kWaitingPosition);
  setAlpha(0.0f);
}

void nowLoading::update() {
  if (game().shared<LoadingFadeRequest>().canFade && !fadeFlag) {
    // canFade stays raised while the fade runs, so without this latch every frame would start
    // another one.
    fadeFlag = true;
    startStep(fade());
  }
}

Step nowLoading::fade() {
  object().setPosition(kFadingPosition);
  float t = 0.0f;
  do {
    // Frames of 0.125 s add 0.25 each, reaching full alpha on the fourth pass.
    t += 2.0f * game().clock().deltaTime();
    setAlpha(t);
    co_await nextFrame();
  } while (t < 1.0f);
}

void nowLoading::setAlpha(float alpha) {
  if (auto* look = object().get<Renderer>()) look->material.color.a = alpha;
}

}  // namespace outposts
