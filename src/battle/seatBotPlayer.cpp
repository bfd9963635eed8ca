/*
 * Does nothing while a person holds the seat or no tap input exists; otherwise the bot's commands
 * are played in order within the same frame.
 */
#include "battle/seatBotPlayer.h"

#include "battle/globalTouchManager.h"
#include "platform/Game.h"

namespace outposts {

void seatBotPlayer::update() {
  Game& g = game();
  if (personPlays(g, kPlayerSeat)) return;
  Object* inputObject = g.findWithTag("GlobalTouchManager");
  auto* input = inputObject ? inputObject->get<globalTouchManager>() : nullptr;
  if (!input) return;
  commands_.clear();
  bot_.beforeFrame(g, commands_);
  for (const SeatCommand& command : commands_) input->runSeatCommand(command);
}

}  // namespace outposts
