// sceneSelection: the conquest menus ("menu-c#", "levelSelection-c#", "levelselect2"),
// where each button names the scene it leads to. They behave as the other menus: the reset
// at creation, the tap pick on release, and the pressed-button load (tap sound, pressed
// look, fade, 0.5 s); a battle is preceded by an interstitial advert request, as in the
// level selection.
//
// A selection longer than a screen is laid out on pages, each an object holding its buttons;
// only the current page shows (and takes taps). A tap on "PageNext" or "PagePrevious", or the
// wheel (turned towards the player: the next page), turns the page, with the tap sound; the
// page label reads "Page N of M".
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
  std::vector<ObjectRef> pages;  // one holder object per page; none for a selection of one screen
  ObjectRef pageLabel;           // its TextMesh shows the current page
  int page = 0;

  void update() override;
  // Shows page `index` (clamped to the pages there are) and hides the others.
  void showPage(int index);
};

}  // namespace outposts
