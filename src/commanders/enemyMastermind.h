// enemyMastermind: the enemy commander. On a fixed period it counts the map's bases by
// side (and, with waves on, the units in the enemy's bases), lets the wave decision call a
// wave of backup troops, then looks for one move: a sender among the enemy's bases, a
// target among its neighbours, a number of units, and the column that carries them.
//
// One per battle map that has an enemy side. The lists of bases by side are process-wide
// (Shared), shared by every enemy commander and kept from one battle to the next; the
// next commander replaces the list of all bases at its creation and refills the others at
// its first count. The other fields belong to the commander; settings are marked. In a
// network match it plays only while no person has the enemy's seat (SeatPlayers.h).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/BattleTypes.h"
#include "platform/Component.h"
#include "platform/Game.h"
#include "platform/Object.h"
#include "platform/Step.h"

namespace outposts {

class enemyMastermind : public Component {
 public:
  struct Shared {
    std::vector<Object*> totalBasesInTheScene;  // taken at creation, in the scene's order
    std::vector<Object*> totalNeutralBase;
    std::vector<Object*> totalPlayerBase;
    std::vector<Object*> totalEnemyBase;
    std::vector<Object*> totalOutlanderBase;
  };

  // --- Fields, in declaration order ---
  Prefab troops;      // setting: the troop column template (attacks and backup troops)
  Prefab waveCircle;  // setting: the ring over the base a backup troop heads for
  Prefab sirenPlane;  // setting: the plane that flashes when a wave starts
  bool canCheckGameStatus = false;
  float checkPeriod = 5.0f;              // setting, seconds between two cycles
  float chanceForWildSelection = 0.1f;   // setting
  bool useNewWave = false;               // setting
  int32_t newWaveStartSleep = 60;        // setting, seconds
  bool waveSendCooldown = true;
  int32_t waveSendCooldownDelay = 20;    // setting, seconds
  int32_t numberOfWaves = 1;             // setting: the waves the endless counter announces
  std::vector<int32_t> wavesPower;       // setting: units of each wave's backup troop
  std::vector<bool> wavesSendFlag;       // setting: per wave, already sent
  int32_t totalUnitInAllBases = 0;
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

  // Above this chance of the draw r the enemy turns on the player, below it on the outlanders.
  static constexpr float kPlayerTargetDraw = 0.4f;

  // --- Steps ---
  void awake() override;   // takes the bases, one status count
  void start() override;   // starts startUp()
  void update() override;  // the cycle

  Step startUp();
  Step activateRecheck();
  void getGameStatus();
  void checkForPossibleMoves();
  void attackOrder(int32_t _attackPower);
  void fullDebug();

  // --- Waves ---
  void sendWave();
  Step activateWaveCooldown();
  Step createWave(int32_t waveID);

  // --- Helpers ---
  static glm::vec2 findMinInArray(const std::vector<int32_t>& _populationArray);
  static glm::vec2 findMaxInArray(const std::vector<int32_t>& _populationArray);
  Object* findObjectFromNodeID(int32_t _nodeID) const;
  // The route from the sending base `_start` to `_end`, among the sender's routes.
  Object* getPath(const Object* _end, const Object* _start) const;

  Shared& shared() const { return game().shared<Shared>(); }

  // The first enemy column on the march that the last count in wave mode found; its units
  // do not count towards totalUnitInAllBases.
  ObjectRef firstEnemyTroopInMove;

 private:
  std::vector<Object*> troops_;  // reused by each count in wave mode
};

}  // namespace outposts
