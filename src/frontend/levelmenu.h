// levelmenu: the pause menu of scenes driven by on-screen interface buttons. Holding Escape
// pauses (pause(): time scale 0, an interstitial advert, `pausemenu` shown) unless the game
// stands still already (behind another menu or panel); the interface buttons call the
// operations below. None of its loads fades.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class levelmenu : public Component {
 public:
  ObjectRef pausemenu;

  void update() override;

  void pause();         // as Escape held: nothing while the game stands still already
  void gameContinue();  // time scale 1, pause menu hidden
  void home();          // interstitial and banner, then "menu"
  void replay();        // interstitial, then the active scene's build position again
  void nextlevel();     // banner, then the next build position
};

}  // namespace outposts
