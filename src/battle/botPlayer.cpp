#include "battle/botPlayer.h"

namespace outposts {

void botPlayer::update() { bot_.beforeFrame(game()); }

}  // namespace outposts
