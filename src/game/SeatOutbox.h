// SeatOutbox: the commands this peer's own player gave, on their way to the match.
//
// Lives in Game (game.shared<SeatOutbox>()). In a network match the battle's command input
// turns each tap of the local screen into a command of the local seat (a base by its node
// ID, or the ground) and appends it here instead of acting on it; a peer's seat bot appends
// its commands too. The match's input source takes `pending` each frame (and clears it); the
// commands act when they come back through Input in the frame they are stamped with, like
// everyone's. Outside a network match nothing is put here.
#pragma once

#include <vector>

#include "platform/SeatCommand.h"

namespace outposts {

struct SeatOutbox {
  std::vector<SeatCommand> pending;
};

}  // namespace outposts
