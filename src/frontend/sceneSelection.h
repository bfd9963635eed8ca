// sceneSelection: the conquest menus ("menu-c#", "levelSelection-c#", "levelselect2"),
// where each button names the scene it leads to. They behave as the other menus: the reset
// at creation, the tap pick on release, and the pressed-button load (tap sound, pressed
// look, fade, 0.5 s); a battle is preceded by an interstitial advert request, as in the
// level selection.
#pragma once

#include <string>
#include <vector>

#include "frontend/FrontEndMenu.h"

namespace outposts {

class sceneSelection : public FrontEndMenu {
 public:
  struct Entry {
    std::string button;  // object name of the button
    std::string scene;   // the scene it loads
    bool interstitial = false;
  };
  std::vector<Entry> entries;

  void update() override;
};

}  // namespace outposts
