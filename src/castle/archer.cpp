#include "castle/archer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "castle/Character.h"
#include "platform/Animation.h"
#include "platform/Physics.h"

namespace outposts {

namespace {
constexpr const char* kAttack = "Attacking";
}

void archer::awake() {
  unit_ = object().get<Character>();
  animator_ = object().getInChildren<Animator>();
}

float archer::drawProgress() {
  // The animator keeps a looping clip inside its first cycle by itself, so a cycle that
  // ended since the last frame shows as a fall of the normalized time. A fall that comes
  // from the clip being started afresh (it was not the current clip before) is no cycle.
  const bool playing = animator_->isPlaying(kAttack);
  const bool current = animator_->currentClip() == kAttack;
  const float now = animator_->normalizedTime(kAttack);
  const bool restarted = current && !wasCurrent_;
  const bool wrapped = playing && wasPlaying_ && !restarted && now < lastTime_;
  wasPlaying_ = playing;
  wasCurrent_ = current;
  lastTime_ = now;
  return wrapped ? now + 1.0f : now;
}

void archer::update() {
  if (!animator_) return;
  const float t = drawProgress();
  if (t >= 0.98f && animator_->isPlaying(kAttack) && !shooting_) startStep(shoot());
  if (Object* held = animationArrow.get()) held->setActive(t > 0.25f && t < 0.95f);
}

Step archer::shoot() {
  shooting_ = true;
  if (Object* spawner = arrowSpawner.get(); spawner && arrow) {
    newArrow_ = &game().instantiate(arrow, spawner->position(), spawner->rotation());
    addArrowForce_ = true;
  }
  co_await wait(kShotSeconds);
  shooting_ = false;
}

void archer::lateUpdate() {
  if (!addArrowForce_ || !unit_) return;
  Object* flying = newArrow_.get();
  Object* spawner = arrowSpawner.get();
  if (!flying || !spawner) return;  // the push waits
  const Object* target = unit_->currentTarget.get();
  const glm::vec3 aimed = target ? target->position() : unit_->castleAttackPosition;

  const glm::vec3 from = object().position();
  const float d = glm::distance(from, aimed);
  const float h = aimed.y - from.y;
  shootingForce_ = d;
  const glm::vec3 push = object().rotation() * glm::vec3(0.0f, 12.0f * d + 45.0f * h, 55.0f * d);
  if (RigidBody* body = flying->get<RigidBody>()) body->addForce(push, ForceMode::Force);
  addArrowForce_ = false;
}

}  // namespace outposts
