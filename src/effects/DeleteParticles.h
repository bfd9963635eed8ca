// DeleteParticles: removes its short-lived effect object `lifetime` seconds of game time
// after it starts (1 s unless the template sets another).
#pragma once

#include "platform/Component.h"

namespace outposts {

class DeleteParticles : public Component {
 public:
  float lifetime = 1.0f;  // seconds

  void start() override;
};

}  // namespace outposts
