/*
 * Holds the ring for kShortestShow, then removes it once its target is empty or removed.
 */
#include "commanders/waveCircleManager.h"

#include "platform/Game.h"

namespace outposts {

void waveCircleManager::start() { startStep(startUp()); }

Step waveCircleManager::startUp() {
  // Blocks the target check while the ring may still have no column.
  runUpdate = false;
  co_await wait(kShortestShow);
  runUpdate = true;
}

void waveCircleManager::update() {
  if (!runUpdate) return;
  const Object* column = target.get();
  if (!column || column->isRemoved()) game().remove(object());
}

}  // namespace outposts
