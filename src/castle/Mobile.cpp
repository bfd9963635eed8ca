/*
 * Turns touch button events into camera movement and mode changes. Pan buttons set a flag on press
 * and clear it on release, and update() moves the camera for as long as a flag stands. The deploy
 * and selection modes are shared flags, so the toggles here also repaint their buttons to match.
 */
#include "castle/Mobile.h"

#include "castle/CastleUi.h"
#include "castle/CharacterManager.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace outposts {

void Mobile::start() {
  buttons = ObjectRef(game().find("Buttons"));
  switchSelectionModeButton = ObjectRef(game().find("Switch selection mode button"));
  deployButton = ObjectRef(game().find("Deploy units button"));
}

// Returns the flag itself so that press and release share one lookup; null for an unknown
// direction makes both do nothing.
bool* Mobile::heldFlag(const std::string& direction) {
  if (direction == "right") return &moveRight;
  if (direction == "left") return &moveLeft;
  if (direction == "up") return &moveUp;
  if (direction == "down") return &moveDown;
  return nullptr;
}

void Mobile::moveCameraButtonDown(const std::string& direction) {
  if (bool* flag = heldFlag(direction)) *flag = true;
}

void Mobile::moveCameraButtonUp(const std::string& direction) {
  if (bool* flag = heldFlag(direction)) *flag = false;
}

void Mobile::update() {
  Game& g = game();
  if (Object* camera = castleUi::mainCameraObject(g)) {
    // Scaling by deltaTime makes the speed independent of the frame rate: 20 units a second over
    // 0.05 s is 1 unit. Opposite buttons held together cancel out.
    const float step = g.shared<CamControllerState>().movespeed * g.clock().deltaTime();
    if (moveLeft) camera->translate(camera->right() * -step);
    if (moveRight) camera->translate(camera->right() * step);
    if (moveUp) camera->translate(camera->forward() * step);
    if (moveDown) camera->translate(camera->forward() * -step);
  }
  const ManagerState& battle = g.shared<ManagerState>();
  // The outcome flags are read instead of the end panels, which belong to Manager.
  const bool covered = castleUi::showing(battle.StartMenu) || battle.victory || battle.gameOver ||
                       castleUi::showing(g.shared<SettingsMenuState>().settingsMenu);
  castleUi::show(buttons, !covered);
}

void Mobile::toggleDeployMode() {
  Game& g = game();
  Shared& s = g.shared<Shared>();
  s.deployMode = !s.deployMode;
  // Found at start, or now when the button came later (or toggling ran before the start).
  if (!deployButton) deployButton = ObjectRef(g.find("Deploy units button"));
  if (UIImage* picture = castleUi::element<UIImage>(deployButton))
      picture->color = s.deployMode ? Color{1.0f, 0.0f, 0.0f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 1.0f};
  if (s.deployMode) {
    if (g.shared<CharacterState>().selectionMode)
      if (Object* manager = g.find("Manager"))
        if (CharacterManager* roster = manager->get<CharacterManager>()) roster->selectCharacters();
  } else {
    // Leaving deploy mode sets camEnabled whatever its value was; entering leaves it alone here.
    s.camEnabled = true;
  }
}

void Mobile::switchSelectionMode() {
  Shared& s = game().shared<Shared>();
  s.selectionModeMove = !s.selectionModeMove;
  if (UIImage* picture = castleUi::element<UIImage>(switchSelectionModeButton))
    picture->sprite = s.selectionModeMove ? moveUnits : selectUnits;
}

}  // namespace outposts
