// menuManager: the main menu. "MenuButton_01" leads to the level selection,
// "MenuButton_Friends" to "Play with friends" (network play), "MenuButton_02"
// and "MenuButton_03" open their links at once; holding Escape (a phone's back key) asks
// for an interstitial advert and leaves for the quit menu, every frame it is held.
#pragma once

#include "frontend/FrontEndMenu.h"

namespace outposts {

class menuManager : public FrontEndMenu {
 public:
  void update() override;
};

}  // namespace outposts
