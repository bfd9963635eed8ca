/*
 * Maps seats to sides and answers who plays a seat, from the match's shared MatchSeats. Leave and
 * Join commands change that record the first time personPlays needs it in a frame.
 */
#include "battle/SeatPlayers.h"

#include "game/MatchSeats.h"
#include "platform/Game.h"

namespace outposts {
namespace {

// The frame whose Leave and Join commands are in MatchSeats already.
struct SeatChangesApplied {
  // Tells "nothing applied yet" from "frame 0 applied"; without it the commands of frame 0 would
  // be skipped.
  bool any = false;
  uint64_t frame = 0;
};

void applySeatChanges(Game& game) {
  auto& applied = game.shared<SeatChangesApplied>();
  const uint64_t frame = game.clock().frameCount();
  if (applied.any && applied.frame == frame) return;
  applied = {true, frame};
  auto& seats = game.shared<MatchSeats>();
  // Commands act in list order, so the last one for a seat wins. With peopleSeats at binary 111, a
  // Leave from seat 1 gives 101, and a Join sets the bit again.
  for (const SeatCommand& c : game.input().seatCommands()) {
    if (c.seat >= kPlayingSeats) continue;
    const auto bit = static_cast<uint8_t>(1u << c.seat);
    if (c.kind == SeatCommandKind::Leave) seats.peopleSeats = static_cast<uint8_t>(seats.peopleSeats & ~bit);
    if (c.kind == SeatCommandKind::Join) seats.peopleSeats = static_cast<uint8_t>(seats.peopleSeats | bit);
  }
}

}  // namespace

baseSide sideOfSeat(int seat) {
  switch (seat) {
    case kPlayerSeat: return baseSide::captured;
    case kEnemySeat: return baseSide::enemy;
    case kOutlanderSeat: return baseSide::outlander;
    default: return baseSide::neutral;
  }
}

int seatOfSide(baseSide side) {
  switch (side) {
    case baseSide::captured: return kPlayerSeat;
    case baseSide::enemy: return kEnemySeat;
    case baseSide::outlander: return kOutlanderSeat;
    case baseSide::neutral: break;
  }
  // Neutral has no seat; personPlays answers false for this -1.
  return -1;
}

bool isNetworked(Game& game) { return game.shared<MatchSeats>().networked; }

bool personPlays(Game& game, int seat) {
  if (!isNetworked(game) || seat < 0 || seat >= kPlayingSeats) return false;
  applySeatChanges(game);
  return (game.shared<MatchSeats>().peopleSeats >> seat) & 1u;
}

int localSeatOf(Game& game) {
  const int seat = game.shared<MatchSeats>().localSeat;
  // A seat out of range falls back to the player's, so callers can use the result as a bit
  // position.
  return seat >= 0 && seat < kPlayingSeats ? seat : kPlayerSeat;
}

}  // namespace outposts
