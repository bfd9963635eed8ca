// MenuGesture: tells a tap from a drag in the menus. A press (the first touch, or the primary
// mouse button) that travels farther than kSlopPoints from where it began is a drag: it
// scrolls what is under it, and its release is no tap, so a list dragged with a finger that
// began on a button does not load that button's level.
//
// It also finds, once a frame, the button under the pointer (a ray from the main camera, as
// the tap pick casts it): the mouse wherever it is, a finger while it touches. The buttons'
// hover and press looks (MenuButton) read it.
//
// One per game (Game::shared<MenuGesture>()), fed from Input by observe(), which the first
// caller of each frame runs (later calls in the frame change nothing); read during update.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "platform/Object.h"
#include "platform/Physics.h"

namespace outposts {

class Game;

class MenuGesture {
 public:
  static constexpr float kSlopPoints = 12.0f;

  void observe(Game& game);

  bool held() const { return pressing_; }            // a press is down now
  bool released() const { return released_; }        // it ended this frame
  bool isDrag() const { return dragged_; }           // the press (held or just ended) travelled
  glm::vec2 pointer() const { return at_; }          // where it is (pixels from the bottom-left)
  glm::vec2 movedThisFrame() const { return moved_; }  // while held [pixels]
  glm::vec2 pressedAt() const { return start_; }
  // The object whose collider is under the pointer now; null when none (or no pointer).
  Object* hovered() const { return hovered_.get(); }
  // The object the held press began on; null when none is held.
  Object* pressedOn() const { return pressing_ ? pressedOn_.get() : nullptr; }

 private:
  uint64_t frame_ = UINT64_MAX;
  bool pressing_ = false, released_ = false, dragged_ = false;
  glm::vec2 start_{0.0f}, at_{0.0f}, moved_{0.0f};
  ObjectRef hovered_, pressedOn_;
};

// The menus' tap pick (TapPick.h, on release), but none when the press was a drag.
std::optional<RaycastHit> menuTap(Game& game);

}  // namespace outposts
