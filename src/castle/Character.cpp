#include "castle/Character.h"

#include <limits>

#include <glm/geometric.hpp>

#include "castle/Castle.h"
#include "castle/CastleState.h"
#include "castle/UnitIndex.h"
#include "castle/archer.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/UI.h"

namespace outposts {

Object* Character::findNearest(const std::vector<Object*>& candidates, glm::vec3 from) {
  Object* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (Object* candidate : candidates) {
    const float d = glm::distance(from, candidate->position());
    if (d < bestDistance) {  // strictly: on a tie the first one found stays
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

void Character::awake() {
  selected = false;
  goingToClickedPos_ = false;
  agent_ = object().get<NavAgent>();
  animator_ = object().getInChildren<Animator>();

  health_ = object().findChild("Health");
  if (health_) {
    health_->setActive(false);
    if (Object* bar = health_->findChild("Healthbar")) healthbar_ = bar->get<UISlider>();
  }
  selectedObject_ = object().findChild("selected object");
  if (selectedObject_) selectedObject_->setActive(false);

  if (healthbar_) healthbar_->maxValue = lives;
  startLives_ = lives;
  defaultStoppingDistance_ = agent_ ? agent_->stoppingDistance : 0.0f;
  findClosestCastle();
}

void Character::findClosestCastle() {
  game().findAllWithTag(attackCastleTag, castles_);
  Object* nearest = findNearest(castles_, object().position());
  castle_ = nearest;
  if (nearest) castleAttackPosition = nearest->position();
}

void Character::findCurrentTarget() {
  // In a crowd of thousands a unit that still has a target looks again only in every other
  // frame, half the units in each: from one frame to the next the nearest seldom changes.
  if (currentTarget && game().navigation().thinned() && (game().clock().frameCount() + object().serial()) % 2 != 0)
    return;
  const UnitIndex::Tagged& opponents = game().shared<UnitIndex>().of(game(), attackTag);
  enemies_ = &opponents.units();
  if (Object* nearest = opponents.nearest(object().position())) currentTarget = nearest;
}

const std::vector<Object*>& Character::enemies() const {
  static const std::vector<Object*> kNoSearchYet;
  return enemies_ ? *enemies_ : kNoSearchYet;
}

void Character::moveTo(glm::vec3 destination) {
  if (!agent_) return;
  agent_->resume();
  // The same point again changes nothing for the agent; asking anew would only make it
  // creep on after it has arrived.
  if (hasRequested_ && destination == requested_) return;
  // In a crowd of thousands a chased unit's every step would be a new request: there the
  // agent heads for where the target was until it has moved a little way from it.
  if (hasRequested_ && glm::distance(destination, requested_) < kChaseSlack && game().navigation().thinned())
    return;
  if (agent_->setDestination(destination)) {
    hasRequested_ = true;
    requested_ = destination;
  }
}

void Character::halt(glm::vec3 destination) {
  if (!agent_) return;
  agent_->stop();
  if (hasRequested_ && destination == requested_) return;
  if (agent_->setDestination(destination)) {
    hasRequested_ = true;
    requested_ = destination;
  }
}

void Character::crossFade(const char* clip) {
  if (animator_) animator_->crossFade(clip, kCrossFadeSeconds);
}

void Character::update() {
  if (dead_) return;
  Object& self = object();
  const float dt = game().clock().deltaTime();

  // 1. The part under attack has broken: the nearest remaining one.
  if (!castle_) findClosestCastle();

  // 2. From the first hit on, the health display faces the camera.
  if (lives != startLives_ && health_) {
    health_->setActive(true);
    if (Camera* camera = Camera::main(game()))
      health_->lookAt(2.0f * self.position() - camera->object().position());
    if (healthbar_) healthbar_->setValue(lives);
  }

  // 3. The selection ring of the player's units.
  if (selectedObject_ && self.tag() == "Knight") selectedObject_->setActive(selected);

  // 4.
  findCurrentTarget();

  // 5. Moving and fighting.
  Object* target = currentTarget.get();
  if (goingToClickedPos_) {
    const CharacterState& command = game().shared<CharacterState>();
    const float stopping = agent_ ? agent_->stoppingDistance : 0.0f;
    if (glm::distance(self.position(), command.clickedPos) < stopping + 1.0f || !command.selectionMode) {
      goingToClickedPos_ = false;
      if (agent_) {
        agent_->stoppingDistance = defaultStoppingDistance_;
        agent_->resume();
      }
    }
  } else if (target && glm::distance(self.position(), target->position()) < minAttackDistance) {
    const glm::vec3 at = target->position();
    moveTo(at);
    const float stopping = agent_ ? agent_->stoppingDistance : 0.0f;
    if (glm::distance(self.position(), at) <= stopping) {
      const glm::vec3 level(at.x, self.position().y, at.z);
      if (level != self.position()) self.lookAt(level);
      crossFade("Attacking");
      if (Character* opponent = target->get<Character>()) opponent->lives -= dt * damage;
    } else {
      crossFade("Running");
    }
  } else {
    Object* part = castle_.get();
    Castle* partCastle = part ? part->get<Castle>() : nullptr;
    if (partCastle &&
        glm::distance(self.position(), castleAttackPosition) <= castleStoppingDistance + partCastle->size) {
      halt(castleAttackPosition);
      crossFade("Attacking");
      partCastle->lives -= dt * damage;
    } else {
      moveTo(castleAttackPosition);
      crossFade("Running");
    }
  }

  // 6. Death.
  if (lives < 1.0f) {
    die();
    return;
  }

  // 7.
  checkForClickedPosition();
}

void Character::die() {
  dead_ = true;
  Object& self = object();
  if (dieParticles)
    game().instantiate(dieParticles, self.position() + glm::vec3(0.0f, 2.0f, 0.0f), self.rotation(),
                       game().find("Manager"));
  CharacterState& purse = game().shared<CharacterState>();
  purse.gold += addGold;
  purse.goldEarned += addGold;
  if (self.tag() == "Enemy") game().shared<ManagerState>().enemiesKilled += 1;
  game().remove(self);
}

void Character::checkForClickedPosition() {
  if (!selected) return;
  Input& input = game().input();
  const bool touchScheme = game().find("Mobile") != nullptr;
  glm::vec2 at = input.mousePosition();
  bool order = false;
  if (!touchScheme) {
    order = input.mouseDown(MouseButton::Secondary);
  } else if (game().shared<MobileState>().selectionModeMove) {
    // A touch gives the order where it begins; the primary button stands in for it.
    order = input.mouseDown(MouseButton::Primary);
    for (const Touch& touch : input.touches())
      if (touch.phase == TouchPhase::Began) {
        order = true;
        at = touch.position;
        break;
      }
    if (order && game().ui().pointerOverElement(at)) return;  // a press of the touch buttons
  }
  if (!order) return;
  const auto hit = game().physics().raycastFromScreen(at);
  if (!hit || !hit->object || hit->object->tag() != "Battle ground") return;

  CharacterState& command = game().shared<CharacterState>();
  moveTo(hit->point);
  command.clickedPos = hit->point;
  goingToClickedPos_ = true;
  if (agent_ && object().get<archer>()) agent_->stoppingDistance = 2.0f;
  crossFade("Running");
  if (Object* marker = command.target.get()) {
    marker->setPosition(hit->point);
    marker->setActive(true);
  }
}

}  // namespace outposts
