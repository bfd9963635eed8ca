#include "platform/DrawOrder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {

size_t orderDraws(const std::vector<DrawKey>& keys, glm::vec3 cameraPosition, glm::vec3 cameraForward,
                  std::vector<DrawSlot>& slots) {
  slots.clear();
  for (size_t i = 0; i < keys.size(); ++i) {
    const float distance = glm::dot(keys[i].position - cameraPosition, cameraForward);
    slots.push_back({i, std::llround(static_cast<double>(distance) * 1e4)});
  }
  const auto firstClear =
      std::stable_partition(slots.begin(), slots.end(), [&](const DrawSlot& s) { return !keys[s.index].seeThrough; });
  std::stable_sort(firstClear, slots.end(), [&](const DrawSlot& a, const DrawSlot& b) {
    const DrawKey& ka = keys[a.index];
    const DrawKey& kb = keys[b.index];
    if (ka.sortingOrder != kb.sortingOrder) return ka.sortingOrder < kb.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return ka.texture < kb.texture;
  });
  return static_cast<size_t>(firstClear - slots.begin());
}

bool drawsRenderer(const Renderer& r) { return r.enabled() && r.visible && r.material.color.a > 0.0f; }

bool drawsText(const TextMesh& t) { return t.enabled() && !t.text.empty(); }

std::vector<WorldDraw> worldDraws(const Game& game, const std::function<bool(const Material&)>& pictureSeeThrough) {
  std::vector<WorldDraw> draws;
  for (const auto& object : game.objects()) {
    if (!object->activeInHierarchy() || object->isRemoved()) continue;
    for (const auto& component : object->components()) {
      if (const auto* r = dynamic_cast<const Renderer*>(component.get()); r && drawsRenderer(*r)) {
        const bool seeThrough = r->material.color.a < 0.999f || pictureSeeThrough(r->material);
        draws.push_back({r, {object->position(), r->sortingOrder, seeThrough, 0}});
      } else if (const auto* t = dynamic_cast<const TextMesh*>(component.get()); t && drawsText(*t)) {
        draws.push_back({t, {object->position(), t->sortingOrder, true, 0}});
      }
    }
  }
  return draws;
}

}  // namespace outposts
