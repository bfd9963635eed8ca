#include "battle/botPlayer.h"

#include "battle/SeatPlayers.h"

namespace outposts {

// In a network match its taps would become the local seat's commands; the player's seat
// there is a person's or the seat bot's (seatBotPlayer.h).
void botPlayer::update() {
  if (!isNetworked(game())) bot_.beforeFrame(game());
}

}  // namespace outposts
