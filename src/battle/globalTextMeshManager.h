// globalTextMeshManager: a floating battle text — it grows a little, drifts 2 units towards
// the top of the screen (+z; +x on a quarter-turned view), fades out and is removed after
// its lifetime. One per copy of a text template; the creator sets textOutput before the
// copy starts.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/Component.h"

namespace outposts {

class globalTextMeshManager : public Component {
 public:
  glm::vec3 startingPoint{0.0f};
  std::string textOutput = " ... Killed in retreat";
  float startingSize = 0.035f;
  float lifetime = 4.0f;  // seconds

  void start() override;

  Step startUp();
  void init();
  Step increaseScale();
  Step move();
  Step fadeout();
};

}  // namespace outposts
