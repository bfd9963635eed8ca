// ScanLineMover: sweeps its object down the screen and starts over at the top.
//
// Every frame it lowers the object's world z by 0.95 units a second of game time; below
// z = −7.5 it jumps back to z = 7.5, x and y unchanged: one sweep of the 15 units takes
// about 15.8 s.
#pragma once

#include "platform/Component.h"

namespace outposts {

class ScanLineMover : public Component {
 public:
  static constexpr float kSpeed = 0.95f;  // units a second
  static constexpr float kTop = 7.5f;
  static constexpr float kBottom = -7.5f;

  void update() override;
};

}  // namespace outposts
