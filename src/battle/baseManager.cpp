/*
 * Runs a base frame by frame: it takes the size of its capacity, grows, refreshes its counter,
 * tint and pulse, and then consumes an order waiting in its fields. manageTroops() clears that
 * order, counts the units that can leave and hands them to launchColumn(). Timed states, such as
 * the retreat window, are steps that set a flag, wait and set it back. The renderer's material is
 * shared by several methods: the look is copied in whole, selection then works on the colour
 * channels and the highlight on alpha.
 */
#include "battle/baseManager.h"

#include <cmath>
#include <string>

#include "battle/gameManager.h"
#include "battle/globalTouchManager.h"
#include "battle/pathManager.h"
#include "battle/troopMover.h"
#include "battle/UnitLedger.h"

namespace outposts {
namespace {

void setShown(const ObjectRef& ref, bool shown) {
  if (Object* o = ref.get()) o->setActive(shown);
}

void setText(const ObjectRef& ref, int32_t value) {
  Object* o = ref.get();
  if (TextMesh* text = o ? o->get<TextMesh>() : nullptr) text->text = std::to_string(value);
}

// The look of kind `kind` at fortification `level` in a row of six looks; null when the
// level or the kind is out of range.
const Material* lookFor(const BaseLooks& looks, int32_t level, baseType kind) {
  const int32_t k = static_cast<int32_t>(kind);
  if (level < 1 || level > 3 || k < 0 || k > 1) return nullptr;
  // Levels count from 1 and take two slots each, ground before aerial: an aerial base of level 2
  // gives (2 - 1) * 2 + 1 = 3, the fourth look.
  return &looks[static_cast<size_t>((level - 1) * 2 + k)];
}

}  // namespace

// Upper bounds are inclusive: 30 is still the smallest class, 31 is the next and 101 is the
// largest. The counter's scale falls as the base's rises, so that their product stays just under 1
// (1.9 * 0.5 = 0.95, 3.1 * 0.32 = 0.992).
BaseSize baseSizeFor(int32_t capacity) {
  // Capacities below 1 take the smallest class and those above 1 000 000 the largest.
  if (capacity <= 30) return {1.9f, 0.5f};
  if (capacity <= 60) return {2.3f, 0.41f};
  if (capacity <= 100) return {2.7f, 0.36f};
  return {3.1f, 0.32f};
}

const BaseLooks& baseManager::looksOfSide(baseSide side) const {
  switch (side) {
    case baseSide::captured: return capturedBaseMeterial;
    case baseSide::enemy: return enemyBaseMeterial;
    case baseSide::outlander: return outlanderBaseMeterial;
    case baseSide::neutral: break;
  }
  return neutralBaseMeterial;
}

const Material* baseManager::lookAs(baseSide side) const {
  return lookFor(looksOfSide(side), baseFortification, baseAppliance);
}

Renderer* baseManager::renderer() const { return object().get<Renderer>(); }

void baseManager::awake() {
  baseCurrentPopulation = baseStartingPopulation;
  object().setName(baseName(sideWord(baseAlliance), kindWord(baseAppliance), game().random().range(1, 1000)));
  const size_t kind = baseAppliance == baseType::aerial ? 1 : 0;
  // The level 1 look goes in first, so a base whose fortification is outside 1 to 3 still shows
  // its side when manageBaseMaterial() finds no look for it.
  if (Renderer* r = renderer()) r->material = looksOfSide(baseAlliance)[kind];
  manageBaseMaterial();
  if (baseAlliance == baseSide::captured) {
    totalSelectedUnit = 0;
    setShown(selectedUnitBubble, false);
    setShown(selectedUnitCounter, false);
  }
}

void baseManager::start() {
  if (baseAppliance == baseType::aerial) fillNodesInReachArray();
}

void baseManager::update() {
  manageBaseSizeBasedOnCapacity();
  switch (baseAlliance) {
    case baseSide::neutral:
      setText(populationCounter, baseCurrentPopulation);
      manageHighlight();
      break;
    case baseSide::captured:
      increaseBasePopulation();
      updatePopulation();
      updateSelectionStatus();
      manageHighlight();
      if (canCreateTroops && orderSide == baseAlliance) manageTroops();
      break;
    case baseSide::enemy:
    case baseSide::outlander:
      increaseBasePopulation();
      updatePopulation();
      manageHighlight();
      // Only a seat of a network match orders the enemy's or the outlanders' bases.
      if (canCreateTroops && orderSide == baseAlliance) manageTroops();
      break;
  }
}

void baseManager::manageBaseSizeBasedOnCapacity() {
  const BaseSize size = baseSizeFor(baseCapacity);
  object().setLocalScale(glm::vec3(size.base, 0.001f, size.base) * baseScaleCorrection);
  if (Object* counter = populationCounter.get()) counter->setLocalScale(glm::vec3(size.counter));
}

void baseManager::manageBaseMaterial() { changeMaterial(looksOfSide(baseAlliance)); }

void baseManager::changeMaterial(const BaseLooks& _baseMeterial) {
  const Material* look = lookFor(_baseMeterial, baseFortification, baseAppliance);
  Renderer* r = renderer();
  if (look && r) r->material = *look;
}

void baseManager::increaseBasePopulation() {
  // A base that is full stops before the sum below, so the part of a unit it has already grown is
  // kept until there is room again.
  if (baseAlliance == baseSide::neutral || baseCurrentPopulation >= baseCapacity) return;
  if (game().shared<gameManager::Shared>().GameIsFinished) return;
  breedFactor += baseProductionSpeed * game().clock().deltaTime();
  // A unit needs strictly more than 1: at speed 1 with frames of 0.25 s the factor is exactly 1.0
  // after four frames, and the fifth one breeds.
  if (breedFactor > 1.0f) {
    breedFactor = 0.0f;  // the excess over one unit is dropped
    ++baseCurrentPopulation;
    ++game().shared<UnitLedger>().bred;
  }
}

void baseManager::updatePopulation() {
  if (baseCurrentPopulation < 0) baseCurrentPopulation = 1;
  if (showPopulationAfterAttack) {
    setShown(populationCounter, true);
    setText(populationCounter, baseCurrentPopulation);
    // The flag keeps a single hiding timer running: the step lowers it until its 3 seconds are
    // over, so the frames in between start no further timers.
    if (showPopulationAfterAttackFlag) startStep(deactiveShowingUnitsInsideBaseAfterAttack());
  } else {
    setShown(populationCounter, false);
  }
  if (baseAlliance == baseSide::captured) {
    setShown(populationCounter, true);
    setText(populationCounter, baseCurrentPopulation);
  }
}

void baseManager::updateSelectionStatus() {
  Renderer* r = renderer();
  if (isDoubleSelected || isHalfSelected) {
    // Full selection wins when both flags are set, since the half flag stays up at level 2. Only
    // green changes here, and the branch below keeps alpha, which belongs to manageHighlight().
    if (r) r->material.color.g = isDoubleSelected ? 0.0f : 0.5f;
    setShown(selectedUnitBubble, true);
    setShown(selectedUnitCounter, true);
    setText(selectedUnitCounter, totalSelectedUnit);
  } else {
    if (r) r->material.color = Color{1.0f, 1.0f, 1.0f, r->material.color.a};
    setShown(selectedUnitBubble, false);
    setShown(selectedUnitCounter, false);
  }
}

void baseManager::manageHighlight() {
  Renderer* r = renderer();
  if (!r) return;
  if (isHighlighted) {
    // The pulse repeats every 1.2 s and moves alpha between 0.5 and 1: time 0 gives 0.5, 0.3 s
    // gives 0.75 and 0.6 s gives 1. It follows the game clock rather than a timer per base, so all
    // lit bases pulse together.
    const float phase = game().clock().time() / 1.2f;
    r->material.color.a = 1.0f - std::abs(phase - std::floor(phase) - 0.5f);
  } else {
    r->material.color.a = 1.0f;
  }
}

// Half is rounded down, so 7 units select 3 and a single unit selects 0. With neither flag set the
// old count stays.
void baseManager::getTotalSelectedUnits() {
  if (isDoubleSelected)
    totalSelectedUnit = baseCurrentPopulation;
  else if (isHalfSelected)
    totalSelectedUnit = baseCurrentPopulation / 2;
}

void baseManager::manageTroops() {
  // The order is used up before anything is checked, so one that cannot be launched is dropped
  // instead of being tried again in the next frame.
  canCreateTroops = false;
  auto& input = game().shared<globalTouchManager::Shared>();
  // The sender and target stored with the order come first; the live selection is used only where
  // the order names none.
  Object* sender = orderSender ? orderSender.get() : input.selectedBase.get();
  Object* target = orderTarget ? orderTarget.get() : input.objectTapped.get();
  orderSender = {};
  orderTarget = {};
  baseManager* from = sender ? sender->get<baseManager>() : nullptr;
  // The selection was counted when it was made; an attack since may have thinned the base.
  const int32_t leaving = from ? unitsLeaving(*from, totalSelectedUnit) : totalSelectedUnit;
  if (leaving <= 0) {
    game().log("there is no troop in the base. please wait a little ;)");
    return;
  }
  game().log("troops created");
  if (!from || !target) return;
  // The whole garrison leaves: the window opens before the units are taken.
  if (from->baseCurrentPopulation == leaving) {
    from->goodRetreatSide = orderSide;
    from->startStep(from->activateGoodRetreat());
  }
  launchColumn(game(), troops, *sender, *target, troopSideOf(orderSide), leaving);
}

// Replaces whatever list the base had with the node IDs of the other bases, since an aerial base
// needs no route. A base recognises itself by its object name.
void baseManager::fillNodesInReachArray() {
  std::vector<int32_t> reach;
  for (Object* base : game().findAllWithTag("Base")) {
    const baseManager* node = base->get<baseManager>();
    if (node && base->name() != object().name()) reach.push_back(node->nodeID);
  }
  nodesInReach = std::move(reach);
}

Object* baseManager::getPath(const Object* _end, const Object* _start) const {
  const baseManager* end = _end ? _end->get<baseManager>() : nullptr;
  const baseManager* start = _start ? _start->get<baseManager>() : nullptr;
  if (!end || !start) return nullptr;
  Object* found = nullptr;
  for (const ObjectRef& ref : pathsToNodesInReach) {
    Object* path = ref.get();
    const pathManager* route = path ? path->get<pathManager>() : nullptr;
    // A route counts in one direction only: a path from node 3 to node 5 does not answer a request
    // from 5 to 3.
    if (route && route->fromNodeID == start->nodeID && route->toNodeID == end->nodeID) found = path;
  }
  return found;
}

Step baseManager::activateGoodRetreat() {
  goodRetreatBonus = true;
  co_await wait(goodRetreatTimer);
  goodRetreatBonus = false;
}

Step baseManager::deactiveShowingUnitsInsideBaseAfterAttack() {
  showPopulationAfterAttackFlag = false;
  co_await wait(3.0f);
  showPopulationAfterAttack = false;
  showPopulationAfterAttackFlag = true;
}

}  // namespace outposts
