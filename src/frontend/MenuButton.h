// MenuButton: the look of a front-end button as the pointer meets it. At rest its face has
// the colour it was built with; while the pointer is over its collider (MenuGesture's ray of
// this frame) the face brightens (hover); while a press that began on it is held over it, the
// face darkens and shrinks a little (press). Letting go, or the pointer leaving, restores it.
//
// On the button object (the one with the collider, named as its menu expects), whose child
// "Face" carries the picture; runs in update and changes only the face, so the menus' own
// pressed scale of the button (FrontEndMenu::kPressedScale) still applies on top.
#pragma once

#include <glm/vec3.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace outposts {

class MenuButton final : public Component {
 public:
  enum class Look { Rest, Hover, Press };
  static constexpr float kHoverLighten = 0.25f;  // of the way to white
  static constexpr float kPressDarken = 0.3f;    // of the way to black
  static constexpr float kPressShrink = 0.94f;   // of the face's size

  ObjectRef face;
  Color restColor;
  glm::vec3 restScale{1.0f};

  void start() override;
  void update() override;
  Look look() const { return look_; }

 private:
  void show(Look look);
  Look look_ = Look::Rest;
};

}  // namespace outposts
