/*
 * Acts on the name of the tapped button: quit, load the main menu, or open a link.
 */
#include "frontend/quitmenu.h"

#include "game/SceneNames.h"
#include "platform/Game.h"

namespace outposts {

void quitmenu::update() {
  Object* tapped = handleTap();
  if (!tapped) return;
  const std::string& name = tapped->name();
  if (name == "MenuButton_01") {
    game().quit();
  } else if (name == "MenuButton_02") {
    startStep(loadLevel(scene::kMenu));
  } else if (name.size() == 13 && name.compare(0, 12, "MenuButton_0") == 0 && name[12] >= '3' &&
             name[12] <= '7') {
    // The length test comes first so that name[12], the digit after the 12-character prefix,
    // exists.
    openLinkOf(scene::kQuit, name);
  }
}

}  // namespace outposts
