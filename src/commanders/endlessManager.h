// endlessManager: the endless map's wave counter — a 3D text that shows how many waves are
// still to come, "Final Wave" once none is left.
//
// One on the endless map. `remainingWave` is process-wide: each endless manager sets it at
// its start from the enemy commander's numberOfWaves; the commander counts it down as
// waves start on the endless map (scene::kEndless).
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class endlessManager : public Component {
 public:
  struct Shared {
    int32_t remainingWave = 0;
  };

  ObjectRef enemyAI;     // setting: the object that carries the enemy commander
  ObjectRef wave3dText;  // setting: the object whose TextMesh shows the count

  void start() override;
  void update() override;
};

// "Final Wave" below 1, else the number followed by " Wave to go".
std::string remainingWaveText(int32_t remainingWave);

}  // namespace outposts
