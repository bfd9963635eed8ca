// levelselectmanager: the level selection. A tap on a level button (its table is
// kLevelButtons) asks for an interstitial advert where the row says so and loads the row's
// scene with the banner hidden; holding Escape leaves for the main menu. It consults no lock:
// lock covers stand in front of the buttons and take the taps themselves (MenuLevelLock).
#pragma once

#include <array>
#include <string_view>

#include "frontend/FrontEndMenu.h"

namespace outposts {

struct LevelButton {
  std::string_view button;
  std::string_view scene;
  bool interstitial;
};

// "MenuButton_01" … "MenuButton_18" → "scene1" … "scene18", then "MULTIPLAYER" and
// "SINGLEWARS".
extern const std::array<LevelButton, 20> kLevelButtons;

class levelselectmanager : public FrontEndMenu {
 public:
  void update() override;
};

}  // namespace outposts
