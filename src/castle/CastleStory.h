// CastleStory: samples a castle battle into the BattleStory (game/BattleStory.h) — each
// second of the battle manager's battle time, both sides' castle strength and units, and
// once more in the frame the battle is won or lost.
//
// One per castle level, beside the battle manager; begins the story at its creation and
// samples in its late update, after the manager's update has summed the castle parts and
// decided the end. Before Start the battle time stands at 0: the first sample is the field
// as the start panel shows it. Writes nothing but the story.
#pragma once

#include <vector>

#include "platform/Component.h"

namespace outposts {

class Manager;
class Object;

class CastleStory : public Component {
 public:
  void awake() override;
  void lateUpdate() override;

 private:
  void sample(const Manager& manager);

  float next_ = 0.0f;           // battle time of the next sample
  std::vector<Object*> found_;  // reused by each sample
};

}  // namespace outposts
