// hudManagaer: the heads-up layer of a conquest battle — the pause page that moves in and
// out of view, the pause overlay, the sound switch, the speed button ("speedBtn": the next
// of 1x, 2x, 4x, game/GameSpeed.h) and the buttons that replay the battle, leave to the
// conquest menu or go back.
//
// One per battle scene. It owns the battle's pause (time scale 0.001 and the listener) and
// the battle sound switch, whose value is process-wide (game.shared<hudManagaer::Shared>())
// and is read anew from "soundEnabled" by every battle scene at its creation. Taps are
// picked on release (platform/TapPick.h) and recognised by the exact name of the object hit.
// In a network match the battle goes on for the other peers: pausing shows the pause page
// and silences this screen without stopping the time, and the replay buttons do nothing.
#pragma once

#include <array>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Step.h"

namespace outposts {

class PrefStore;

class hudManagaer : public Component {
 public:
  enum class Page { PLAY = 0, PAUSE = 1 };

  struct Shared {
    bool soundEnable = true;
  };

  // --- Fields, in declaration order ---
  bool shouldDisplay = false;
  bool shouldStop = false;
  ObjectRef soundButton;                       // a Renderer: its main texture shows the switch
  std::array<std::string, 2> soundBtnTextures;  // sound on, sound off
  ObjectRef pausePlane;
  ObjectRef pauseHolder;
  Page currentPage = Page::PLAY;
  std::optional<RaycastHit> hitInfo;
  std::optional<Ray> ray;
  ObjectRef objectHit;

  void awake() override;
  void start() override;           // placement by screen shape
  void onScreenChange() override;  // the same placement for the new shape, from the scene's place
  void update() override;
  void lateUpdate() override;

  void PauseGame();
  void UnPauseGame();
  void togglePause();  // Escape/back, "_resume" and "pauseBtn"
  void mainMenu();     // moves the pause page to the requested state
  void touchRecolor(Object& _obj);
  Step touchManager();

  bool soundEnable() const;

 private:
  void placeByScreenShape();
  glm::vec3 scenePlace_{0.0f};  // where the scene put the HUD, which each placement starts from
};

// The scene the "_back" button leads to: the one named by "previousLevel", or the conquest
// level list when nothing names one.
std::string backSceneOf(PrefStore& prefs);

}  // namespace outposts
