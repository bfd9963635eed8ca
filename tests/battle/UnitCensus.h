// The units of a conquest battle counted from outside — those in the bases and those
// marching — and held to the battle's unit ledger: every unit on the map was there at the
// start, was bred or was brought in, and every unit that left it was destroyed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Game.h"

namespace outposts::census {

// The units in the bases when the battle began (their starting populations).
int64_t startingUnits(Game& game);

// "" while start + bred + brought in = in bases + marching + destroyed and no base or
// column holds fewer than no units; otherwise the numbers that disagree.
std::string conservationFault(Game& game, int64_t startingUnits);

}  // namespace outposts::census
