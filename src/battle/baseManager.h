// baseManager: a base of the battle map — its side, kind, node data, population and
// growth, its look, the selection tint and count of a player base, the neighbour pulse,
// and the launch of the column the player ordered.
//
// One per base object (tag "Base"); fields come from the map (see assets/maps/README.md)
// or are kept by the program. The arrival logic (troopMover), the command input
// (globalTouchManager), the referee (gameManager) and the commanders read and write the
// fields directly, between steps, on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle/BattleTypes.h"
#include "platform/Component.h"
#include "platform/Game.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace outposts {

// Six looks per side: ground 1, aerial 1, ground 2, aerial 2, ground 3, aerial 3.
using BaseLooks = std::array<Material, 6>;

class baseManager final : public Component {
 public:
  // --- Map data and state, in declaration order ---
  baseSide baseAlliance = baseSide::captured;
  baseType baseAppliance = baseType::ground;
  int32_t nodeID = 0;
  std::vector<int32_t> nodesInReach;
  std::vector<ObjectRef> pathsToNodesInReach;  // path objects (pathManager)
  int32_t baseCapacity = 0;
  int32_t baseStartingPopulation = 0;
  int32_t baseCurrentPopulation = 0;
  float baseProductionSpeed = 1.0f;  // units per second
  int32_t totalSelectedUnit = 0;
  int32_t baseFortification = 1;
  float baseScaleCorrection = 1.0f;
  bool isHalfSelected = false;
  bool isDoubleSelected = false;
  bool isHighlighted = false;
  bool canCreateTroops = false;
  bool showPopulationAfterAttack = false;
  ObjectRef populationCounter;    // an object with a TextMesh
  ObjectRef selectedUnitBubble;
  ObjectRef selectedUnitCounter;  // an object with a TextMesh
  Prefab troops;                  // the column template of this base
  float breedFactor = 0.0f;
  bool goodRetreatBonus = false;
  float goodRetreatTimer = 2.0f;  // seconds
  bool showPopulationAfterAttackFlag = true;
  BaseLooks neutralBaseMeterial;
  BaseLooks capturedBaseMeterial;
  BaseLooks enemyBaseMeterial;
  BaseLooks outlanderBaseMeterial;

  // The order placed: who sends to whom, for which side. Set with canCreateTroops, so that a
  // tap read between the order and the launch cannot redirect it; a base launches only the
  // orders of the side it belongs to when it consumes them (a base taken meanwhile does not
  // launch its old owner's order).
  ObjectRef orderSender;
  ObjectRef orderTarget;
  baseSide orderSide = baseSide::captured;
  // The side whose launch last opened the good-retreat window (its retreats count for it).
  baseSide goodRetreatSide = baseSide::captured;

  // --- For the seats of a network match ---
  int32_t selectionSeat = -1;  // the seat whose selection the half and full flags are; -1 none
  uint8_t highlightSeats = 0;  // bit s: seat s's selection lights this base (isHighlighted: any)
  // Game time at which each column side's attack on this base last failed, by troopSide:
  // the glance at its garrison that the player gets, kept for every side so that each
  // seat's screen can give it to its own player; far in the past when never.
  std::array<float, 3> glancedAt{-1e30f, -1e30f, -1e30f};

  // --- Steps ---
  void awake() override;  // creation: population, name, look
  void start() override;  // an aerial base builds its reach
  void update() override;

  // --- Operations ---
  void manageBaseSizeBasedOnCapacity();
  void manageBaseMaterial();
  void changeMaterial(const BaseLooks& _baseMeterial);
  void increaseBasePopulation();
  void updatePopulation();
  void updateSelectionStatus();
  void manageHighlight();
  void getTotalSelectedUnits();
  void manageTroops();
  void fillNodesInReachArray();
  // The route from _start to _end among this base's paths: the last match, or null.
  Object* getPath(const Object* _end, const Object* _start) const;
  Step activateGoodRetreat();
  Step deactiveShowingUnitsInsideBaseAfterAttack();

  // The looks of the base's current side (neutral for a neutral base).
  const BaseLooks& looksOfSide(baseSide side) const;
  // The look of this base's kind and fortification among `side`'s looks; null when its
  // fortification has none (the base then keeps the look it has).
  const Material* lookAs(baseSide side) const;
  // The base's own renderer (its material instance carries tints and pulses).
  Renderer* renderer() const;
};

// The size class of a capacity: the base's scale before the correction, and the counter's.
struct BaseSize {
  float base;
  float counter;
};
BaseSize baseSizeFor(int32_t capacity);

}  // namespace outposts
