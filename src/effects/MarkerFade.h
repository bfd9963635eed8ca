// MarkerFade: shows a ground marker for a moment each time it is put down, then lets it
// fade: the move-order marker, which the units place and show where an order points.
//
// On an object of its own that stays active (the marker itself is switched on and off by
// others); `marker` is the marker's object, whose Renderer colour carries the fade. Each
// frame in update, in game time: when the marker has been switched on or moved since the
// last frame it starts afresh, at full strength and `startScale` times its own scale,
// shrinking to its own scale as it fades; after `lifetime` seconds it is switched off.
#pragma once

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace outposts {

class MarkerFade : public Component {
 public:
  ObjectRef marker;
  float lifetime = 1.5f;    // seconds from being put down to being switched off
  float startScale = 1.6f;  // how much larger than its own size it starts

  void start() override;
  void update() override;

  float age() const { return age_; }

 private:
  bool shown_ = false;
  glm::vec3 at_{0.0f};
  glm::vec3 scale_{1.0f};
  Color color_;
  float age_ = 0.0f;
};

}  // namespace outposts
