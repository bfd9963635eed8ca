/*
 * Turns the shared move choice into seat commands, all given in one call. The commands name bases
 * by nodeID, and moves are counted when given, not when they take effect.
 */
#include "battle/SeatBot.h"

#include <optional>

#include "battle/BattleBot.h"
#include "battle/SeatPlayers.h"
#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/globalTouchManager.h"
#include "platform/Game.h"

namespace outposts {

void SeatBot::beforeFrame(Game& game, std::vector<SeatCommand>& commands) {
  const baseSide side = sideOfSeat(seat_);
  if (side == baseSide::neutral || game.shared<gameManager::Shared>().GameIsFinished) return;
  const double now = game.clock().preciseTime();
  if (now < nextThink_) return;
  // Set before the choice, so a look that finds no move also waits a full period.
  nextThink_ = now + static_cast<double>(thinkPeriod_);

  const std::optional<BattleMove> move = chooseBattleMove(game, side, bases_);
  const baseManager* sender = move ? move->sender->get<baseManager>() : nullptr;
  const baseManager* target = move ? move->target->get<baseManager>() : nullptr;
  if (!sender || !target) return;
  const auto seat = static_cast<uint8_t>(seat_);
  const globalTouchManager::Selection& selection = globalTouchManager::selectionOf(game, seat_);
  // The taps that follow count up from an empty selection, so whatever the seat still has selected
  // must be cleared first.
  if (selection.selectedBase || selection.selectionLevel != 0) commands.push_back(SeatCommand::tapGround(seat));
  commands.push_back(SeatCommand::tapBase(seat, sender->nodeID));
  if (move->selectionLevel == 2) commands.push_back(SeatCommand::tapBase(seat, sender->nodeID));
  commands.push_back(SeatCommand::tapBase(seat, target->nodeID));
  ++moves_;
}

}  // namespace outposts
