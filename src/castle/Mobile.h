// Mobile: the touch scheme of the castle battle, on the scene's object named "Mobile" (its
// presence is what switches the scheme on for CharacterManager, CamController and the
// units). It holds the deploy and move mode buttons, the four pan buttons that move the
// main camera while held, and hides its group of touch buttons, "Buttons", while a panel
// covers the battle. The on-screen joystick (Joystick), in the same group, pans it too. Its mode flags are process-wide: game.shared<Mobile::Shared>().
#pragma once

#include <string>

#include "castle/CastleState.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class Mobile : public Component {
 public:
  using Shared = MobileState;

  // --- Scene settings: the pictures of "Switch selection mode button" ---
  std::string moveUnits = "move units";
  std::string selectUnits = "select units";

  // --- State ---
  bool moveRight = false;
  bool moveLeft = false;
  bool moveUp = false;
  bool moveDown = false;
  ObjectRef buttons;                    // "Buttons"
  ObjectRef switchSelectionModeButton;  // "Switch selection mode button"
  ObjectRef deployButton;               // "Deploy units button"

  void start() override;
  void update() override;

  void toggleDeployMode();     // "Deploy units button"
  void switchSelectionMode();  // "Switch selection mode button"
  // Pan buttons: "right", "left", "up" or "down"; any other text does nothing.
  void moveCameraButtonDown(const std::string& direction);
  void moveCameraButtonUp(const std::string& direction);

 private:
  bool* heldFlag(const std::string& direction);
};

}  // namespace outposts
