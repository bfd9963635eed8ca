// ScreenAnchor: holds its object at a point of the main camera's view — a corner, the middle
// of an edge or the centre — turned with the view and scaled by interfaceScale(), so that
// what hangs under it, laid out for the design screen (GroundView.h), keeps its place
// against that point on every screen: a HUD under a top-right anchor stays in the top-right
// corner, a panel under a centre anchor stays centred and inside the screen.
//
// The anchor's object is a root whose origin stands for the design frame's centre: a child
// at design point d (x right, z up) is drawn at the anchor point plus s × (d − the anchor
// point's design place), s the scale. On the design screen s is 1 and the object stays at
// the view's centre, unturned, so its children sit exactly where they were laid out.
//
// Placed at start, whenever the view changes (FollowsView: in the frame of the change, before
// the components of that frame's updates, so taps meet the buttons where they are drawn),
// and when asked (place(), after its settings change); its height (y) stays as built.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/GroundView.h"
#include "platform/Object.h"

namespace outposts {

class ScreenAnchor final : public Component, public FollowsView {
 public:
  // The point of the view it holds to, -1..1 across it: (1, 1) the top-right corner,
  // (0, 1) the middle of the top edge, (0, 0) the centre.
  glm::vec2 anchor{0.0f, 0.0f};
  // The smallest touch target hanging under it, design units (0: none); the scale grows so
  // that it spans at least 9 mm.
  float smallestTarget = 0.0f;
  // When set, the box of what hangs under it (design units, x right, y up, about the design
  // frame's centre) is held inside the view, `margin` world units from its edges, by a
  // smaller scale if need be: inside the screen comes before the size of touch targets.
  bool keepInside = false;
  glm::vec2 keepMin{0.0f}, keepMax{0.0f};
  float margin = 0.0f;

  void start() override;
  void viewChanged() override { place(); }
  void place();  // places it now for the current view and settings
  float scale() const { return scale_; }  // the last scale applied
  // The scale it takes on `view` with its present settings.
  float scaleFor(const GroundView& view) const;

 private:
  ObjectRef camera_;
  float height_ = 0.0f;
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 restScale_{1.0f};
  float scale_ = 1.0f;
  bool started_ = false;
};

}  // namespace outposts
