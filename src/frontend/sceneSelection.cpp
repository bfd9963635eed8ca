/*
 * Runs a menu of scene buttons that may span pages: update() first lets the wheel or a page button
 * turn the page through showPage(), and looks the tap up in entries only when no page was turned.
 */
#include "frontend/sceneSelection.h"

#include <algorithm>

#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {

void sceneSelection::update() {
  Object* tapped = handleTap();
  if (pages.size() > 1) {
    const float wheel = game().input().wheelDelta();
    // As in any list, the wheel turned towards the player brings the later entries.
    int turn = wheel < 0.0f ? 1 : wheel > 0.0f ? -1 : 0;
    // A page button overrides the wheel when both arrive in one frame.
    if (tapped && tapped->name() == "PageNext") turn = 1;
    if (tapped && tapped->name() == "PagePrevious") turn = -1;
    if (turn != 0) {
      playSfx(menuTapSfx);
      showPage(page + turn);
      return;
    }
  }
  if (!tapped) return;
  for (const Entry& entry : entries) {
    if (tapped->name() != entry.button) continue;
    if (entry.interstitial) game().adverts().showInterstitial();
    startStep(loadLevel(entry.scene));
    return;
  }
}

void sceneSelection::showPage(int index) {
  const int count = static_cast<int>(pages.size());
  // With three pages, index 3 becomes 2 and -1 becomes 0, so turning past an end stays there. Zero
  // pages are handled apart because std::clamp needs its lower bound not to exceed the upper.
  page = count == 0 ? 0 : std::clamp(index, 0, count - 1);
  for (int i = 0; i < count; ++i)
    if (Object* holder = pages[static_cast<size_t>(i)].get()) holder->setActive(i == page);
  if (Object* label = pageLabel.get())
    if (auto* text = label->get<TextMesh>())
      text->text = "Page " + std::to_string(page + 1) + " of " + std::to_string(count);
}

}  // namespace outposts
