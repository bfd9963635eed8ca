/*
 * Asks for the removal once, at start, with lifetime as delay.
 */
#include "effects/DeleteParticles.h"

#include "platform/Game.h"

namespace outposts {

void DeleteParticles::start() { game().remove(object(), lifetime); }

}  // namespace outposts
