// ScanLineMover: sweeps its object down the screen and starts over at the top.
//
// Every frame it lowers the object's z by 0.95 units a second of game time; below z = −7.5
// it jumps back to z = 7.5, x and y unchanged: one sweep of the 15 units takes about 15.8 s.
// The z is the object's local one (its world z for an object without a parent), so a line
// under a panel sweeps the panel in the panel's own units and turns with it: the results
// panel's band ("scanSweep") sweeps down the panel on every screen, turned or not.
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
