// Character: one fighter of the castle battle, the player's ("Knight") or the enemy's
// ("Enemy") alike; which side it is on comes only from its tag and its attack tags.
//
// Every frame the unit looks for the nearest castle part and the nearest opposing unit by
// tag (the unit in every other frame in a crowd of thousands), walks on its own NavAgent
// (whose speed and stopping distance the template sets) towards the unit when one is
// within minAttackDistance and towards the castle part otherwise, and takes lives from
// what it reaches at `damage` per second of game time.
// Below one life it dies: its bounty goes into the player's gold whichever side it was on,
// and an "Enemy" counts towards the kill mission. The player's units also carry out move
// orders given by clicking the battle ground while they are selected. The opposing unit is
// found through the game's UnitIndex, which answers as the scan of findNearest would.
//
// Lives on the unit's object, beside its NavAgent; its animation player (Animator) is on
// the object or one of its children. Found by name under the object: "Health" with the
// slider "Healthbar", and the selection ring "selected object".
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Game.h"
#include "platform/Object.h"

namespace outposts {

class Animator;
class NavAgent;
class UISlider;

class Character final : public Component {
 public:
  // How long the unit's animation takes to blend into "Running" or "Attacking".
  static constexpr float kCrossFadeSeconds = 0.3f;
  // In a thinned crowd (Navigation::thinned), how far a destination must move from the last
  // one handed to the agent before the agent is given it; metres. There, too, a unit that
  // has a target looks for the nearest opposing unit only in every other frame.
  static constexpr float kChaseSlack = 0.25f;

  // --- Settings (the template's; only `lives` changes) ---
  float lives = 100.0f;
  float damage = 10.0f;             // lives per second of hitting
  float minAttackDistance = 10.0f;  // an opposing unit nearer than this is engaged
  float castleStoppingDistance = 2.0f;
  int addGold = 0;                  // the bounty, paid whichever side the unit is on
  std::string attackTag = "Enemy";
  std::string attackCastleTag = "Enemy Castle";
  Prefab dieParticles;

  // --- Run-time state ---
  bool selected = false;
  ObjectRef currentTarget;  // empty once the unit it named has gone
  glm::vec3 castleAttackPosition{0.0f};

  void awake() override;
  void update() override;

  // Read-outs for the other behaviours and for tests.
  Object* castle() const { return castle_.get(); }
  bool goingToClickedPos() const { return goingToClickedPos_; }
  float startLives() const { return startLives_; }
  float defaultStoppingDistance() const { return defaultStoppingDistance_; }
  NavAgent* agent() const { return agent_; }
  // The opposing units of the latest search: the frame's list of the attack tag, shared by
  // every unit that searched it, valid until that list is next built.
  const std::vector<Object*>& enemies() const;

  // The nearest of `candidates` to `from`: going through them in order, one is taken when
  // it is strictly nearer than the best so far, so on a tie the first one stays. Null when
  // the list is empty.
  static Object* findNearest(const std::vector<Object*>& candidates, glm::vec3 from);

 private:
  void findClosestCastle();
  void findCurrentTarget();
  void checkForClickedPosition();
  void moveTo(glm::vec3 destination);  // lets the agent move, heading there
  void halt(glm::vec3 destination);    // keeps the destination, stands still
  void crossFade(const char* clip);
  void die();

  NavAgent* agent_ = nullptr;
  Animator* animator_ = nullptr;
  Object* health_ = nullptr;
  UISlider* healthbar_ = nullptr;
  Object* selectedObject_ = nullptr;
  const std::vector<Object*>* enemies_ = nullptr;  // held by the UnitIndex
  std::vector<Object*> castles_;  // refilled by each castle search
  ObjectRef castle_;
  bool goingToClickedPos_ = false;
  float startLives_ = 0.0f;
  float defaultStoppingDistance_ = 0.0f;
  bool hasRequested_ = false;
  glm::vec3 requested_{0.0f};  // the last destination handed to the agent
  bool dead_ = false;
};

}  // namespace outposts
