#include "results/ColumnLabelClearance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include "battle/troopMover.h"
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

GroundBox boxBound(const BoxCollider& collider) {
  const Box box = std::get<Box>(collider.worldShape());
  GroundBox out;
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f}) {
      const glm::vec3 c = box.center + box.rotation * (box.halfExtents * glm::vec3(x, 0.0f, z));
      out.add({c.x, c.z});
    }
  return out;
}

void addBoxesUnder(const Object& object, std::vector<GroundBox>& out) {
  if (!object.activeInHierarchy()) return;
  if (const auto* box = object.get<BoxCollider>(); box && box->enabled()) out.push_back(boxBound(*box));
  for (const Object* child : object.children()) addBoxesUnder(*child, out);
}

}  // namespace

void GroundBox::add(glm::vec2 p) {
  low = glm::min(low, p);
  high = glm::max(high, p);
}

bool GroundBox::overlaps(const GroundBox& o) const {
  return low.x < o.high.x && o.low.x < high.x && low.y < o.high.y && o.low.y < high.y;
}

GroundBox worldTextBound(const TextMesh& text) {
  const float line = text.characterSize * 0.1f * static_cast<float>(text.fontSize > 0 ? text.fontSize : 10);
  const float lines = 1.0f + static_cast<float>(std::count(text.text.begin(), text.text.end(), '\n'));
  const float w = textWidthBound(text), h = line * lines;
  const glm::mat4 place = text.object().localToWorld();
  // Its corners are place * (x, y, 0) for x in [x0, x0 + w], y in [y0, y0 + h].
  const glm::vec2 across(place[0].x, place[0].z), along(place[1].x, place[1].z);
  const glm::vec2 origin(place[3].x, place[3].z);
  const float x0 = -anchorColumn(text.anchor) * w, y0 = -anchorRow(text.anchor) * h;
  const glm::vec2 centre = origin + across * (x0 + 0.5f * w) + along * (y0 + 0.5f * h);
  const glm::vec2 half = 0.5f * (glm::abs(across) * w + glm::abs(along) * h);
  return {centre - half, centre + half};
}

std::vector<GroundBox> ColumnLabelClearance::hudBoxes() const {
  std::vector<GroundBox> boxes;
  for (const ObjectRef& ref : huds)
    if (const Object* h = ref.get()) addBoxesUnder(*h, boxes);
  for (const ObjectRef& ref : textRows)
    if (const Object* row = ref.get(); row && row->activeInHierarchy())
      for (const Object* child : row->children())
        if (const auto* text = child->get<TextMesh>(); text && child->activeInHierarchy() && !text->text.empty())
          boxes.push_back(worldTextBound(*text));
  return boxes;
}

void ColumnLabelClearance::placeNow(std::vector<float>& place) const {
  place.clear();
  auto addPlace = [&place](const Object& o) {
    const glm::vec3 p = o.localPosition();
    place.insert(place.end(), {p.x, p.y, p.z, o.activeSelf() ? 1.0f : 0.0f});
  };
  for (const ObjectRef& ref : huds) {
    const Object* h = ref.get();
    if (!h) continue;
    addPlace(*h);
    place.push_back(static_cast<float>(h->children().size()));
  }
  for (const ObjectRef& ref : textRows) {
    const Object* row = ref.get();
    if (!row) continue;
    addPlace(*row);  // HudTopRow moves it when its texts grow or shrink
    place.push_back(static_cast<float>(row->children().size()));
  }
}

void ColumnLabelClearance::lateUpdate() {
  // What was hidden last frame is shown again unless it is still on the HUD (below).
  for (const ObjectRef& ref : hidden_)
    if (Object* label = ref.get())
      if (TextMesh* text = label->get<TextMesh>()) text->setEnabled(true);
  hidden_.clear();
  // Nobody sees the counts of a battle that draws no frames (sim, the headless session, a
  // replay seeking): the simulation does not pay for keeping them off the HUD.
  if (!game().drawsFrames()) return;
  if (game().tagVersion() != tagsSeen_) {  // the columns are looked up only when they may differ
    tagsSeen_ = game().tagVersion();
    game().findAllWithTag("Troop", columns_);
  }
  if (columns_.empty()) return;
  // Measured again only when the view, the HUD or the top row may have moved or changed.
  placeNow(placeNow_);  // into a buffer kept from frame to frame
  if (stale_ || placeNow_ != placeSeen_) {
    stale_ = false;
    placeSeen_.swap(placeNow_);
    boxes_ = hudBoxes();
    reach_ = GroundBox{};
    for (const GroundBox& b : boxes_) reach_.add(b.low), reach_.add(b.high);
    reach_.low -= kLabelReach;
    reach_.high += kLabelReach;
  }
  for (Object* column : columns_) {
    const glm::vec3 at = column->position();
    if (!reach_.overlaps(GroundBox{{at.x, at.z}, {at.x, at.z}})) continue;  // far from the HUD
    const troopMover* mover = column->get<troopMover>();
    Object* indicator = mover ? mover->troopNumberIndicator.get() : nullptr;
    TextMesh* label = indicator ? indicator->get<TextMesh>() : nullptr;
    if (!label) continue;
    const GroundBox bound = worldTextBound(*label);
    if (std::none_of(boxes_.begin(), boxes_.end(), [&](const GroundBox& b) { return bound.overlaps(b); })) continue;
    label->setEnabled(false);
    hidden_.emplace_back(indicator);
  }
}

}  // namespace outposts
