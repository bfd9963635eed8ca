// Castle: one part of a side's castle (a wall, a tower, the gate), tagged "Player Castle"
// or "Enemy Castle". Attackers lower its lives; the castle strength of the battle is the
// sum of the lives of a side's parts above 0. When its lives run out the part breaks: the
// broken model (`fracture`, a template whose pieces are usually rigid bodies) is created
// where it stood and the part itself is removed, so that it no longer counts and its
// attackers turn to the nearest remaining part in their next frame.
#pragma once

#include "platform/Component.h"
#include "platform/Game.h"

namespace outposts {

class Castle final : public Component {
 public:
  float lives = 1000.0f;
  float size = 2.0f;  // the part's radius, added to the attackers' reach
  Prefab fracture;    // may be empty: the part then just goes

  void update() override;

  bool broken() const { return broken_; }

 private:
  bool broken_ = false;
};

}  // namespace outposts
