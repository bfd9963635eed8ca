/*
 * Stops and resumes the game through the clock's time scale, and leaves a scene by loading
 * another, with adverts on the way.
 */
#include "frontend/levelmenu.h"

#include "game/GameSpeed.h"
#include "game/SceneNames.h"
#include "platform/Game.h"

namespace outposts {

void levelmenu::update() {
  if (game().input().keyHeld(Key::Escape)) pause();
}

void levelmenu::pause() {
  // update() calls this on each frame Escape is held; the zero set below lets only the first call
  // through, so the advert is not asked for again.
  if (game().clock().timeScale() == 0.0f) return;
  game().clock().setTimeScale(0.0f);
  game().adverts().showInterstitial();
  if (Object* menu = pausemenu.get()) menu->setActive(true);
}

void levelmenu::gameContinue() {
  game().clock().setTimeScale(runningTimeScale(game()));  // the speed the player chose
  if (Object* menu = pausemenu.get()) menu->setActive(false);
}

void levelmenu::home() {
  game().adverts().showInterstitial();
  game().adverts().showBanner();
  game().loadScene(scene::kMenu);
}

void levelmenu::replay() {
  game().adverts().showInterstitial();
  game().loadScene(game().activeSceneIndex());
}

void levelmenu::nextlevel() {
  game().adverts().showBanner();
  game().loadScene(game().activeSceneIndex() + 1);
}

}  // namespace outposts
