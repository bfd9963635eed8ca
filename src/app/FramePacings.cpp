#include "app/FramePacings.h"

#include "device/Window.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {

double DisplayPacing::nextFrame() {
  const int wanted = game_.renderSettings().vSyncCount;
  // The swap waits as asked: it paces. Asked for no wait: as fast as frames come. Asked for
  // a wait the display does not give: a timer stands in for it.
  const bool displayPaces = wanted > 0 && window_.vsyncCount() == wanted;
  const double least = wanted <= 0 || displayPaces ? 0.0 : kFrameSeconds * static_cast<double>(wanted);
  return clock_.nextFrame(least);
}

}  // namespace outposts
