#include "frontend/FrontEndMenu.h"

#include "frontend/FrontEndConfig.h"
#include "frontend/LinkBook.h"
#include "frontend/nowLoading.h"
#include "platform/Audio.h"
#include "platform/Game.h"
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

Object* FrontEndMenu::handleTap() {
  const std::optional<RaycastHit> hit = pickTap(game(), TapMoment::Release);
  if (!hit) return nullptr;
  hitInfo = *hit;
  objectTapped = hit->object;
  return hit->object;
}

void FrontEndMenu::playSfx(const std::string& _sfx) {
  AudioSource* source = object().get<AudioSource>();
  if (!source) return;
  source->clip = _sfx;
  if (!source->isPlaying()) source->play();
}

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
  LinkBook book = readLinkBook(game().shared<FrontEndConfig>().linksFile);
  const Link* link = book.find(menu, button);
  if (!link) {
    game().log("No link for " + button + " in " + menu);
    return;
  }
  openLink(game(), link->address);
}

}  // namespace outposts
