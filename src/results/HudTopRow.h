// HudTopRow: keeps the texts along the screen's top edge (the battle clock, the endless
// counter under it) clear of the HUD's buttons. They stay centred as laid out while there
// is room; on a screen too narrow for both (a phone held upright, where the buttons are
// large), they move left just far enough, but not past the screen's left edge.
//
// Owned by the screen anchor that holds the texts (platform/ScreenAnchor.h), after it: in a
// late update where the view, the button's place or the texts' lengths have changed, it
// has the anchor place its object afresh, measures the texts (a character at most 0.6 of a
// line wide) and the HUD's leftmost button where the anchors have placed them, and shifts
// its object. Texts too wide for the room left of the button even at the screen's edge are
// drawn smaller until they fit.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/GroundView.h"
#include "platform/Object.h"

namespace outposts {

class TextMesh;

class HudTopRow final : public Component, public FollowsView {
 public:
  ObjectRef leftmostButton;  // the HUD's leftmost button, with a box collider
  float gap = 0.2f;          // design units kept between a text and the button
  float margin = 0.2f;       // design units kept from the screen's left edge

  void lateUpdate() override;
  void viewChanged() override { measured_ = false; }  // measured again in the late update

 private:
  // A text's scale as it was built, before any shrinking.
  glm::vec3 restScaleOf(Object& text);

  ObjectRef camera_;
  std::vector<std::pair<ObjectRef, glm::vec3>> restScales_;
  std::array<glm::vec3, 2> buttonSeen_{};
  size_t characters_ = 0;
  bool measured_ = false;
};

// A text's width in its own units: its longest line's characters, each at most 0.6 of its
// line tall (characterSize × fontSize / 10, as text meshes are drawn).
float textWidthBound(const TextMesh& text);

}  // namespace outposts
