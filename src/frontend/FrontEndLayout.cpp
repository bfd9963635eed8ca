/*
 * Passes the current view of the game to layOut, or does nothing while layOut is empty.
 */
#include "frontend/FrontEndLayout.h"

#include "platform/Game.h"

namespace outposts {

void FrontEndLayout::relayOut() {
  if (layOut) layOut(viewFrameOf(game()));
}

}  // namespace outposts
