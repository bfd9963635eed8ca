/*
 * Takes a column of units from launch to arrival. launchColumn() makes the column and takes its
 * units out of the sender; after a short wait init() copies the route and dresses the body, and
 * fixedUpdate() then moves it towards its markers, or straight at the target when it has no route.
 * On arrival unloadAndDestroy() adds the units to a friendly base or has resolvePostAttack()
 * settle the fight, and removes the column. update() keeps the drawn count and sprite current and
 * removes a column whose power is gone.
 */
#include "battle/troopMover.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/globalTextMeshManager.h"
#include "battle/SideStatistics.h"
#include "battle/globalTouchManager.h"
#include "battle/UnitLedger.h"
#include "platform/GroundView.h"

namespace outposts {
namespace {

constexpr float kStartWait = 0.05f;
constexpr float kGroundHeight = 0.21f;
constexpr float kAerialHeight = 0.25f;
constexpr int kSheetTiles = 6;  // the body's sprite sheet: 6 × 6 frames

void setShown(const ObjectRef& ref, bool shown) {
  if (Object* o = ref.get()) o->setActive(shown);
}

Renderer* rendererOf(const ObjectRef& ref) {
  Object* o = ref.get();
  return o ? o->get<Renderer>() : nullptr;
}

// A neutral base matches no column, so every arrival there is settled as an attack.
bool friendly(baseSide base, troopSide column) {
  return (base == baseSide::captured && column == troopSide::player) ||
         (base == baseSide::enemy && column == troopSide::enemy) ||
         (base == baseSide::outlander && column == troopSide::outlander);
}

// A unit count that cannot leave the 32-bit range, whatever the map's values.
int32_t clampUnits(int64_t units) {
  return static_cast<int32_t>(std::clamp<int64_t>(units, INT32_MIN, INT32_MAX));
}

}  // namespace

Color bodyColourOf(troopSide side) {
  switch (side) {
    case troopSide::enemy: return {1.0f, 0.0f, 0.0f, 1.0f};
    case troopSide::outlander: return {1.0f, 0.6f, 0.0f, 1.0f};
    case troopSide::player: break;
  }
  return {0.5f, 0.5f, 0.5f, 1.0f};
}

// Each frame covers 10 degrees, shifted by one: on a 6 by 6 sheet yaw 0 gives frame 1, yaw 10
// gives frame 2, and yaw 355 is sector 35, which wraps to frame 0. A yaw of -10 is taken as 350.
int32_t spriteFrameForYaw(float yawDegrees, int xTiles, int yTiles) {
  const int frames = xTiles * yTiles;
  if (frames <= 0) return 0;
  // The yaw is read back from a rotation, so a heading of exactly 10 degrees may come back
  // as 9.9999: rounding to a thousandth of a degree first keeps it in the frame it belongs to.
  float a = std::round(yawDegrees * 1000.0f) / 1000.0f;
  a = std::fmod(a, 360.0f);
  if (a < 0.0f) a += 360.0f;
  if (a >= 360.0f) a = 0.0f;
  const int sector = static_cast<int>(std::trunc(a / 10.0f));
  return static_cast<int32_t>((sector + 1) % frames);
}

// Frame 0 is the top left tile while the offset is measured from the bottom, hence the
// subtraction. On a 6 by 6 sheet frame 0 gives (0, 0.833) and frame 8, third in the second row,
// gives (0.333, 0.667).
glm::vec2 spriteOffsetForFrame(int32_t frame, int xTiles, int yTiles) {
  if (xTiles <= 0 || yTiles <= 0) return glm::vec2(0.0f);
  const glm::vec2 size(1.0f / static_cast<float>(xTiles), 1.0f / static_cast<float>(yTiles));
  const float u = static_cast<float>(frame % xTiles);
  const float v = static_cast<float>(frame / yTiles);
  return {size.x * u, 1.0f - size.y - size.y * v};
}

// ---------------------------------------------------------------------------------------
// Launch

int32_t unitsLeaving(const baseManager& sender, int32_t units) {
  // An order for 30 from a base of 20 sends 20. A negative order or a negative population sends 0.
  return std::clamp(units, 0, std::max(sender.baseCurrentPopulation, 0));
}

// Returns null with the sender's population untouched when the prefab is empty, the sender is no
// base or the clone has no troopMover. An order that comes to 0 units still makes a column, which
// update() later removes.
troopMover* launchColumn(Game& game, const Prefab& troops, Object& sender, Object& target, troopSide side,
                         int32_t units) {
  baseManager* from = sender.get<baseManager>();
  if (!troops || !from) return nullptr;
  const int32_t leaving = unitsLeaving(*from, units);
  Object& column = game.instantiate(troops, sender.position());
  troopMover* mover = column.get<troopMover>();
  if (!mover) {
    game.remove(column);
    return nullptr;
  }
  mover->destination = &target;
  mover->startPoint = &sender;
  mover->troopAlliance = side;
  mover->troopPower = leaving;

  const std::string prefix = sideWord(side);
  if (from->baseAppliance == baseType::aerial) {
    // The number comes from the game's own random generator, so adding or dropping a draw here
    // would shift the draws that follow.
    column.setName(prefix + "AerialTroop_" + std::to_string(game.random().range(1, 10001)));
    mover->speed = 2.0f;
    mover->troopAppliance = troopType::aerial;
  } else {
    mover->pathToFollow = from->getPath(&target, &sender);
    column.setName(prefix + "GroundTroop_" + std::to_string(game.random().range(1, 10001)));
    mover->speed = 1.0f;
    mover->troopAppliance = troopType::ground;
  }
  // Deducted only now that the column surely exists, by the same clamped number it carries, so no
  // unit is lost or doubled at launch.
  from->baseCurrentPopulation -= leaving;
  return mover;
}

// ---------------------------------------------------------------------------------------
// Start-up and march

void troopMover::start() { startStep(startUp()); }

// init() follows without another wait, so even a column released at once has its route filled in
// before a fixed step can move it.
Step troopMover::startUp() {
  co_await wait(kStartWait);
  if (startDelay > 0.0f)
    startStep(activate());
  else
    activeToMove = true;
  globalTouchManagerGO = game().findWithTag("GlobalTouchManager");
  init();
}

Step troopMover::activate() {
  co_await wait(startDelay);
  activeToMove = true;
}

void troopMover::showPower() {
  // Remembered even when there is no label, otherwise update() would call this again every frame.
  shownPower_ = troopPower;
  if (Object* indicator = troopNumberIndicator.get())
    if (TextMesh* text = indicator->get<TextMesh>()) text->text = std::to_string(troopPower);
}

void troopMover::init() {
  showPower();
  currentHeading = object().forward();

  if (troopAppliance == troopType::ground && pathToFollow) {
    waypoints.clear();
    for (Object* marker : pathToFollow->children()) waypoints.emplace_back(marker);
    targetwaypoint = 0;
    // No marker has this index, so waypointAt() is forced to read the first one.
    waypointAtIndex_ = -1;
    if (waypoints.empty()) {
      game().log("No waypoints on " + object().name());
      setEnabled(false);
    }
  }

  Object* body = troopBody.get();
  Renderer* bodyRenderer = body ? body->get<Renderer>() : nullptr;
  const bool ground = troopAppliance == troopType::ground;
  if (bodyRenderer) bodyRenderer->material = troopMaterials[ground ? 0 : 1];
  // Multiplies the scale the body already has, so init() must run once per column: a second run
  // would make a ground body 1.15 × 1.15 times its size.
  if (body) body->setLocalScale(body->localScale() * (ground ? 1.15f : 0.85f));
  if (ground) {
    setShown(trailFX_L, false);
    setShown(trailFX_R, false);
  } else {
    setShown(smokeFX, false);
  }
  // Has to come after the material is assigned above, which would overwrite the colour.
  if (bodyRenderer) bodyRenderer->material.color = bodyColourOf(troopAlliance);
}

void troopMover::update() {
  // Drawn again after unseen steps (a replay that sought ahead): the sprite catches up
  // before this frame is drawn.
  if (facingStale_ && game().drawsFrames()) faceSprite(kSheetTiles, kSheetTiles);
  // The count seldom changes while the column marches: written only when it differs from
  // the count last written (the column alone writes its label), so a column whose count
  // stands does not look at its label at all.
  if (troopPower != shownPower_) showPower();
  if (troopPower <= 0) game().remove(object());
}

void troopMover::fixedUpdate() {
  const float height = troopAppliance == troopType::ground ? kGroundHeight : kAerialHeight;
  setupTroopsMovement(troopAppliance, kSheetTiles, kSheetTiles, height);
}

// Moves the column by one fixed step and checks for arrival. The distances are taken in all three
// dimensions, so a difference in height between column and goal counts against waypointRadius as
// well.
void troopMover::setupTroopsMovement(troopType _type, int _xTiles, int _yTiles, float _yOffset) {
  if (!activeToMove || arrived_) return;
  Object* target = destination.get();
  if (!target) return;
  // Aerial columns, and ground columns for which no route was found, fly straight at the target's
  // position, read afresh each step.
  const bool onRoute = _type == troopType::ground && pathToFollow && !waypoints.empty();
  Object* waypoint = nullptr;
  if (onRoute) {
    if (targetwaypoint < 0 || static_cast<size_t>(targetwaypoint) >= waypoints.size()) targetwaypoint = 0;
    waypoint = waypoints[static_cast<size_t>(targetwaypoint)].get();
    if (!waypoint) return;  // a marker that has gone: the column waits
  }
  const glm::vec3 aim = onRoute ? waypointAt(*waypoint) : target->position();

  const float dt = game().clock().fixedDeltaTime();
  Object& self = object();
  const glm::vec3 toAim = aim - self.position();
  const float distance = glm::length(toAim);
  // The length is speed times the step, for instance 0.04 at speed 2 and a step of 0.02 s.
  // Standing exactly on the goal gives no direction, and dividing by that zero would spoil the
  // position for good.
  moveDirection = distance > 0.0f ? toAim / distance * dt * speed : glm::vec3(0.0f);
  // The heading turns gradually while the movement itself turns at once. With damping 5 and a step
  // of 0.02 s a tenth of the new direction is mixed in; the cap at 1 keeps a large damping from
  // overshooting.
  currentHeading = glm::mix(currentHeading, moveDirection, std::min(damping * dt, 1.0f));
  self.setPosition(self.position() + moveDirection);

  if (faceHeading) {
    // Only seen: a column nobody watches leaves its sprite until a frame is drawn again.
    if (game().drawsFrames())
      faceSprite(_xTiles, _yTiles);
    else
      facingStale_ = true;
    glm::vec3 p = self.position();
    p.y = _yOffset;
    self.setPosition(p);
  }

  if (!onRoute) {
    if (glm::distance(self.position(), target->position()) <= waypointRadius) {
      arrived_ = true;
      unloadAndDestroy(*target);
    }
    return;
  }
  // On a route only the markers are measured, never the target itself: reaching the last marker is
  // the arrival. At most one marker is passed in a step.
  if (glm::distance(self.position(), aim) <= waypointRadius) {
    ++targetwaypoint;
    if (static_cast<size_t>(targetwaypoint) >= waypoints.size()) {
      targetwaypoint = 0;
      // Set before unloading, so that any further step of this column returns at the top and
      // cannot deliver its units twice.
      arrived_ = true;
      unloadAndDestroy(*target);
    }
  }
}

// The dummy is turned only to read a yaw from it, so the column's own rotation stays as it is.
// Without a dummy the last frame index is kept.
void troopMover::faceSprite(int xTiles, int yTiles) {
  facingStale_ = false;
  if (Object* dummy = rotationDummy.get()) {
    dummy->lookAt(object().position() + currentHeading);
    index = spriteFrameForYaw(dummy->yaw(), xTiles, yTiles);
  }
  size = glm::vec2(1.0f / static_cast<float>(xTiles), 1.0f / static_cast<float>(yTiles));
  uIndex = static_cast<float>(index % xTiles);
  vIndex = static_cast<float>(index / yTiles);
  offset = spriteOffsetForFrame(index, xTiles, yTiles);
  if (Renderer* body = rendererOf(troopBody)) {
    body->material.textureOffset = offset;
    body->material.textureScale = size;
  }
}

// Reads a marker's position once, when it becomes the current one. A marker moved while the column
// is heading for it would not be followed.
glm::vec3 troopMover::waypointAt(Object& marker) {
  if (waypointAtIndex_ != targetwaypoint) {
    waypointAt_ = marker.position();
    waypointAtIndex_ = targetwaypoint;
  }
  return waypointAt_;
}

// ---------------------------------------------------------------------------------------
// Arrival and combat

void troopMover::unloadAndDestroy(Object& _targetBase) {
  game().log("We have " + std::to_string(troopPower) +
             " unit inside and have reached to our destinaton base: " + _targetBase.name() + ". What's next?");
  arrived_ = true;
  auto& ledger = game().shared<UnitLedger>();
  if (baseManager* base = _targetBase.get<baseManager>()) {
    // What the base and the column hold together before, less what the base holds after,
    // is what the fight (or a reinforcement of the other kind) destroyed.
    const int64_t arriving = int64_t{base->baseCurrentPopulation} + troopPower;
    const baseSide side = base->baseAlliance;
    // Compares the bare numbers of two enums, so baseType and troopType must number their kinds
    // alike.
    const bool sameKind = static_cast<int32_t>(base->baseAppliance) == static_cast<int32_t>(troopAppliance);
    if (friendly(side, troopAlliance)) {
      // Units of the other kind count half, rounded down: 5 joining a base of 10 make 12, and the
      // ledger below books the missing 3 as destroyed.
      base->baseCurrentPopulation =
          clampUnits(int64_t{base->baseCurrentPopulation} + (sameKind ? troopPower : troopPower / 2));
    } else {
      resolvePostAttack(_targetBase, troopPower, sameKind ? 1 : 2, sideWord(troopAlliance),
                        kindWord(base->baseAppliance));
    }
    // Covers both sides of a fight: 4 attackers on a base of 10, with multiplier and fortification
    // 1, leave 6, so 14 - 6 = 8 units are booked.
    ledger.destroyed += arriving - base->baseCurrentPopulation;
  } else {
    ledger.destroyed += troopPower;  // nothing there to take them in
  }
  game().remove(object());
}

// Each defender weighs multiplier times fortification, and the attack is taken off that total.
// Below zero the base changes sides and the surplus attackers move in; at zero or above it holds,
// so a draw leaves the defender with an empty base. With 10 defenders, multiplier 1 and
// fortification 2, an attack of 26 captures the base with 6 units.
void troopMover::resolvePostAttack(Object& _dest, int32_t _attPower, int32_t _defenceMutliplyer,
                                   const std::string& _newName, const std::string& _newType) {
  baseManager* base = _dest.get<baseManager>();
  if (!base) return;
  auto& stats = game().shared<gameManager::Shared>();
  // Side, population and fortification are copied first, because the base is overwritten below
  // while the statistics still need the old values.
  const baseSide s0 = base->baseAlliance;
  const int32_t p0 = base->baseCurrentPopulation;
  const int32_t f = base->baseFortification;
  const int32_t m = _defenceMutliplyer;

  SideCounts& attacker = game().shared<SideStatistics>().of(troopAlliance);
  // A neutral base has no side to book losses for, hence the null that is tested below.
  SideCounts* defender = s0 == baseSide::neutral ? nullptr : &game().shared<SideStatistics>().of(troopSideOf(s0));

  int32_t attack = _attPower;
  if (base->goodRetreatBonus) {
    ++stats.successfullRetreat;
    ++game().shared<SideStatistics>().of(troopSideOf(base->goodRetreatSide)).successfullRetreat;
    // Halved in whole numbers, so 9 attackers strike as 4. The flag is not cleared here, and the
    // credit goes to goodRetreatSide rather than to whoever holds the base.
    attack /= 2;
    createRetreatTextMesh(_dest, attack);
  }
  // Worked out in 64 bits and clamped, so large map values do not wrap round in 32.
  const int32_t r = clampUnits(int64_t{m} * p0 * f - attack);
  base->baseCurrentPopulation = r;

  if (r < 0) {
    if (globalTouchManager::deactiveSelectionsThatTapped(game(), _dest)) {
      setShown(base->selectedUnitBubble, false);
      setShown(base->selectedUnitCounter, false);
    }
    // These totals are seen from the player's side, so a fight between the other two appears only
    // in the per-side counts further down.
    if (troopAlliance == troopSide::player) {
      ++stats.baseCaptured;
      stats.unitDestroyed += p0;
    } else if (s0 == baseSide::captured) {
      ++stats.baseLost;
      stats.unitLost += p0;
    }
    ++attacker.baseCaptured;
    attacker.unitDestroyed += p0;
    if (defender) {
      ++defender->baseLost;
      defender->unitLost += p0;
    }
    base->baseAlliance = baseSideOf(troopAlliance);
    _dest.setName(baseName(_newName, _newType, game().random().range(1, 100000)));
    // The negation is done in 64 bits because the lowest 32-bit value has no positive counterpart;
    // it ends as the highest one instead.
    base->baseCurrentPopulation = clampUnits(-int64_t{r});
    // Needs the new baseAlliance already in place, since the look is picked by it. The
    // fortification is unchanged by a capture.
    updateBaseMaterial(_dest, f);
    if (baseCaptureFx) game().instantiate(baseCaptureFx, _dest.position(), _dest.rotation());
    return;
  }

  globalTouchManager::deactiveSelectionsThatTapped(game(), _dest);
  const int32_t divisor = m * f;
  // Turns the remaining strength back into units, rounded down: 10 defenders at fortification 2
  // against 13 leave 7, which is 3 units. The test avoids a division by zero at fortification 0.
  const int32_t holding = divisor != 0 ? r / divisor : r;
  base->baseCurrentPopulation = holding;
  if (troopAlliance == troopSide::player) {
    showUnitsInsideBaseForGlance(_dest);
    stats.unitDestroyed += p0 - holding;
  } else if (s0 == baseSide::captured) {
    stats.unitLost += p0 - holding;
  }
  // Stamped for the attacking side only; seatView reads it to show that side the garrison for a
  // while.
  base->glancedAt[static_cast<size_t>(troopAlliance)] = game().clock().time();
  attacker.unitDestroyed += p0 - holding;
  if (defender) defender->unitLost += p0 - holding;
}

void troopMover::createRetreatTextMesh(Object& _targetBase, int32_t _unitDestroyed) {
  if (!retreatFX) return;
  // Laid flat, and turned with the view so that it reads upright.
  const glm::quat flat = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  // The right-hand factor acts first: the text is tipped flat and only then turned with the view.
  Object& text = game().instantiate(retreatFX, _targetBase.position(), groundTurn(game()) * flat);
  text.setName("RetreatText");
  if (auto* floating = text.get<globalTextMeshManager>())
    floating->textOutput = std::to_string(_unitDestroyed) + " Killed in Retreat!";
}

void troopMover::showUnitsInsideBaseForGlance(Object& _destinationBase) {
  if (baseManager* base = _destinationBase.get<baseManager>()) base->showPopulationAfterAttack = true;
}

// Looks lie in pairs by level, one for each kind: level 1 uses entries 0 and 1, and level 3 with
// kind 1 uses entry 5. A neutral base, or a level or kind out of range, keeps its material, so the
// index stays within 0 to 5.
void troopMover::updateBaseMaterial(Object& _targetBase, int32_t _level) {
  baseManager* base = _targetBase.get<baseManager>();
  if (!base || base->baseAlliance == baseSide::neutral) return;
  const int32_t k = static_cast<int32_t>(base->baseAppliance);
  if (_level < 1 || _level > 3 || k < 0 || k > 1) return;
  if (Renderer* r = base->renderer())
    r->material = base->looksOfSide(base->baseAlliance)[static_cast<size_t>((_level - 1) * 2 + k)];
}

}  // namespace outposts
