#include "frontend/sceneSelection.h"

#include "platform/Game.h"

namespace outposts {

void sceneSelection::update() {
  Object* tapped = handleTap();
  if (!tapped) return;
  for (const Entry& entry : entries) {
    if (tapped->name() != entry.button) continue;
    if (entry.interstitial) game().adverts().showInterstitial();
    startStep(loadLevel(entry.scene));
    return;
  }
}

}  // namespace outposts
