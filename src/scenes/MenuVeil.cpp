/*
 * Keeps the veil's picture in step with its menu; no menu means no veil.
 */
#include "scenes/MenuVeil.h"

#include "platform/UI.h"

namespace outposts {

void MenuVeil::follow() {
  const Object* m = menu.get();
  const bool on = m && m->activeSelf();
  if (UIImage* veil = object().get<UIImage>(); veil && veil->enabled() != on) veil->setEnabled(on);
}

}  // namespace outposts
