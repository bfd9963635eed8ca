/*
 * Polls Escape and hands the leaving to a step that runs on across frames, so the fade has time to
 * show before the scene changes.
 */
#include "frontend/BACKTOMENU.h"

#include "frontend/nowLoading.h"
#include "game/SceneNames.h"
#include "platform/Audio.h"
#include "platform/Game.h"

namespace outposts {

void BACKTOMENU::update() {
  if (!game().input().keyHeld(Key::Escape)) return;
  game().adverts().showInterstitial();
  startStep(quitLevel(scene::kMenu));
}

// `_level` is taken by value because the step resumes after its wait, when the caller's temporary
// string is gone.
Step BACKTOMENU::quitLevel(std::string _level) {
  if (AudioSource* source = object().get<AudioSource>()) {
    source->clip = menuTapSfx;
    if (!source->isPlaying()) source->play();
  }
  nowLoading::requestFade(game());
  co_await wait(FrontEndMenu::kLoadWait);
  game().loadScene(_level);
}

}  // namespace outposts
