#include "frontend/backToButton.h"

#include "platform/Audio.h"
#include "platform/Game.h"
#include "platform/TapPick.h"

namespace outposts {

void backToButton::update() {
  // The tap is judged here rather than inside the step, so that frames without a tap on the
  // back button start nothing.
  const std::optional<RaycastHit> hit = pickTap(game(), TapMoment::Release);
  if (!hit) return;
  hitInfo = *hit;
  if (hit->object->name() == "BackButton") startStep(tapStep());
}

Step backToButton::tapStep() {
  if (AudioSource* source = object().get<AudioSource>()) {
    source->clip = menuClickSfx;
    if (!source->isPlaying()) source->play();
  }
  co_await wait(kClickWait);
  game().loadScene(backTo);
}

void backToButton::lateUpdate() {
  if (game().input().keyPressed("escape")) game().loadScene(backTo);
}

}  // namespace outposts
