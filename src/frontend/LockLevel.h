// LockLevel: seeds the per-world level lock keys "scene" + world + ":" + level, worlds 1 … 4
// and levels 2 … 20 (76 keys), at its start: a key that is not stored gets 0, a stored one
// keeps its value, and no other key is touched.
#pragma once

#include "platform/Component.h"

namespace outposts {

class LockLevel : public Component {
 public:
  struct Shared {
    int worlds = 4;
    int levels = 20;
  };

  int worldIndex = 0;
  int levelIndex = 0;

  void start() override { LockLevels(); }
  void LockLevels();
};

}  // namespace outposts
