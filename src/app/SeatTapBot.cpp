/*
 * Plays one seat by turning the battle's state into queued taps, given out one a frame. A new plan
 * is made only once the queue is empty, so orders never overlap, and nothing is sent after the
 * battle has finished.
 */
#include "app/SeatTapBot.h"

#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "platform/Game.h"

namespace outposts {

namespace {

baseSide sideOfSeat(uint8_t seat) {
  switch (seat) {
    case 0: return baseSide::captured;
    case 1: return baseSide::enemy;
    default: return baseSide::outlander;
  }
}

baseManager* baseWithNode(Game& game, int32_t node) {
  for (Object* object : game.findAllWithTag("Base"))
    if (auto* base = object->get<baseManager>(); base && base->nodeID == node) return base;
  return nullptr;
}

}  // namespace

void SeatTapBot::play(Game& game, std::vector<SeatCommand>& out) {
  if (game.shared<gameManager::Shared>().GameIsFinished) return;
  if (!taps_.empty()) {
    out.push_back({seat_, SeatCommandKind::TapBase, taps_.back(), 0});
    taps_.pop_back();
    return;
  }
  // Only frames without a tap to send are counted: with a period of 90, an order's three taps make
  // the next plan fall 93 frames after the last.
  if (++frames_ % thinkPeriod_ == 0) plan(game);
}

void SeatTapBot::plan(Game& game) {
  const baseSide own = sideOfSeat(seat_);
  baseManager* sender = nullptr;
  for (Object* object : game.findAllWithTag("Base")) {
    auto* base = object->get<baseManager>();
    // A strict comparison, so the first base found wins a tie.
    if (base && base->baseAlliance == own && (!sender || base->baseCurrentPopulation > sender->baseCurrentPopulation))
      sender = base;
  }
  // A base with 5 units waits; one with 6 may send.
  if (!sender || sender->baseCurrentPopulation < 6) return;
  baseManager* target = nullptr;
  for (int32_t node : sender->nodesInReach) {
    baseManager* base = baseWithNode(game, node);
    if (base && base->baseAlliance != own &&
        (!target || base->baseCurrentPopulation < target->baseCurrentPopulation))
      target = base;
  }
  if (!target) return;
  // play() takes from the back, so the sender is tapped twice and then the target.
  taps_ = {target->nodeID, sender->nodeID, sender->nodeID};  // tapped last to first
  ++orders_;
}

}  // namespace outposts
