// TapTarget: marks an object whose collider a tap pick acts on — a world-space button of a
// menu, the HUD or the results panel, or a base. The tap pick itself goes by names and tags
// (TapPick.h); this says which colliders are there to be tapped, as against the ground, a
// shield or a castle wall, so that the layout check (LayoutCheck.h) can hold every one
// inside the screen, clear of the others and large enough for a finger, and its label
// inside it.
//
// Owned by its object, set by the scene that builds the button. Nothing reads it in play.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class TapTarget final : public Component {
 public:
  ObjectRef label;  // the world text (TextMesh) that names the button, if it has one
};

}  // namespace outposts
