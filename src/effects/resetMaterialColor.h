// resetMaterialColor: when started, sets the colour of its object's own material to opaque
// white (1, 1, 1, 1), the neutral tint, whatever the template or an earlier effect left.
//
// A base's flash (the "baseFlash" under every conquest base) carries one: the battle's
// feedback tints the flash for an impact or an attack and calls reset() when the flash is
// over, so the next flash starts from the picture's own colour.
#pragma once

#include "platform/Component.h"

namespace outposts {

class resetMaterialColor : public Component {
 public:
  void start() override;  // reset()
  void reset();           // the own material's colour becomes opaque white
};

}  // namespace outposts
