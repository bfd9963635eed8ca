/*
 * Runs the outlander side on its own timed cycle: update() lowers canCheckGameStatus, starts the
 * timer that raises it again, counts the bases by side and then looks for one move. The count must
 * precede the search, which takes its sender from the outlander list. The search passes this
 * commander's fields through moveSearch to sort the neighbours, picks a target by a random draw,
 * and orders a column unless the unit rule says to wait. The base lists are members here, so they
 * are not shared with the enemy commander.
 */
#include "commanders/outlanderMastermind.h"

#include <string>

#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/SeatPlayers.h"
#include "battle/troopMover.h"
#include "commanders/MoveSearch.h"

namespace outposts {

namespace {

constexpr float kStartWait = 3.0f;  // seconds before the first cycle
constexpr const char* kSeparator = "////*******************************************************////";

}  // namespace

// ---------------------------------------------------------------------------------------
// Creation, start and the cycle

void outlanderMastermind::awake() {
  // Deactivating the object does not leave the function: the bases are still taken and counted
  // once.
  if (!outlanderIsInTheScene) object().setActive(false);
  game().findAllWithTag("Base", totalBasesInTheScene);
  getGameStatus();
}

void outlanderMastermind::start() { startStep(startUp()); }

// canCheckGameStatus starts false, so this wait holds back the first cycle. The lists cleared here
// are rebuilt by that cycle's count before the search uses them.
Step outlanderMastermind::startUp() {
  co_await wait(kStartWait);
  canCheckGameStatus = true;
  minimumNeutralPopulation = glm::vec2(0.0f);
  minimumEnemyPopulation = glm::vec2(0.0f);
  minimumOutlanderPopulation = glm::vec2(0.0f);
  minimumPlayerPopulation = glm::vec2(0.0f);
  totalNeutralBase.clear();
  totalEnemyBase.clear();
  totalOutlanderBase.clear();
  totalPlayerBase.clear();
  choosedBaseForActionsNeighbours.clear();
  choosedBaseForActionsNeighboursPopulation.clear();
}

void outlanderMastermind::update() {
  // Returning before the flag is lowered keeps a due cycle pending until the seat is free.
  if (personPlays(game(), kOutlanderSeat)) return;  // as the enemy's: a person plays the seat
  if (game().shared<gameManager::Shared>().GameIsFinished || !canCheckGameStatus) return;
  // Must drop before the timer step begins, or the next frame would start another cycle.
  canCheckGameStatus = false;
  startStep(activateRecheck());
  getGameStatus();
  checkForPossibleMoves();
}

Step outlanderMastermind::activateRecheck() {
  co_await wait(checkPeriod);
  // Read after the wait, so outlanders beaten in the meantime are not armed again and their cycles
  // end.
  if (!game().shared<gameManager::Shared>().outlanderLost) canCheckGameStatus = true;
}

void outlanderMastermind::getGameStatus() {
  // Sorts the list taken at creation into the four side lists; it does not look for new bases in
  // the scene.
  moveSearch::countBySide(totalBasesInTheScene, totalNeutralBase, totalEnemyBase, totalOutlanderBase,
                          totalPlayerBase);
}

// ---------------------------------------------------------------------------------------
// The move search and the attack order

void outlanderMastermind::checkForPossibleMoves() {
  // With no base left there is nothing to send from, and no random number is drawn.
  if (totalOutlanderBase.empty()) return;
  Random& random = game().random();
  Object* sender = moveSearch::chooseSender(totalOutlanderBase, chanceForWildSelection, random);
  choosedBaseForAction = sender;
  // Guards against an empty choice, a base already marked as removed and an object without a
  // baseManager.
  baseManager* from = sender && !sender->isRemoved() ? sender->get<baseManager>() : nullptr;
  if (!from) return;

  // Comes before the target choice because the neighbour lists and minimum pairs read there must
  // belong to this sender.
  moveSearch::sortNeighbours(*this, *from, totalBasesInTheScene);

  // Drawn even when a neutral neighbour makes it irrelevant. Without neutrals, r = 0.5 already
  // means the enemy and r = 0.3 the player. If the drawn side has no neighbour, the other is not
  // tried: r = 0.7 with only player and outlander neighbours picks an outlander base, by
  // findMaxInArray.
  const float r = random.range(0.0f, 1.0f);
  Object* target = nullptr;
  if (!neutralNeighbours.empty())
    target = moveSearch::entryAt(neutralNeighbours, minimumNeutralPopulation);
  else if (r >= kEnemyTargetDraw && !enemyNeighbours.empty())
    target = moveSearch::entryAt(enemyNeighbours, minimumEnemyPopulation);
  else if (r < kEnemyTargetDraw && !playerNeighbours.empty())
    target = moveSearch::entryAt(playerNeighbours, minimumPlayerPopulation);
  else if (!outlanderNeighbours.empty())
    target = moveSearch::entryAt(outlanderNeighbours, findMaxInArray(outlanderNeighboursPopulation));
  // A sender with no usable neighbour ends the cycle here, leaving the earlier destination in
  // place.
  if (!target) return;
  destinationBaseToSalute = target;

  const baseManager& to = *target->get<baseManager>();
  // Weighs the two garrisons and the target's side by the outlanders' own rule; on wait, no column
  // leaves until a later cycle decides again.
  const moveSearch::Units units =
      moveSearch::outlanderUnits(from->baseCurrentPopulation, to.baseCurrentPopulation, to.baseAlliance, random);
  if (units.wait) {
    game().log(moveSearch::kWaitLine);
    return;
  }
  attackOrder(units.n);
}

void outlanderMastermind::attackOrder(int32_t _attackPower) {
  // The side passed here is what sets this order apart from the enemy commander's, which goes
  // through the same function.
  moveSearch::attackOrder(game(), troops, choosedBaseForAction, destinationBaseToSalute, troopSide::outlander,
                          _attackPower);
}

glm::vec2 outlanderMastermind::findMinInArray(const std::vector<int32_t>& _populationArray) {
  return moveSearch::findMinInArray(_populationArray);
}

glm::vec2 outlanderMastermind::findMaxInArray(const std::vector<int32_t>& _populationArray) {
  return moveSearch::findMaxInArray(_populationArray);
}

Object* outlanderMastermind::findObjectFromNodeID(int32_t _nodeID) const {
  return moveSearch::findObjectFromNodeID(totalBasesInTheScene, _nodeID);
}

Object* outlanderMastermind::getPath(const Object* _end, const Object* _start) const {
  // The routes come from the last chosen sender, so the result is null until a cycle has chosen
  // one.
  const Object* sender = choosedBaseForAction.get();
  const baseManager* from = sender ? sender->get<baseManager>() : nullptr;
  return from ? from->getPath(_end, _start) : nullptr;
}

void outlanderMastermind::fullDebug() {
  Log& log = game().log();
  log.write(kSeparator);
  log.write("Outlander AI reporting for duty:");
  log.write("Total Bases in the scene: " + std::to_string(totalBasesInTheScene.size()));
  log.write("Total Neutral Bases in the scene: " + std::to_string(totalNeutralBase.size()));
  log.write("Total Player Bases in the scene: " + std::to_string(totalPlayerBase.size()));
  log.write("Total Enemy Bases in the scene: " + std::to_string(totalEnemyBase.size()));
  log.write("Total Outlander Bases in the scene: " + std::to_string(totalOutlanderBase.size()));
  // Both lookups may come up empty, in which case the report shows "none" and 0 troops.
  const Object* sender = choosedBaseForAction.get();
  const baseManager* from = sender ? sender->get<baseManager>() : nullptr;
  log.write("Base Selection for action: " + (sender ? sender->name() : std::string("none")) + " And it has " +
            std::to_string(from ? from->baseCurrentPopulation : 0) + " troop in it");
  log.write("SelectedBase's Neighbours Are: ");
  for (const Object* neighbour : choosedBaseForActionsNeighbours) log.write(neighbour->name());
  for (int32_t population : choosedBaseForActionsNeighboursPopulation) log.write(std::to_string(population));
  log.write("Minimums Are: " + moveSearch::pairText(minimumNeutralPopulation) + " - " +
            moveSearch::pairText(minimumEnemyPopulation) + " - " + moveSearch::pairText(minimumPlayerPopulation) +
            " - " + moveSearch::pairText(minimumOutlanderPopulation));
  log.write("AND THE POOR DESTINATION IS: " + moveSearch::objectText(destinationBaseToSalute.get()));
}

}  // namespace outposts
