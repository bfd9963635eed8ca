// levelmenu: the pause menu of scenes driven by on-screen interface buttons. Holding Escape
// pauses (time scale 0), asks for an interstitial advert and shows `pausemenu`; the
// interface buttons call the four operations below. None of its loads fades.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class levelmenu : public Component {
 public:
  ObjectRef pausemenu;

  void update() override;

  void gameContinue();  // time scale 1, pause menu hidden
  void home();          // interstitial and banner, then "menu"
  void replay();        // interstitial, then the active scene's build position again
  void nextlevel();     // banner, then the next build position
};

}  // namespace outposts
