/*
 * Implements the behaviour the menus share: creation resets the clock, sound and tap state,
 * handleTap records what was hit, and the loaders later act on that record. Both loaders play the
 * sound, request the fade, wait and then change the scene. Link buttons change no scene; a failed
 * one leaves a temporary notice.
 */
#include "frontend/FrontEndMenu.h"

#include "frontend/FrontEndConfig.h"
#include "frontend/LinkBook.h"
#include "frontend/MenuGesture.h"
#include "frontend/TextFit.h"
#include "frontend/ViewFrame.h"
#include "frontend/nowLoading.h"
#include "platform/Audio.h"
#include "platform/Game.h"
#include "platform/Render.h"
#include "platform/TapPick.h"

namespace outposts {

void resetForMenu(Game& game) {
  game.clock().setTimeScale(1.0f);
  game.setListener(1.0f, game.listenerPaused());
  game.prefs().setInt("soundEnabled", 1);
}

void FrontEndMenu::awake() {
  resetForMenu(game());
  objectTapped = ObjectRef();
}

void FrontEndMenu::start() { game().screen().sleepTimeout = -1; }

// When nothing is tapped, objectTapped and hitInfo keep their earlier values, so test the returned
// pointer to learn whether this frame had a tap.
Object* FrontEndMenu::handleTap() {
  const std::optional<RaycastHit> hit = menuTap(game());
  if (!hit) return nullptr;
  hitInfo = *hit;
  objectTapped = hit->object;
  return hit->object;
}

// The new clip name is stored even while the source plays; the current sound is not restarted.
void FrontEndMenu::playSfx(const std::string& _sfx) {
  AudioSource* source = object().get<AudioSource>();
  if (!source) return;
  source->clip = _sfx;
  if (!source->isPlaying()) source->play();
}

// The level name is taken by value because the step outlives the call: it is read again after the
// wait.
Step FrontEndMenu::loadLevel(std::string _level, bool hideBanner) {
  playSfx(menuTapSfx);
  if (hideBanner) game().adverts().hideBanner();
  if (Object* tapped = objectTapped.get()) tapped->setLocalScale(kPressedScale);
  nowLoading::requestFade(game());
  co_await wait(kLoadWait);
  game().loadScene(_level);
}

Step FrontEndMenu::quitLevel(std::string _level) {
  playSfx(menuTapSfx);
  nowLoading::requestFade(game());
  co_await wait(kLoadWait);
  game().loadScene(_level);
}

void FrontEndMenu::openLinkOf(const std::string& menu, const std::string& button) {
  playSfx(menuTapSfx);
  // The table is read anew at each tap, so an edited file counts from the next one.
  LinkBook book = readLinkBook(game().shared<FrontEndConfig>().linksFile);
  const Link* link = book.find(menu, button);
  if (!link) {
    game().log("No link for " + button + " in " + menu);
    return;
  }
  if (!openLink(game(), link->address)) showLinkFailure(link->address);
}

void FrontEndMenu::showLinkFailure(const std::string& address) {
  // A second failure replaces the first notice instead of stacking text on the same spot.
  if (Object* old = game().find(kLinkNoticeName)) game().remove(*old);
  const ViewFrame frame = viewFrameOf(game());
  const std::string line = "Could not open " + address + " (no browser took it)";
  Object& notice = game().createObject(kLinkNoticeName);
  notice.setPosition({frame.centre().x, 0.2f, frame.bottom + 1.1f * frame.chromeScale()});
  // The menu lies in the x-z plane (frame.bottom goes into z), so a quarter turn about x lays the
  // text flat in it.
  notice.setEulerAngles({90.0f, 0.0f, 0.0f});
  auto& text = notice.add<TextMesh>();
  text.text = line;
  text.anchor = TextAnchor::MiddleCenter;
  text.alignment = TextAlignment::Center;
  text.color = Color::fromBytes(255, 200, 120);
  text.characterSize = fittedSize(line, 0.32f * frame.chromeScale(), frame.width() - 0.4f, 1.0f);
  game().remove(notice, kLinkNoticeSeconds);
}

}  // namespace outposts
