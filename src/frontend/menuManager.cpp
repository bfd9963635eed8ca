#include "frontend/menuManager.h"

#include "game/SceneNames.h"
#include "platform/Game.h"

namespace outposts {

void menuManager::update() {
  if (Object* tapped = handleTap()) {
    const std::string& name = tapped->name();
    if (name == "MenuButton_01")
      startStep(loadLevel(scene::kLevelSelect));
    else if (name == "MenuButton_Friends")
      startStep(loadLevel(scene::kPlayWithFriends));
    else if (name == "MenuButton_02" || name == "MenuButton_03")
      openLinkOf(scene::kMenu, name);
  }
  if (game().input().keyHeld(Key::Escape)) {
    game().adverts().showInterstitial();
    startStep(quitLevel(scene::kQuit));
  }
}

}  // namespace outposts
