// The castle battle's process-wide values: one set for the whole app, owned by Game and
// reached as game.shared<ManagerState>(), game.shared<CharacterState>(),
// game.shared<MobileState>() and game.shared<SettingsMenuState>().
//
// The battle manager, the unit roster, the touch controls, the settings menu and the units
// all read and write these; the defaults below are the values the app starts with. Values
// that a castle battle resets when it starts (enemiesKilled, gameOver, victory, gold and the
// figures) are
// reset by the battle manager and the roster, not here.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/Object.h"

namespace outposts {

// Written by the battle manager (Manager); enemiesKilled is also counted up by the units.
struct ManagerState {
  int32_t enemiesKilled = 0;  // +1 for every dying unit tagged "Enemy"
  bool gameOver = false;
  bool victory = false;
  ObjectRef StartMenu;  // the "Start panel"
};

// The player's gold and command (CharacterManager); the units add bounties to gold and
// read and write the move order.
struct CharacterState {
  int32_t startGold = 500;  // the gold each castle battle starts with
  int32_t gold = 0;
  bool selectionMode = false;  // not reset between battles
  ObjectRef target;            // the move-order marker, "target"
  glm::vec3 clickedPos{0.0f};  // the last move-order point
  // The battle's figures for the end panels, reset with the gold when a battle starts.
  int32_t unitsPlaced = 0;
  int32_t goldSpent = 0;
  int32_t goldEarned = 0;  // income and bounties
};

// The touch scheme's mode flags (Mobile).
struct MobileState {
  bool deployMode = true;
  bool selectionModeMove = false;
  bool camEnabled = true;
};

// The settings menu's content panel, "Settings menu content".
struct SettingsMenuState {
  ObjectRef settingsMenu;
};

// The camera controller's values (CamController on the main camera), loaded and stored by
// the settings menu. mouseSensitivity and clampAngle are kept for the menu only: no camera
// motion uses them.
struct CamControllerState {
  float movespeed = 20.0f;        // pan, world units per second
  float zoomSpeed = 200.0f;       // wheel value x this = units per second along the view axis
  float mouseSensitivity = 100.0f;
  float clampAngle = 80.0f;       // degrees
};

}  // namespace outposts
