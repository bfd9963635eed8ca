// Manager: the frame of one castle battle, on the scene's object named "Manager" beside
// CharacterManager. It holds the game still behind the start panel, shows the mission,
// fades into play when the player starts, keeps the castle-strength displays and the unit
// count up to date, decides victory and defeat by the missions, and shows the end panels.
//
// Its process-wide values (game.shared<Manager::Shared>(): enemiesKilled, gameOver,
// victory, StartMenu) are cleared when a battle starts; the units count kills into them.
// The panels are found by their exact names in start(); a scene must hold every one of
// them (a missing one is left alone, and its display simply never changes). When an end
// panel shows, the battle's figures go into the text of its child "Battle figures".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "castle/CastleState.h"
#include "platform/Component.h"
#include "platform/Gui.h"
#include "platform/Object.h"

namespace outposts {

class UIText;
class UIImage;

class Manager : public Component {
 public:
  using Shared = ManagerState;

  // --- Scene settings ---
  bool destroyCastle = true;  // mission: destroy the enemy castle
  int32_t killEnemies = 0;    // mission: enemies to kill; 0 or less: none
  int32_t timeSeconds = 0;    // mission: seconds to hold out; 0 or less: none
  float fadespeed = 1.0f;     // start panel picture's fade, alpha per second
  GuiStyle minimap;           // frame drawn around the minimap
  ObjectRef Minimap;          // the minimap's view, shown and hidden here
  std::string menuTapSfx = "tap";

  // --- Panels and displays, found by name at start ---
  ObjectRef characterButtons;          // "Character panel"
  ObjectRef showHideUnitsButton;       // "Show/hide units"
  ObjectRef showHideMinimapButton;     // "Show/hide minimap"
  ObjectRef unitsLabel;                // "Amount of units label"
  ObjectRef playerCastleStrengthText;  // "Player castle strength text"
  ObjectRef enemyCastleStrengthText;   // "Enemy castle strength text"
  ObjectRef playerCastleStrengthBar;   // "Player castle strength bar"
  ObjectRef enemyCastleStrengthBar;    // "Enemy castle strength bar"
  ObjectRef GameOverMenu;              // "Game over panel"
  ObjectRef VictoryMenu;               // "Victory panel"
  ObjectRef GamePanel;                 // "Game panel"
  ObjectRef missionPanel;              // "Mission"; its child "Mission text"

  // --- Battle state ---
  bool fading = false;
  float alpha = 1.0f;
  bool showMinimap = false;
  float playerCastleStrengthStart = 0.0f;
  float enemyCastleStrengthStart = 0.0f;
  float playerCastleStrength = 0.0f;
  float enemyCastleStrength = 0.0f;
  float time = 0.0f;  // seconds of battle, game time
  std::string currentLevel;

  void start() override;
  void update() override;
  void onGUI() override;

  // --- Panel buttons ---
  void startGame();
  void openMissionPanel();
  void endGame();
  void camrotate();  // half turn of the main camera about its view's centre
  void surrender();
  void showHideUnits();
  void showHideMinimap();

  void GetCastleStrength();
  void playSfx(const std::string& _sfx);

  // The text of the mission panel for these mission settings.
  static std::string missionText(bool _destroyCastle, int32_t _killEnemies, int32_t _timeSeconds);
  // Whether the missions are met by these counts (the defeat is decided apart).
  static bool missionWon(bool _destroyCastle, int32_t _killEnemies, int32_t _timeSeconds,
                         float _enemyCastleStrength, int32_t _enemiesKilled, float _time);
  // The end panels' figures, one a line: the names, and their values for a battle of
  // `seconds` (time as m:ss).
  static constexpr const char* kFigureNames = "Time\nEnemies killed\nUnits placed\nGold spent\nGold earned";
  static std::string figuresText(float seconds, int32_t killed, int32_t placed, int32_t spent, int32_t earned);
  // N for the scene names "scene1" … "scene10", whose victory opens the next level; else 0.
  static int savedLevelNumber(const std::string& _sceneName);

 private:
  bool minimapVisible();
  void showEndPanel(const ObjectRef& panel);
  Shared& shared();

  std::vector<Object*> found_;  // refilled by every search by tag, so a frame allocates nothing
};

}  // namespace outposts
