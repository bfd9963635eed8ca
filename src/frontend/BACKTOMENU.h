// BACKTOMENU: in a scene that carries it, holding Escape (a phone's back key) asks for an
// interstitial advert and leaves for the main menu with a fade, every frame it is held.
#pragma once

#include <string>

#include "frontend/FrontEndMenu.h"

namespace outposts {

class BACKTOMENU : public Component {
 public:
  std::string menuTapSfx = "tap";

  void update() override;
  // The plain leave: tap sound, fade requested, 0.5 s, the scene `_level`.
  Step quitLevel(std::string _level);
};

}  // namespace outposts
