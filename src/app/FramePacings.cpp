#include "app/FramePacings.h"

#include <algorithm>

#include "device/Window.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {

double DisplayPacing::nextFrame() {
  const int wanted = game_.renderSettings().vSyncCount;
  // The swap waits as asked: it paces. Asked for no wait: as fast as frames come. Asked for
  // a wait the display does not give: a timer stands in for it.
  // A frame not shown (the same as the last) had no swap to wait on: the timer stands in.
  if (!window_.presented()) return clock_.nextFrame(kFrameSeconds * static_cast<double>(std::max(1, wanted)));
  const bool displayPaces = wanted > 0 && window_.vsyncCount() == wanted;
  const double least = wanted <= 0 || displayPaces ? 0.0 : kFrameSeconds * static_cast<double>(wanted);
  return clock_.nextFrame(least);
}

}  // namespace outposts
