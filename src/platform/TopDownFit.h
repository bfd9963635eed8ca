// TopDownFit: keeps a box of the ground in view of the top-down orthographic camera on its
// object, on every screen shape: it chooses the camera's half-height and, on a screen held
// upright, whether the camera turns a quarter about y (GroundView.h, fitGround), so that the
// box is in view and the points it is given stay clear of the HUD along the top edge.
//
// Owned by the camera's object; the conquest battle's map loader adds it with the box its
// bases, counters and routes need and its counters. It fits at start and again in the frame
// that sees a new screen size or density (onScreenChange, before that frame's updates), and
// then tells the components that follow the view (tellViewChanged); put it on an object
// made before the scene's other objects, so that it comes first. The camera's position is
// left alone: the box is centred on the camera's foot. On the design screen the lens stays
// exactly as built.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/GroundView.h"

namespace outposts {

class TopDownFit final : public Component {
 public:
  // The box to keep in view and the points to keep clear of the HUD's band.
  GroundFitRequest request;

  void start() override;
  void onScreenChange() override;  // refits, then tells the view's followers
  // Fits the camera to the current screen now.
  void fit();
  bool quarterTurned() const { return turned_; }

 private:
  glm::quat rest_{1.0f, 0.0f, 0.0f, 0.0f};  // the camera's rotation as built
  bool turned_ = false;
};

}  // namespace outposts
