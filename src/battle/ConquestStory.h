// ConquestStory: samples a conquest battle into the BattleStory (game/BattleStory.h) —
// each second of the referee's clock, the units (in bases and in columns on the move) and
// the bases of each side, and once more in the frame the battle finishes.
//
// One per battle map, after the referee; begins the story at its creation and samples in
// its late update, after the frame's steps and the referee's status check. Reads the bases
// and columns by tag; writes nothing but the story.
#pragma once

#include <vector>

#include "platform/Component.h"

namespace outposts {

class Object;

class ConquestStory : public Component {
 public:
  void awake() override;
  void lateUpdate() override;

 private:
  void sample(float time);

  float next_ = 0.0f;             // battle time of the next sample
  std::vector<Object*> found_;    // reused by each sample
};

}  // namespace outposts
