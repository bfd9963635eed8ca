/*
 * Reduces touch or mouse input to one press, held in the shared MenuGesture, and filters menu taps
 * through it. The first observe of a frame does the work: it reads the pointer, updates the press
 * and drag state, then casts the ray.
 */
#include "frontend/MenuGesture.h"

#include <glm/geometric.hpp>

#include "platform/Game.h"
#include "platform/TapPick.h"

namespace outposts {

namespace {

// The pointer of this frame: the first touch when there is one, else the mouse.
struct Pointer {
  bool present = true;  // a mouse is always somewhere; a finger only while it touches
  bool began = false, ended = false;
  glm::vec2 at{0.0f};
};

Pointer pointerOf(const Input& input) {
  Pointer p;
  if (input.touchCount() > 0) {
    const Touch& touch = input.touch(0);
    p.began = touch.phase == TouchPhase::Began;
    p.ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    p.at = touch.position;
    return p;
  }
  p.began = input.mouseDown(MouseButton::Primary);
  p.ended = input.mouseUp(MouseButton::Primary);
  p.at = input.mousePosition();
  return p;
}

}  // namespace

void MenuGesture::observe(Game& game) {
  const uint64_t frame = game.clock().frameCount();
  // A second update in the same frame would measure no movement and wipe moved_ and released_.
  if (frame == frame_) return;
  frame_ = frame;
  const Pointer p = pointerOf(game.input());
  moved_ = glm::vec2(0.0f);
  released_ = false;
  if (p.began) {
    pressing_ = true;
    dragged_ = false;
    // Setting at_ as well makes the first frame's movement zero instead of a jump from the old
    // position.
    start_ = at_ = p.at;
  }
  if (pressing_) {
    moved_ = p.at - at_;
    const float slop = kSlopPoints * game.screen().dpiScale;
    // At a dpiScale of 2 the limit is 24 pixels. Once set, the flag stays until the next press,
    // even if the pointer returns.
    if (glm::length(p.at - start_) > slop) dragged_ = true;
  }
  at_ = p.at;
  const std::optional<RaycastHit> hit =
      p.present ? game.physics().raycastFromScreen(p.at) : std::optional<RaycastHit>();
  hovered_ = hit ? ObjectRef(hit->object) : ObjectRef();
  // Must follow the ray above, so that it takes this frame's object.
  if (p.began) pressedOn_ = hovered_;
  if (p.ended && pressing_) {
    pressing_ = false;
    released_ = true;
  }
}

std::optional<RaycastHit> menuTap(Game& game) {
  MenuGesture& gesture = game.shared<MenuGesture>();
  gesture.observe(game);
  if (gesture.released() && gesture.isDrag()) return std::nullopt;
  return pickTap(game, TapMoment::Release);
}

}  // namespace outposts
