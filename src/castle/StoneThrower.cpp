/*
 * Runs a tower's throws as two timed steps. throwing() loops, picks a target and spawns the stone,
 * then starts a landing() for that throw. landing() counts the same flight time by itself and
 * takes the lives without consulting the stone.
 */
#include "castle/StoneThrower.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "castle/Character.h"
#include "castle/UnitIndex.h"
#include "castle/stone.h"
#include "platform/Object.h"
#include "platform/Physics.h"

namespace outposts {

namespace {

static_assert(StoneThrower::kFlightSeconds < stone::kLifetime, "a stone must come down before it goes");

float groundDistance(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

}  // namespace

// `seconds` must not be zero. Falling 5 m in 0.7 s under -9.81 needs a y velocity of -5 / 0.7 +
// 3.43, about -3.71.
glm::vec3 StoneThrower::throwVelocity(glm::vec3 from, glm::vec3 to, float seconds, glm::vec3 gravity) {
  // to = from + v t + g t² / 2, solved for v.
  return (to - from) / seconds - 0.5f * gravity * seconds;
}

void StoneThrower::start() { startStep(throwing()); }

Step StoneThrower::throwing() {
  for (;;) {
    co_await wait(kPeriod);
    const glm::vec3 foot = object().position();
    Object* target = game().shared<UnitIndex>().of(game(), attackTag).nearest(foot);
    // nearest() measures with height, the reach only across the ground.
    if (!target || groundDistance(foot, target->position()) > kReach) continue;
    const glm::vec3 point = target->position();
    const glm::vec3 top = foot + glm::vec3(0.0f, height, 0.0f);
    if (stoneTemplate) {
      Object& thrown = game().instantiate(stoneTemplate, top, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      if (RigidBody* body = thrown.get<RigidBody>())
        body->velocity = throwVelocity(top, point, kFlightSeconds, game().physics().gravity);
    }
    // Outside the template check, so the hit lands even with no stone to show.
    startStep(landing(point));
  }
}

Step StoneThrower::landing(glm::vec3 point) {
  co_await wait(kFlightSeconds);
  for (Object* unit : game().shared<UnitIndex>().of(game(), attackTag).units())
    if (groundDistance(unit->position(), point) <= kSplash)
      if (Character* c = unit->getInChildren<Character>()) c->lives -= kDamage;
}

}  // namespace outposts
