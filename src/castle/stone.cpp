/*
 * Schedules the object's own removal as soon as it wakes.
 */
#include "castle/stone.h"

#include "platform/Game.h"
#include "platform/Object.h"

namespace outposts {

void stone::awake() { game().remove(object(), kLifetime); }

}  // namespace outposts
