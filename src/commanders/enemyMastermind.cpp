/*
 * Runs the enemy side as a repeating cycle gated by canCheckGameStatus: count the bases, decide on
 * a wave, then order at most one move. A timed step raises the flag again after checkPeriod, so
 * two cycles are never armed at once. The count has to come first, because the wave decision reads
 * its unit total and the move search reads its base lists. A wave runs beside the cycle as a step
 * of its own, from siren to ring to troop column, and must cope with objects that vanish while it
 * waits. Sorting neighbours, sizing the column and giving the order go through moveSearch.
 */
#include "commanders/enemyMastermind.h"

#include <string>

#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/globalTouchManager.h"
#include "battle/troopMover.h"
#include "battle/SeatPlayers.h"
#include "battle/UnitLedger.h"
#include "commanders/MoveSearch.h"
#include "commanders/endlessManager.h"
#include "commanders/waveCircleManager.h"
#include "game/SceneNames.h"

namespace outposts {

namespace {

constexpr float kStartWait = 2.0f;          // seconds before the first cycle
constexpr const char* kSeparator = "////*******************************************************////";

// Where the siren plane appears, and where backup troops set off from (x is drawn).
constexpr glm::vec3 kSirenPosition{0.0f, 1.0f, 0.0f};
constexpr float kBackupZ = 8.0f;
// Drawn as a whole number with the upper bound left out, so x runs from -10 to 9.
constexpr int32_t kBackupLeftmostX = -10;
constexpr int32_t kBackupRightmostXExcluded = 10;
constexpr float kBackupSpeed = 1.2f;
constexpr float kBackupWait = 2.0f;         // seconds from the siren to the backup troop

// Wave decision: with two or more enemy bases, a wave is needed at these unit counts or below.
constexpr int32_t kOutnumberingLimit = 15;  // more enemy bases than half the player's
constexpr int32_t kOutnumberedLimit = 20;

}  // namespace

// ---------------------------------------------------------------------------------------
// Creation, start and the cycle

void enemyMastermind::awake() {
  // The list is taken once here, and later counts sort these same objects by side without
  // searching the scene again. createWave does its own search instead.
  game().findAllWithTag("Base", shared().totalBasesInTheScene);
  getGameStatus();
}

void enemyMastermind::start() { startStep(startUp()); }

// Until this step raises canCheckGameStatus, update() does nothing. The lists filled by awake()
// are emptied here, and the first cycle fills them again before anything in it reads them.
Step enemyMastermind::startUp() {
  co_await wait(kStartWait);
  canCheckGameStatus = true;
  minimumNeutralPopulation = glm::vec2(0.0f);
  minimumEnemyPopulation = glm::vec2(0.0f);
  minimumOutlanderPopulation = glm::vec2(0.0f);
  minimumPlayerPopulation = glm::vec2(0.0f);
  Shared& lists = shared();
  lists.totalNeutralBase.clear();
  lists.totalEnemyBase.clear();
  lists.totalOutlanderBase.clear();
  lists.totalPlayerBase.clear();
  choosedBaseForActionsNeighbours.clear();
  choosedBaseForActionsNeighboursPopulation.clear();
}

void enemyMastermind::update() {
  // A person plays the enemy's seat of this match: the commander waits, armed, and plays
  // again from the frame the person leaves.
  if (personPlays(game(), kEnemySeat)) return;
  // The seat check above returns before the flag is touched, so a cycle that was due stays due
  // while a person plays.
  if (game().shared<gameManager::Shared>().GameIsFinished || !canCheckGameStatus) return;
  // Lowered before the timer starts, so the following frames cannot start a second cycle or a
  // second timer.
  canCheckGameStatus = false;
  startStep(activateRecheck());
  getGameStatus();
  sendWave();
  checkForPossibleMoves();
}

// Once enemyLost is set, the flag stays down when the wait ends, and with it the cycles stop. The
// check comes after the wait, so a loss during the period counts.
Step enemyMastermind::activateRecheck() {
  co_await wait(checkPeriod);
  if (!game().shared<gameManager::Shared>().enemyLost) canCheckGameStatus = true;
}

void enemyMastermind::getGameStatus() {
  Shared& lists = shared();
  totalUnitInAllBases = 0;
  moveSearch::countBySide(lists.totalBasesInTheScene, lists.totalNeutralBase, lists.totalEnemyBase,
                          lists.totalOutlanderBase, lists.totalPlayerBase);
  // Without waves the unit total stays 0 and the column search is skipped, as only the wave side
  // uses them.
  if (!useNewWave) return;
  // Each base in the enemy list must carry a baseManager, because the result is used without a
  // null check.
  for (Object* base : lists.totalEnemyBase) totalUnitInAllBases += base->get<baseManager>()->baseCurrentPopulation;
  // Units on the march are not counted: the wave decision weighs the bases' garrisons only.
  firstEnemyTroopInMove = ObjectRef();
  game().findAllWithTag("Troop", troops_);
  for (Object* column : troops_) {
    const troopMover* mover = column->get<troopMover>();
    if (mover && mover->troopAlliance == troopSide::enemy) {
      firstEnemyTroopInMove = column;
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------
// The move search and the attack order

void enemyMastermind::checkForPossibleMoves() {
  // Picks sender, then target, then unit count, and gives up for this cycle at the first of these
  // that yields nothing. The next try comes with the next cycle.
  const Shared& lists = shared();
  if (lists.totalEnemyBase.empty()) return;
  Random& random = game().random();
  Object* sender = moveSearch::chooseSender(lists.totalEnemyBase, chanceForWildSelection, random);
  choosedBaseForAction = sender;
  // The base lists hold plain pointers from creation, so a sender already marked as removed is
  // turned down here.
  baseManager* from = sender && !sender->isRemoved() ? sender->get<baseManager>() : nullptr;
  if (!from) return;

  // Has to run before the choice below, which reads the neighbour lists and population pairs of
  // this commander for the new sender.
  moveSearch::sortNeighbours(*this, *from, lists.totalBasesInTheScene);

  // Neutral neighbours win whatever the draw. Otherwise r picks one hostile side, and when that
  // side has no neighbour the choice falls to the enemy's own bases, not to the other hostile
  // side: r = 0.7 with only outlander and enemy neighbours reinforces an enemy base. That last
  // case takes its entry from findMaxInArray, while the others use the stored minimum pairs.
  const float r = random.range(0.0f, 1.0f);
  Object* target = nullptr;
  if (!neutralNeighbours.empty())
    target = moveSearch::entryAt(neutralNeighbours, minimumNeutralPopulation);
  else if (r >= kPlayerTargetDraw && !playerNeighbours.empty())
    target = moveSearch::entryAt(playerNeighbours, minimumPlayerPopulation);
  else if (r < kPlayerTargetDraw && !outlanderNeighbours.empty())
    target = moveSearch::entryAt(outlanderNeighbours, minimumOutlanderPopulation);
  else if (!enemyNeighbours.empty())
    target = moveSearch::entryAt(enemyNeighbours, findMaxInArray(enemyNeighboursPopulation));
  if (!target) return;
  // Set only when a target was found, so it keeps the previous destination after a cycle without
  // one.
  destinationBaseToSalute = target;

  const baseManager& to = *target->get<baseManager>();
  // The number depends on both garrisons and on the side that holds the target. A wait result
  // sends nothing this cycle.
  const moveSearch::Units units =
      moveSearch::enemyUnits(from->baseCurrentPopulation, to.baseCurrentPopulation, to.baseAlliance, random);
  if (units.wait) {
    game().log(moveSearch::kWaitLine);
    return;
  }
  attackOrder(units.n);
}

void enemyMastermind::attackOrder(int32_t _attackPower) {
  moveSearch::attackOrder(game(), troops, choosedBaseForAction, destinationBaseToSalute, troopSide::enemy,
                          _attackPower);
}

glm::vec2 enemyMastermind::findMinInArray(const std::vector<int32_t>& _populationArray) {
  return moveSearch::findMinInArray(_populationArray);
}

glm::vec2 enemyMastermind::findMaxInArray(const std::vector<int32_t>& _populationArray) {
  return moveSearch::findMaxInArray(_populationArray);
}

Object* enemyMastermind::findObjectFromNodeID(int32_t _nodeID) const {
  return moveSearch::findObjectFromNodeID(shared().totalBasesInTheScene, _nodeID);
}

Object* enemyMastermind::getPath(const Object* _end, const Object* _start) const {
  // Asks the sender chosen last, whatever _start is, and gives null before any choice or when that
  // object has no baseManager.
  const Object* sender = choosedBaseForAction.get();
  const baseManager* from = sender ? sender->get<baseManager>() : nullptr;
  return from ? from->getPath(_end, _start) : nullptr;
}

void enemyMastermind::fullDebug() {
  const Shared& lists = shared();
  Log& log = game().log();
  log.write(kSeparator);
  log.write("Enemy AI reporting for duty:");
  log.write("Total Bases in the scene: " + std::to_string(lists.totalBasesInTheScene.size()));
  log.write("Total Neutral Bases in the scene: " + std::to_string(lists.totalNeutralBase.size()));
  log.write("Total Player Bases in the scene: " + std::to_string(lists.totalPlayerBase.size()));
  log.write("Total Enemy Bases in the scene: " + std::to_string(lists.totalEnemyBase.size()));
  log.write("Total Outlander Bases in the scene: " + std::to_string(lists.totalOutlanderBase.size()));
  // A report before the first choice, or after the sender is gone, prints "none" and 0 instead of
  // failing.
  const Object* sender = choosedBaseForAction.get();
  const baseManager* from = sender ? sender->get<baseManager>() : nullptr;
  log.write("Selected base for action: " + (sender ? sender->name() : std::string("none")) + " And it has " +
            std::to_string(from ? from->baseCurrentPopulation : 0) + " troop in it");
  log.write("Selected base's Neighbours Are: ");
  for (const Object* neighbour : choosedBaseForActionsNeighbours) log.write(neighbour->name());
  for (int32_t population : choosedBaseForActionsNeighboursPopulation) log.write(std::to_string(population));
  log.write("Minimums Are: " + moveSearch::pairText(minimumNeutralPopulation) + " - " +
            moveSearch::pairText(minimumEnemyPopulation) + " - " + moveSearch::pairText(minimumPlayerPopulation));
  log.write("AND THE POOR DESTINATION IS: " + moveSearch::objectText(destinationBaseToSalute.get()));
  log.write(kSeparator);
}

// ---------------------------------------------------------------------------------------
// Waves

void enemyMastermind::sendWave() {
  if (!useNewWave) return;
  // Three gates come before the decision: waves switched on, the opening quiet time over, and no
  // cooldown running.
  if (game().clock().timeSinceLevelLoad() < static_cast<float>(newWaveStartSleep)) return;
  if (!waveSendCooldown) return;

  const Shared& lists = shared();
  const auto E = static_cast<int32_t>(lists.totalEnemyBase.size());
  const auto L = static_cast<int32_t>(lists.totalPlayerBase.size());
  // With no base or a single one the garrisons are not weighed, and a wave is called at once.
  if (E >= 2) {
    // The halving drops the remainder. With E = 2 and L = 3, half is 1, so the limit is 15 and 16
    // units call no wave; with L = 5, half is 2, so the limit is 20 and the same 16 units do call
    // one.
    const int32_t limit = E > L / 2 ? kOutnumberingLimit : kOutnumberedLimit;
    if (totalUnitInAllBases > limit) {
      game().log("No need to send backup Wave");
      return;
    }
  }

  game().log("Send a Wave!");
  // The cooldown starts before a wave is looked for, so it also runs when every flag is already
  // set and nothing is sent.
  waveSendCooldown = false;
  startStep(activateWaveCooldown());

  // Sends the first unsent wave in index order and stops there, so one decision uses up one wave.
  // The number of flags, not numberOfWaves, bounds how many can be sent.
  for (size_t i = 0; i < wavesSendFlag.size(); ++i) {
    if (wavesSendFlag[i]) continue;
    wavesSendFlag[i] = true;
    startStep(createWave(static_cast<int32_t>(i)));
    if (game().activeSceneName() == scene::kEndless) --game().shared<endlessManager::Shared>().remainingWave;
    break;
  }
}

Step enemyMastermind::activateWaveCooldown() {
  // The end of the cooldown only reopens the gate; the wave itself waits for the next cycle that
  // gets this far.
  co_await wait(static_cast<float>(waveSendCooldownDelay));
  waveSendCooldown = true;
}

// Shows the siren and the ring first, then brings in the column after kBackupWait. References kept
// across the wait are ObjectRef, resolved again afterwards, because the base or ring may be gone
// by then.
Step enemyMastermind::createWave(int32_t waveID) {
  game().log("created backup enemy plane ID: " + std::to_string(waveID));
  if (sirenPlane) game().instantiate(sirenPlane, kSirenPosition);

  std::vector<Object*> bases = game().findAllWithTag("Base");
  if (bases.empty()) co_return;
  // The draw covers bases of every side, so the backup may head for a hostile base or join a
  // friendly one.
  ObjectRef selectedBaseToSendAid =
      bases[static_cast<size_t>(game().random().range(0, static_cast<int32_t>(bases.size())))];

  ObjectRef dummyWaveCircle;
  if (waveCircle) {
    const Object& base = *selectedBaseToSendAid.get();
    Object& ring = game().instantiate(waveCircle, base.position());
    ring.setName("waveCircle");
    globalTouchManager::placeRingUnder(game(), ring, base);
    dummyWaveCircle = &ring;
  }

  // The ring has no target during this wait, and waveCircleManager removes a ring without one, so
  // its kShortestShow has to outlast kBackupWait.
  co_await wait(kBackupWait);

  const int32_t x = game().random().range(kBackupLeftmostX, kBackupRightmostXExcluded);
  Object* aid = selectedBaseToSendAid.get();
  // Leaving here keeps the ring's target empty, which lets waveCircleManager clear the ring away
  // by itself.
  if (!aid || !troops) co_return;
  Object& column = game().instantiate(troops, {static_cast<float>(x), 0.0f, kBackupZ});
  troopMover* mover = column.get<troopMover>();
  if (!mover) {
    // A column without a troopMover could never march, so it is taken out again.
    game().remove(column);
    co_return;
  }
  mover->destination = aid;
  // No base sends this column, so the commander's own object stands in as its start.
  mover->startPoint = &object();
  mover->troopAlliance = troopSide::enemy;
  // A wave with no entry in wavesPower gets 0 units: with three entries, waveID 3 is past the end.
  mover->troopPower = static_cast<size_t>(waveID) < wavesPower.size() ? wavesPower[static_cast<size_t>(waveID)] : 0;
  game().shared<UnitLedger>().broughtIn += mover->troopPower;  // no base pays for them
  column.setName("EnemyBackUpTroop_" + std::to_string(game().random().range(1, 10001)));
  mover->speed = kBackupSpeed;
  mover->troopAppliance = troopType::aerial;

  // Ties the ring to the column, so that it disappears when the column does.
  if (Object* ring = dummyWaveCircle.get())
    if (waveCircleManager* marker = ring->get<waveCircleManager>()) marker->target = &column;
}

}  // namespace outposts
