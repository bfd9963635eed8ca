// FrontEndMenu: what the main menu, the quit menu, the level selection and the conquest
// selections have in common — the reset at creation, the tap pick, the tap sound and the
// two loaders.
//
// The loaders are timed steps of the menu object; a scene change ends them. While one
// waits, further taps start further loaders, and the first to finish changes the scene.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Step.h"

namespace outposts {

class FrontEndMenu : public Component {
 public:
  // The tapped button's scale while its scene loads (a pressed look).
  static constexpr glm::vec3 kPressedScale{6.8f, 0.001f, 2.2f};
  static constexpr float kLoadWait = 0.5f;
  // The line that says a link could not be opened, and how long it stays [s].
  static constexpr const char* kLinkNoticeName = "LinkNotice";
  static constexpr float kLinkNoticeSeconds = 5.0f;

  std::string menuTapSfx = "tap";
  ObjectRef objectTapped;
  RaycastHit hitInfo;

  // Time scale 1, listener volume 1 (the listener pause stays), objectTapped cleared,
  // "soundEnabled" = 1.
  void awake() override;
  // The screen never sleeps while a menu shows.
  void start() override;

  // The pressed-button load: tap sound; the tapped button takes kPressedScale; fade
  // requested; 0.5 s; the scene `_level`. With hideBanner the advertising banner is hidden
  // right after the tap sound.
  Step loadLevel(std::string _level, bool hideBanner = false);
  // The plain leave: tap sound; fade requested; 0.5 s; the scene `_level`.
  Step quitLevel(std::string _level);
  // Puts `_sfx` on the object's audio source and plays it unless it is already playing.
  void playSfx(const std::string& _sfx);

 protected:
  // The object hit by this frame's tap, kept in objectTapped; null when there was none or
  // the press was a drag (MenuGesture).
  Object* handleTap();
  // Tap sound, then the link of `button` in the link table's `menu` section, at once; when it
  // cannot be opened, a line near the bottom of the screen says so for kLinkNoticeSeconds.
  void openLinkOf(const std::string& menu, const std::string& button);
  void showLinkFailure(const std::string& address);
};

// The reset that every menu applies when it is created (see FrontEndMenu::awake).
void resetForMenu(Game& game);

}  // namespace outposts
