// archer: the visible shooting of an archer unit. Its fighting is the ordinary Character
// rule (lives taken while the target is within the agent's stopping distance); this adds
// the arrow drawn in the bow and, at the end of every draw of the clip "Attacking", a
// real arrow pushed along a ballistic arc whose strength and lift grow with the distance
// and height of the aimed point. Lives on the unit's object beside Character.
#pragma once

#include "platform/Component.h"
#include "platform/Game.h"
#include "platform/Object.h"
#include "platform/Step.h"

namespace outposts {

class Animator;
class Character;

class archer final : public Component {
 public:
  static constexpr float kShotSeconds = 0.5f;  // at most one arrow this often

  // --- Settings ---
  Prefab arrow;              // a rigid body, a trigger collider and Arrow
  ObjectRef arrowSpawner;    // where arrows are created, facing the way they leave
  ObjectRef animationArrow;  // the arrow held in the bow during the draw

  void awake() override;
  void update() override;
  void lateUpdate() override;

  bool shooting() const { return shooting_; }
  bool addArrowForce() const { return addArrowForce_; }
  Object* newArrow() const { return newArrow_.get(); }
  float shootingForce() const { return shootingForce_; }

 private:
  Step shoot();
  // The draw's progress: completed cycles plus the fraction of the current one.
  float drawProgress();

  Character* unit_ = nullptr;
  Animator* animator_ = nullptr;
  bool shooting_ = false;
  bool addArrowForce_ = false;
  ObjectRef newArrow_;
  float shootingForce_ = 0.0f;
  // What the clip looked like in the last frame, to tell a finished cycle from a restart.
  bool wasPlaying_ = false;
  bool wasCurrent_ = false;
  float lastTime_ = 0.0f;
};

}  // namespace outposts
