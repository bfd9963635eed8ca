// menuManager: the main menu. "MenuButton_01" leads to the level selection,
// "MenuButton_Friends" to "Play with friends" (network play), "MenuButton_02"
// and "MenuButton_03" open their links at once; "MenuButton_Colours" (kColoursButton)
// chooses the next colour vision (game/ColourVision.h), stores it and writes it on its
// label, the battles after it showing their sides in its palette; holding Escape (a phone's back key) asks
// for an interstitial advert and leaves for the quit menu, every frame it is held.
#pragma once

#include "frontend/FrontEndMenu.h"

namespace outposts {

inline constexpr const char* kColoursButton = "MenuButton_Colours";

class menuManager : public FrontEndMenu {
 public:
  void update() override;

 private:
  void chooseNextColours(Object& button);
};

}  // namespace outposts
