/*
 * Sorts main-menu taps by object name: scene changes run as steps, while links and the colour
 * setting are handled within the same call.
 */
#include "frontend/menuManager.h"

#include "game/ColourVision.h"
#include "game/SceneNames.h"
#include "platform/Game.h"
#include "platform/PrefStore.h"
#include "platform/Render.h"
#include "platform/TapTarget.h"

namespace outposts {

void menuManager::update() {
  if (Object* tapped = handleTap()) {
    const std::string& name = tapped->name();
    if (name == "MenuButton_01")
      startStep(loadLevel(scene::kLevelSelect));
    else if (name == "MenuButton_Friends")
      startStep(loadLevel(scene::kPlayWithFriends));
    else if (name == "MenuButton_02" || name == "MenuButton_03")
      openLinkOf(scene::kMenu, name);
    else if (name == kColoursButton)
      chooseNextColours(*tapped);
  }
  if (game().input().keyHeld(Key::Escape)) {
    game().adverts().showInterstitial();
    startStep(quitLevel(scene::kQuit));
  }
}

void menuManager::chooseNextColours(Object& button) {
  // The next choice is worked out from the store, not from the label, so an out-of-range stored
  // value counts as normal and the tap moves it to deuteranopia.
  const ColourVision next = nextColourVision(storedColourVision(game().prefs()));
  storeColourVision(game().prefs(), next);
  // The setting is already stored here, so a button lacking a target, label or TextMesh merely
  // keeps its old caption.
  if (const TapTarget* target = button.get<TapTarget>())
    if (Object* label = target->label.get())
      if (TextMesh* text = label->get<TextMesh>()) text->text = colourVisionCaption(next);
}

}  // namespace outposts
