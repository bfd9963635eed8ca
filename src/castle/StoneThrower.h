// StoneThrower: a castle tower's defence. Every kPeriod seconds of game time the tower
// throws a stone at the nearest opposing unit within kReach of its foot (across the
// ground): the stone (a template carrying `stone`, which removes it 0.8 s after it was
// made) leaves the tower's top on the arc that brings it down where the unit stood in
// kFlightSeconds, and when it comes down every opposing unit within kSplash of that point
// loses kDamage lives. A unit that walked away meanwhile is missed; one hit below one life
// dies in its own next update, with its bounty and kill count (Character).
//
// Lives on the tower's castle part beside Castle; its timed step ends when the part breaks
// (the part is removed). All waits are game time, so a tower stands still with the battle.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Game.h"
#include "platform/Step.h"

namespace outposts {

class StoneThrower : public Component {
 public:
  static constexpr float kPeriod = 2.5f;         // seconds between two stones
  static constexpr float kReach = 10.0f;         // metres from the tower's foot
  static constexpr float kFlightSeconds = 0.7f;  // below the stone's own lifetime
  static constexpr float kSplash = 1.5f;         // metres around where it comes down
  static constexpr float kDamage = 12.0f;        // lives of each unit it hits

  // --- Settings ---
  std::string attackTag = "Enemy";  // the units it throws at
  Prefab stoneTemplate;             // carries stone and a RigidBody
  float height = 5.0f;              // metres from the part's foot to where stones leave

  void start() override;

  // The velocity that takes a body thrown from `from` to `to` in `seconds` under `gravity`.
  static glm::vec3 throwVelocity(glm::vec3 from, glm::vec3 to, float seconds, glm::vec3 gravity);

 private:
  Step throwing();
  Step landing(glm::vec3 point);
};

}  // namespace outposts
