/*
 * Runs a timed step that ends in loading the menu scene, while each frame turns the spinner if
 * there is one.
 */
#include "frontend/SplashScreen.h"

#include "game/SceneNames.h"
#include "platform/Game.h"

namespace outposts {

void SplashScreen::start() { startStep(loadMenu()); }

void SplashScreen::update() {
  if (Object* spinner = loadingspinner.get()) spinner->rotate({0.0f, 0.0f, 1.0f}, kSpinDegreesPerFrame);
}

Step SplashScreen::loadMenu() {
  co_await wait(kShowSeconds);
  game().loadScene(scene::kMenu);
}

}  // namespace outposts
