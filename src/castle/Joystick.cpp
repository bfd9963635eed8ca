/*
 * Turns a touch or mouse drag on a round on-screen base into camera movement. Each update either
 * follows the pointer that holds the stick or looks for a new press, then pans by the shaped
 * result. holder_ names the one pointer in charge, and stick_ keeps its push as a vector no longer
 * than 1, which also positions the knob.
 */
#include "castle/Joystick.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "castle/CastleState.h"
#include "castle/CastleUi.h"
#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/UI.h"

namespace outposts {

namespace {

bool down(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

}  // namespace

// Rescales what lies past the dead zone to 0..1, squares it for finer control near the centre and
// restores the sign. With a dead zone of 0.2, -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, so -0.25.
float Joystick::shaped(float v, float deadZone) {
  const float magnitude = std::min(std::abs(v), 1.0f);
  if (magnitude <= deadZone || deadZone >= 1.0f) return 0.0f;
  const float past = (magnitude - deadZone) / (1.0f - deadZone);
  return std::copysign(past * past, v);
}

// The knob's rim stops at the base's rim: a base 200 pixels wide with an 80 pixel knob leaves 100
// - 40 = 60.
float Joystick::travel() const {
  const UIRect* base = castleUi::element<UIRect>(ring);
  if (!base) return 0.0f;
  const Rect r = base->screenRect();
  float knobRadius = 0.0f;
  if (const UIRect* k = knob ? knob->get<UIRect>() : nullptr) {
    const Rect kr = k->screenRect();
    knobRadius = 0.5f * std::min(kr.width, kr.height);
  }
  return std::max(0.0f, 0.5f * std::min(r.width, r.height) - knobRadius);
}

glm::vec2 Joystick::axes() {
  if (stick_ == glm::vec2(0.0f)) return stick_;
  const glm::vec2 out{shaped(stick_.x, deadZone), shaped(stick_.y, deadZone)};
  return game().prefs().getInt("camera") == 1 ? out : -out;
}

void Joystick::update() {
  Object* base = ring.get();
  if (!base || !base->activeInHierarchy()) {
    // A base hidden during a drag lets go, so the camera does not keep moving.
    if (held()) release();
    return;
  }
  if (held())
    follow();
  else
    grab();
  const glm::vec2 by = axes();
  if (by != glm::vec2(0.0f)) pan(by);
}

// Only a press on the round base whose topmost element is the stick itself: a panel over
// it keeps its touch.
bool Joystick::grabbable(glm::vec2 point) const {
  const UIRect* base = castleUi::element<UIRect>(ring);
  if (!base) return false;
  const Rect r = base->screenRect();
  if (glm::length(point - r.center()) > 0.5f * std::min(r.width, r.height)) return false;
  const UIRect* top = game().ui().elementAt(point);
  // Climbs the parents, so a press on a child of the base, at any depth, counts too.
  for (const Object* o = top ? &top->object() : nullptr; o; o = o->parent())
    if (o == ring.get()) return true;
  return false;
}

void Joystick::grab() {
  const Input& input = game().input();
  for (const Touch& t : input.touches())
    if (t.phase == TouchPhase::Began && grabbable(t.position)) {
      holder_ = t.id;
      break;
    }
  // The mouse is tried only when no touch has just taken the stick.
  if (!holder_ && input.mouseDown(MouseButton::Primary) && grabbable(input.mousePosition())) holder_ = kMouse;
  if (holder_) follow();
}

void Joystick::follow() {
  const Input& input = game().input();
  std::optional<glm::vec2> at;
  if (*holder_ == kMouse) {
    if (input.mouseHeld(MouseButton::Primary)) at = input.mousePosition();
  } else {
    for (const Touch& t : input.touches())
      if (t.id == *holder_ && down(t)) at = t.position;
  }
  const UIRect* base = castleUi::element<UIRect>(ring);
  const float reach = travel();
  // A lifted pointer, a missing base or a knob with no room all let go; the last would also divide
  // by zero below.
  if (!at || !base || reach <= 0.0f) {
    release();
    return;
  }
  glm::vec2 push = (*at - base->screenRect().center()) / reach;
  const float length = glm::length(push);
  // Shortens the push but keeps its direction: 90 pixels out with a reach of 60 gives 1.5, cut to
  // 1.
  if (length > 1.0f) push /= length;
  stick_ = push;
  placeKnob();
}

void Joystick::release() {
  holder_.reset();
  // Must be zeroed before placeKnob(), which reads it to centre the knob.
  stick_ = glm::vec2(0.0f);
  placeKnob();
}

void Joystick::placeKnob() {
  // travel() is in pixels; the knob's offset is in its own units.
  if (UIRect* k = knob ? knob->get<UIRect>() : nullptr) k->anchoredPosition = stick_ * travel() / k->unitScale();
}

void Joystick::pan(glm::vec2 by) {
  Game& g = game();
  Object* camera = castleUi::mainCameraObject(g);
  if (!camera) return;
  // Scaling by the frame's time keeps the speed independent of the frame rate.
  const float step = g.shared<CamControllerState>().movespeed * g.clock().deltaTime();
  camera->translate((camera->right() * by.x + camera->forward() * by.y) * step);
}

}  // namespace outposts
