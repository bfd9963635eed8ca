/*
 * Asks for the removal once, at start, after the constant destroyTime.
 */
#include "effects/DestroyDelayed.h"

#include "platform/Game.h"

namespace outposts {

void DestroyDelayed::start() { game().remove(object(), destroyTime); }

}  // namespace outposts
