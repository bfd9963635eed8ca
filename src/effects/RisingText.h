// RisingText: a short world text that rises from where it was made, turned to face the
// main camera, and fades out; its object goes when it has faded (the bounty gold over a
// fallen unit, "+20").
//
// On the object of a TextMesh (whose text and colour the template sets). Runs in update,
// in game time: it stands still while the time scale is 0. Its object is removed
// `lifetime` seconds after it starts.
#pragma once

#include <glm/vec3.hpp>

#include "platform/Component.h"

namespace outposts {

class RisingText : public Component {
 public:
  float lifetime = 1.0f;    // seconds from the start to its removal
  float riseSpeed = 2.5f;   // world units a second, straight up
  float fadeAfter = 0.4f;   // seconds at full strength before it starts to fade

  void start() override;
  void update() override;

  float age() const { return age_; }

 private:
  void place();

  glm::vec3 from_{0.0f};
  float startAlpha_ = 1.0f;
  float age_ = 0.0f;
};

}  // namespace outposts
