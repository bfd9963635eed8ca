// pathManager: one route of the battle map, from one base to another. The route a column
// walks is the path object's own children, in child order; the last child marks the
// destination. Map data: nothing changes during a battle.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class pathManager : public Component {
 public:
  int32_t fromNodeID = 0;
  int32_t toNodeID = 0;
  std::vector<ObjectRef> waypoints;  // drawing aid only; the game walks the children
  bool reverseMode = false;          // drawing colour only
};

}  // namespace outposts
