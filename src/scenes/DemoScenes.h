// Two small scenes that show the engine end to end until the game's own front end
// replaces them: "splash" with a play button and "menu" with back and quit buttons. A tap
// on a button waits half a second of game time and then changes the scene (or quits).
#pragma once

#include <string>

#include "platform/Component.h"

namespace outposts {

class SceneCatalogue;

// A button that reacts to the tap pick: a touch that ends, or a primary mouse press, whose
// ray from the main camera hits this object's collider.
class demoButton : public Component {
 public:
  std::string targetScene;  // "" quits
  float delay = 0.5f;       // seconds of game time between the tap and the change

  void update() override;

 private:
  Step act();
  bool pressed_ = false;
};

void registerDemoScenes(SceneCatalogue& catalogue);

}  // namespace outposts
