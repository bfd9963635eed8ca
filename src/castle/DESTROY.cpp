/*
 * Steps through six pictures while the game's time scale is held at 0. The button handlers go
 * through next(), which swaps neighbouring pictures, and both the last handler and skip() end in
 * finish(). The finished_ flag ties these together: once set, paging calls return early and
 * lateUpdate() stops forcing the scale to 0, until restart() clears it. Timestop applies the same
 * hold without pages.
 */
#include "castle/DESTROY.h"

#include "castle/CastleUi.h"
#include "game/GameSpeed.h"
#include "platform/Game.h"
#include "platform/PrefStore.h"

namespace outposts {

void DESTROY::start() {
  const auto all = pictures();
  // An empty key never reaches the preferences, so such a tutorial counts as unseen.
  const bool seen = !seenKey.empty() && game().prefs().getInt(seenKey) == 1;
  for (size_t i = 0; i < all.size(); ++i) castleUi::show(*all[i], i == 0 && !seen);
  game().clock().setTimeScale(0.0f);
  if (seen) {
    finished_ = true;
    setEnabled(false);
  }
}

int DESTROY::page() {
  const auto all = pictures();
  for (size_t i = 0; i < all.size(); ++i)
    if (castleUi::showing(*all[i])) return static_cast<int>(i);
  return -1;
}

void DESTROY::previous() {
  const int shown = page();
  // Covers both the first page (0) and no page showing (-1), so the index casts below never see a
  // negative number.
  if (finished_ || shown <= 0) return;
  const auto all = pictures();
  castleUi::show(*all[static_cast<size_t>(shown)], false);
  castleUi::show(*all[static_cast<size_t>(shown - 1)], true);
}

void DESTROY::skip() {
  if (finished_) return;
  for (ObjectRef* picture : pictures()) castleUi::show(*picture, false);
  game().clock().setTimeScale(0.0f);  // the start panel waits for Start
  finish();
}

void DESTROY::restart() {
  finished_ = false;
  // Undoes the switch-off in finish(), so that updates hold the time scale again; the stored key
  // stays as it is.
  setEnabled(true);
  const auto all = pictures();
  for (size_t i = 0; i < all.size(); ++i) castleUi::show(*all[i], i == 0);
  game().clock().setTimeScale(0.0f);
}

void DESTROY::finish() {
  finished_ = true;
  setEnabled(false);
  if (!seenKey.empty()) game().prefs().setInt(seenKey, 1);
}

void DESTROY::lateUpdate() {
  if (!finished_) game().clock().setTimeScale(0.0f);
}

void DESTROY::next(size_t shown) {
  if (finished_) return;
  const auto all = pictures();
  castleUi::show(*all[shown], false);
  // Callers pass 0 to 4, so the index here is at most 5, the last picture.
  castleUi::show(*all[shown + 1], true);
  game().clock().setTimeScale(0.0f);
}

void DESTROY::DestroyObject() { next(0); }
void DESTROY::DestroyObject2() { next(1); }
void DESTROY::DestroyObject3() { next(2); }
void DESTROY::DestroyObject4() { next(3); }
void DESTROY::DestroyObject5() { next(4); }

void DESTROY::DestroyObject6() {
  if (finished_) return;
  castleUi::show(image6, false);
  game().clock().setTimeScale(runningTimeScale(game()));
  finish();
}

void Timestop::update() { game().clock().setTimeScale(0.0f); }
void Timestop::lateUpdate() { game().clock().setTimeScale(0.0f); }

}  // namespace outposts
