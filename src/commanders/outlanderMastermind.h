// outlanderMastermind: the outlander commander, the third side, which fights both the
// player and the enemy. It is the enemy commander with its own settings, its own lists,
// its own order of preference among targets and its own rule for the number of units; it
// calls no waves. A map switches it on with outlanderIsInTheScene; switched off, it
// deactivates its object at creation and never runs a cycle.
//
// One per battle map that has outlanders. Every field belongs to the commander. In a
// network match it plays only while no person has the outlanders' seat (SeatPlayers.h).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/Game.h"
#include "platform/Object.h"
#include "platform/Step.h"

namespace outposts {

class outlanderMastermind : public Component {
 public:
  // --- Fields, in declaration order ---
  std::vector<Object*> totalBasesInTheScene;  // taken at creation, in the scene's order
  std::vector<Object*> totalNeutralBase;
  std::vector<Object*> totalPlayerBase;
  std::vector<Object*> totalEnemyBase;
  std::vector<Object*> totalOutlanderBase;
  Prefab troops;  // setting: the troop column template
  bool canCheckGameStatus = false;
  float checkPeriod = 4.0f;             // setting, seconds between two cycles
  float chanceForWildSelection = 0.2f;  // setting
  bool outlanderIsInTheScene = false;   // setting: the map has an outlander side
  ObjectRef choosedBaseForAction;
  std::vector<Object*> choosedBaseForActionsNeighbours;
  const std::vector<int32_t>* choosedBaseForActionsNeighboursNodeID = nullptr;  // the sender's nodesInReach
  std::vector<int32_t> choosedBaseForActionsNeighboursPopulation;
  std::vector<Object*> neutralNeighbours;
  std::vector<int32_t> neutralNeighboursNodeID;
  std::vector<int32_t> neutralNeighboursPopulation;
  std::vector<Object*> playerNeighbours;
  std::vector<int32_t> playerNeighboursNodeID;
  std::vector<int32_t> playerNeighboursPopulation;
  std::vector<Object*> enemyNeighbours;
  std::vector<int32_t> enemyNeighboursNodeID;
  std::vector<int32_t> enemyNeighboursPopulation;
  std::vector<Object*> outlanderNeighbours;
  std::vector<int32_t> outlanderNeighboursNodeID;
  std::vector<int32_t> outlanderNeighboursPopulation;
  glm::vec2 minimumNeutralPopulation{0.0f};
  glm::vec2 minimumEnemyPopulation{0.0f};
  glm::vec2 minimumOutlanderPopulation{0.0f};
  glm::vec2 minimumPlayerPopulation{0.0f};
  ObjectRef destinationBaseToSalute;

  // At or above this draw r the outlanders turn on the enemy, below it on the player.
  static constexpr float kEnemyTargetDraw = 0.5f;

  // --- Steps ---
  void awake() override;   // switched off: deactivates itself; takes the bases, one count
  void start() override;   // starts startUp()
  void update() override;  // the cycle

  Step startUp();
  Step activateRecheck();
  void getGameStatus();
  void checkForPossibleMoves();
  void attackOrder(int32_t _attackPower);
  void fullDebug();

  // --- Helpers ---
  static glm::vec2 findMinInArray(const std::vector<int32_t>& _populationArray);
  static glm::vec2 findMaxInArray(const std::vector<int32_t>& _populationArray);
  Object* findObjectFromNodeID(int32_t _nodeID) const;
  Object* getPath(const Object* _end, const Object* _start) const;
};

}  // namespace outposts
