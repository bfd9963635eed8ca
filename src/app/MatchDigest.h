// MatchDigest: the digest the peers of a network match compare every second — of the
// battle itself, not of how this peer shows it.
//
// Each peer sees its own side as the player's (its colours, its selection, its texts), so
// the engine's whole-state digest (StateDigest.h, which replays check) differs from peer
// to peer by design. This one folds only what every peer must agree on: the random
// source, the clock, and every base (name, place, side, kind, population) and column
// (name, place, side, kind, units) in creation order. A battle that parts shows in these
// within a second. Called between frames; it changes nothing.
#pragma once

#include <cstdint>

namespace outposts {

class Game;

uint64_t matchDigest(const Game& game);

}  // namespace outposts
