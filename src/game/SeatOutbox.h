// SeatOutbox: the local seat's commands of a network match on their way out.
//
// Lives in Game (game.shared<SeatOutbox>()). During a frame the battle turns this peer's
// own taps into its seat's commands and puts them here; before the next frame the
// match's input source takes them all (and empties `pending`) to send them to the host,
// which stamps them with the frame every peer will carry them out at. Nothing in the
// battle carries out a command from here: only what comes back through Input does.
#pragma once

#include <vector>

#include "platform/Input.h"

namespace outposts {

struct SeatOutbox {
  std::vector<SeatCommand> pending;
};

}  // namespace outposts
