/*
 * Turns a tap into a scene change by looking the tapped object's name up in one table. Each frame
 * update() takes the tap from handleTap(), walks kLevelButtons to the first matching name and
 * starts the load as a step; a name not in the table does nothing. Escape is tested afterwards,
 * with or without a tap.
 */
#include "frontend/levelselectmanager.h"

#include "game/SceneNames.h"
#include "platform/Game.h"

namespace outposts {

const std::array<LevelButton, 20> kLevelButtons{{
    {"MenuButton_01", "scene1", true},   {"MenuButton_02", "scene2", true},
    {"MenuButton_03", "scene3", true},   {"MenuButton_04", "scene4", true},
    {"MenuButton_05", "scene5", true},   {"MenuButton_06", "scene6", true},
    {"MenuButton_07", "scene7", true},   {"MenuButton_08", "scene8", true},
    {"MenuButton_09", "scene9", true},   {"MenuButton_10", "scene10", true},
    {"MenuButton_11", "scene11", true},  {"MenuButton_12", "scene12", true},
    {"MenuButton_13", "scene13", true},  {"MenuButton_14", "scene14", true},
    {"MenuButton_15", "scene15", true},  {"MenuButton_16", "scene16", true},
    {"MenuButton_17", "scene17", true},  {"MenuButton_18", "scene18", true},
    {"MULTIPLAYER", scene::kMultiplayerDemo, true},
    {"SINGLEWARS", scene::kLevelSelect2, false},
}};

void levelselectmanager::update() {
  if (Object* tapped = handleTap()) {
    for (const LevelButton& row : kLevelButtons) {
      if (tapped->name() != row.button) continue;
      // Asked for before the load step is started; SINGLEWARS is the one row that skips it.
      if (row.interstitial) game().adverts().showInterstitial();
      startStep(loadLevel(std::string(row.scene), true));
      break;
    }
  }
  if (game().input().keyHeld(Key::Escape)) startStep(quitLevel(scene::kMenu));
}

}  // namespace outposts
