#include "results/HudTopRow.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/GroundView.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/ScreenAnchor.h"

namespace outposts {

namespace {

constexpr float kCharacterWidth = 0.6f;

// The least screen-right coordinate of an object's box collider.
float leftEdgeOf(const Object& button, const GroundView& view) {
  const auto* collider = button.get<BoxCollider>();
  if (!collider) return view.toScreenAxes(button.position()).x;
  const Box box = std::get<Box>(collider->worldShape());
  float left = 1e30f;
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f})
      left = std::min(left, view.toScreenAxes(box.center + box.rotation * (box.halfExtents * glm::vec3(x, 0.0f, z))).x);
  return left;
}

}  // namespace

float textWidthBound(const TextMesh& text) {
  size_t longest = 0, run = 0;
  for (char c : text.text) run = c == '\n' ? 0 : run + 1, longest = std::max(longest, run);
  const float line = text.characterSize * 0.1f * static_cast<float>(text.fontSize > 0 ? text.fontSize : 10);
  return kCharacterWidth * line * static_cast<float>(longest);
}

glm::vec3 HudTopRow::restScaleOf(Object& text) {
  for (const auto& [ref, scale] : restScales_)
    if (ref.get() == &text) return scale;
  restScales_.emplace_back(ObjectRef(&text), text.localScale());
  return text.localScale();
}

void HudTopRow::lateUpdate() {
  Object* button = leftmostButton.get();
  Object* cameraObject = camera_.get();
  Camera* camera = cameraObject ? cameraObject->get<Camera>() : nullptr;
  if (!camera) {
    camera = Camera::main(game());
    if (camera) camera_ = &camera->object();
  }
  ScreenAnchor* anchor = object().get<ScreenAnchor>();
  if (!button || !button->activeInHierarchy() || !camera || !anchor) return;
  // Measured again only when the view, the button's place or the texts' lengths changed.
  size_t characters = 0;
  for (const Object* child : object().children())
    if (const auto* text = child->get<TextMesh>(); text && child->activeInHierarchy()) characters += text->text.size() + 1;
  // The button's own place and its parent's (the HUD, moved by screen shape and at the
  // battle's end); the anchors above it follow the view.
  const Object* hud = button->parent();
  const std::array<glm::vec3, 2> buttonAt{button->localPosition(), hud ? hud->localPosition() : glm::vec3(0.0f)};
  if (measured_ && buttonAt == buttonSeen_ && characters == characters_) return;
  measured_ = true;
  buttonSeen_ = buttonAt;
  characters_ = characters;
  anchor->place();  // from the place it holds without a shift

  const GroundView view = groundViewOf(*camera);
  const float s = anchor->scale();
  // The texts at their own size, then smaller if the row is wider than the room between the
  // screen's edge and the button (a phone held upright, the endless counter's line).
  float left = 0.0f, right = 0.0f;
  float shrink = 1.0f;
  for (int pass = 0; pass < 2; ++pass) {
    right = -1e30f, left = 1e30f;
    for (Object* child : object().children()) {
      const auto* text = child->get<TextMesh>();
      if (!text || !child->activeInHierarchy()) continue;
      child->setLocalScale(restScaleOf(*child) * shrink);
      // Texts here are centred on their place.
      const float at = view.toScreenAxes(child->position()).x;
      const float half = 0.5f * textWidthBound(*text) * s * shrink;
      right = std::max(right, at + half);
      left = std::min(left, at - half);
    }
    if (right < left) return;
    const float room = (leftEdgeOf(*button, view) - gap * s) - (-view.half.x + margin * s);
    if (right - left <= room || room <= 0.0f) break;
    shrink = room / (right - left);
  }
  const float shift =
      std::min(right - (leftEdgeOf(*button, view) - gap * s), left + view.half.x - margin * s);
  if (shift > 0.0f) object().setPosition(object().position() - view.right() * shift);
}

}  // namespace outposts
