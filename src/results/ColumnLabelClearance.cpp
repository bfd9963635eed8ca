#include "results/ColumnLabelClearance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include "battle/troopMover.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "results/HudTopRow.h"

namespace outposts {

namespace {

float anchorColumn(TextAnchor a) {  // 0 left, 0.5 centre, 1 right
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return 0.0f;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1.0f;
    default: return 0.5f;
  }
}

float anchorRow(TextAnchor a) {  // 0 bottom, 0.5 middle, 1 top
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 1.0f;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 0.0f;
    default: return 0.5f;
  }
}

template <size_t N>
Rect around(const Camera& camera, const std::array<glm::vec3, N>& corners) {
  glm::vec2 low{INFINITY}, high{-INFINITY};
  for (const glm::vec3& c : corners) {
    const glm::vec2 p(camera.worldToScreenPoint(c));
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

Rect boxBound(const Camera& camera, const BoxCollider& collider) {
  const Box box = std::get<Box>(collider.worldShape());
  std::array<glm::vec3, 4> corners;
  size_t i = 0;
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f}) corners[i++] = box.center + box.rotation * (box.halfExtents * glm::vec3(x, 0.0f, z));
  return around(camera, corners);
}

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void addBoxesUnder(const Object& object, const Camera& camera, std::vector<Rect>& out) {
  if (!object.activeInHierarchy()) return;
  if (const auto* box = object.get<BoxCollider>(); box && box->enabled()) out.push_back(boxBound(camera, *box));
  for (const Object* child : object.children()) addBoxesUnder(*child, camera, out);
}

}  // namespace

Rect worldTextBound(const Camera& camera, const TextMesh& text) {
  const float line = text.characterSize * 0.1f * static_cast<float>(text.fontSize > 0 ? text.fontSize : 10);
  const float lines = 1.0f + static_cast<float>(std::count(text.text.begin(), text.text.end(), '\n'));
  const float w = textWidthBound(text), h = line * lines;
  const float x0 = -anchorColumn(text.anchor) * w, y0 = -anchorRow(text.anchor) * h;
  const glm::mat4 place = text.object().localToWorld();
  std::array<glm::vec3, 4> corners{glm::vec3{x0, y0, 0}, {x0 + w, y0, 0}, {x0, y0 + h, 0}, {x0 + w, y0 + h, 0}};
  for (glm::vec3& c : corners) c = glm::vec3(place * glm::vec4(c, 1.0f));
  return around(camera, corners);
}

std::vector<Rect> ColumnLabelClearance::hudRects(const Camera& camera) const {
  std::vector<Rect> rects;
  if (const Object* h = hud.get()) addBoxesUnder(*h, camera, rects);
  for (const ObjectRef& ref : textRows)
    if (const Object* row = ref.get(); row && row->activeInHierarchy())
      for (const Object* child : row->children())
        if (const auto* text = child->get<TextMesh>(); text && child->activeInHierarchy() && !text->text.empty())
          rects.push_back(worldTextBound(camera, *text));
  return rects;
}

void ColumnLabelClearance::lateUpdate() {
  Camera* camera = Camera::main(game());
  if (!camera) return;
  rects_ = hudRects(*camera);
  game().findAllWithTag("Troop", columns_);
  for (Object* column : columns_) {
    const troopMover* mover = column->get<troopMover>();
    Object* indicator = mover ? mover->troopNumberIndicator.get() : nullptr;
    TextMesh* label = indicator ? indicator->get<TextMesh>() : nullptr;
    if (!label) continue;
    const Rect bound = worldTextBound(*camera, *label);
    const bool onHud = std::any_of(rects_.begin(), rects_.end(), [&](const Rect& r) { return overlap(bound, r); });
    label->setEnabled(!onHud);
  }
}

}  // namespace outposts
