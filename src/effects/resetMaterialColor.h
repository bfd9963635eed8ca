// resetMaterialColor: when started, sets the colour of its object's own material to opaque
// white (1, 1, 1, 1), the neutral tint, whatever the template or an earlier effect left.
#pragma once

#include "platform/Component.h"

namespace outposts {

class resetMaterialColor : public Component {
 public:
  void start() override;
};

}  // namespace outposts
