#include "frontend/FrontEndLayout.h"

#include "platform/Game.h"

namespace outposts {

void FrontEndLayout::update() {
  const Screen& screen = game().screen();
  if (screen.width != width_ || screen.height != height_ || screen.dpiScale != density_) relayOut();
}

void FrontEndLayout::relayOut() {
  const Screen& screen = game().screen();
  width_ = screen.width;
  height_ = screen.height;
  density_ = screen.dpiScale;
  if (layOut) layOut(viewFrameOf(game()));
}

}  // namespace outposts
