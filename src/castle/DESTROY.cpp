#include "castle/DESTROY.h"

#include "castle/CastleUi.h"
#include "game/GameSpeed.h"
#include "platform/Game.h"

namespace outposts {

void DESTROY::start() {
  const auto all = pictures();
  for (size_t i = 0; i < all.size(); ++i) castleUi::show(*all[i], i == 0);
  game().clock().setTimeScale(0.0f);
}

void DESTROY::lateUpdate() {
  if (!finished_) game().clock().setTimeScale(0.0f);
}

void DESTROY::next(size_t shown) {
  if (finished_) return;
  const auto all = pictures();
  castleUi::show(*all[shown], false);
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
  finished_ = true;
  setEnabled(false);
}

void Timestop::update() { game().clock().setTimeScale(0.0f); }

}  // namespace outposts
