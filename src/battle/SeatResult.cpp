/*
 * Derives one seat's result from the referee's shared state. Single play copies the referee's word
 * and counters unchanged, while a network match takes the counters of the seat's own side and
 * works out the word for a seat other than the player's from the lists of the last status check.
 */
#include "battle/SeatResult.h"

#include "battle/SeatPlayers.h"
#include "battle/gameManager.h"
#include "platform/Game.h"

namespace outposts {
namespace {

// The side was in the battle at the referee's last check.
bool stillPlays(const gameManager::Shared& battle, baseSide side) {
  switch (side) {
    case baseSide::captured: return !battle.totalPlayerBase.empty() || !battle.playerTroopsInMove.empty();
    case baseSide::enemy: return !battle.totalEnemyBase.empty() || !battle.enemyTroopsInMove.empty();
    case baseSide::outlander: return !battle.totalOutlanderBase.empty() || !battle.outlanderTroopsInMove.empty();
    case baseSide::neutral: break;
  }
  return false;
}

}  // namespace

SeatResult resultOfSeat(Game& game, int seat) {
  const auto& battle = game.shared<gameManager::Shared>();
  if (!isNetworked(game))
    return {battle.winOrLose,
            {battle.unitDestroyed, battle.unitLost, battle.baseCaptured, battle.baseLost, battle.successfullRetreat}};
  const baseSide side = sideOfSeat(seat);
  SeatResult result{battle.winOrLose, game.shared<SideStatistics>().of(troopSideOf(side))};
  // With the referee's word "LOSE" and one outlander column still marching, the outlander seat
  // reads "WIN".
  if (side != baseSide::captured)
    result.winOrLose = battle.winOrLose != "WIN" && stillPlays(battle, side) ? "WIN" : "LOSE";
  return result;
}

}  // namespace outposts
