// ViewCover: keeps a flat quad (the ground, a veil, the loading plane) large enough to
// cover the whole view of the main camera, `overlap` world units past every edge, and
// centred under it. It never shrinks the quad below the size it was built with, so on the
// design screen a quad made to cover it keeps its size and its picture's stretch.
//
// For a quad of 1 x 1 whose parents are neither scaled nor turned (its local scale is its
// world size). It does not turn the quad: a picture on it stays laid on the world's axes.
// Sized at start and whenever the view changes (FollowsView); its height (y) is left to its
// owner.
#pragma once

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/GroundView.h"
#include "platform/Object.h"

namespace outposts {

class ViewCover final : public Component, public FollowsView {
 public:
  float overlap = 0.5f;

  void start() override;
  void viewChanged() override;
  void cover();

 private:
  ObjectRef camera_;
  glm::vec3 restScale_{1.0f};
  bool started_ = false;
};

}  // namespace outposts
