// Joystick: the touch scheme's on-screen stick, two retained interface elements, a ring and
// a knob inside it. A touch (or the primary mouse button) that goes down on the ring grabs
// the stick; while it is held the knob follows it, kept within the ring, and on its release
// the knob springs back to the centre. The stick's two axis values, each shaped by a
// sensitivity curve and negated together unless the preference "camera" reads 1 (the
// quarter-turn button, camrotate, flips it), pan the main camera along its own right and
// forward axes at the camera controller's movespeed, as the pan buttons do.
//
// Runs in update, after the interface stage of the frame has handled clicks. The ring sits
// in the touch button group "Buttons": while the group is hidden the stick lets go and pans
// nothing.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class Joystick : public Component {
 public:
  // --- Scene settings ---
  ObjectRef ring;          // a UIRect that catches the pointer; the stick's round base
  ObjectRef knob;          // a UIRect child of the ring, anchored at its centre
  float deadZone = 0.15f;  // [0, 1): the part of the travel that pans nothing

  // sign(v) * curve(|v|) for an axis value v in -1..1: 0 inside the dead zone, then a square
  // rise to 1 at the rim, so that small pushes aim finely and a full push pans at movespeed.
  static float shaped(float v, float deadZone);

  void update() override;

  bool held() const { return holder_.has_value(); }
  // The stick as pushed, x to the right and y up the screen, inside the unit circle.
  glm::vec2 stick() const { return stick_; }
  // The values that pan the camera: the stick shaped, both negated unless "camera" is 1.
  glm::vec2 axes();
  // How far the knob's centre may travel from the ring's: pixels, the ring's radius less the
  // knob's.
  float travel() const;

 private:
  static constexpr int64_t kMouse = -1;  // the holder when the mouse, not a touch, holds it

  void grab();
  void follow();
  void release();
  void placeKnob();
  void pan(glm::vec2 by);
  bool grabbable(glm::vec2 point) const;

  std::optional<int64_t> holder_;  // a touch id, or kMouse
  glm::vec2 stick_{0.0f};
};

}  // namespace outposts
