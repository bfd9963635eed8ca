/*
 * Picks what a frame draws and sorts it for one camera. worldDraws filters the components of
 * active objects through drawsRenderer and drawsText and gives each one that passes a key.
 * orderDraws turns keys into slots that refer back by index, so a slot means nothing without the
 * same key list.
 */
#include "platform/DrawOrder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>

#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {

size_t orderDraws(const std::vector<DrawKey>& keys, glm::vec3 cameraPosition, glm::vec3 cameraForward,
                  std::vector<DrawSlot>& slots) {
  // The opaque ones first, each part in the keys' order; then the see-through part sorted,
  // ties going by the keys' order as a stable sort would, without its scratch buffer: this
  // runs every frame for every camera.
  slots.clear();
  // Whole steps make near-equal depths truly equal: 2.00001 and 2.00003 both become 20000.
  // Comparing floats within a tolerance would not be transitive, which std::sort requires.
  auto place = [&](size_t i) {
    const float distance = glm::dot(keys[i].position - cameraPosition, cameraForward);
    slots.push_back({i, std::llround(static_cast<double>(distance) * 1e4)});
  };
  for (size_t i = 0; i < keys.size(); ++i)
    if (!keys[i].seeThrough) place(i);
  const size_t firstClear = slots.size();
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i].seeThrough) place(i);
  std::sort(slots.begin() + static_cast<std::ptrdiff_t>(firstClear), slots.end(),
            [&](const DrawSlot& a, const DrawSlot& b) {
              const DrawKey& ka = keys[a.index];
              const DrawKey& kb = keys[b.index];
              if (ka.sortingOrder != kb.sortingOrder) return ka.sortingOrder < kb.sortingOrder;
              if (a.depth != b.depth) return a.depth > b.depth;
              if (ka.texture != kb.texture) return ka.texture < kb.texture;
              // Indexes are unique, so no two slots compare equal and the order cannot vary
              // between frames with the same keys.
              return a.index < b.index;
            });
  return firstClear;
}

bool drawsRenderer(const Renderer& r) { return r.enabled() && r.visible && r.material.color.a > 0.0f; }

bool drawsText(const TextMesh& t) { return t.enabled() && !t.text.empty(); }

std::vector<WorldDraw> worldDraws(const Game& game, const std::function<bool(const Material&)>& pictureSeeThrough) {
  std::vector<WorldDraw> draws;
  for (const auto& object : game.objects()) {
    if (!object->activeInHierarchy() || object->isRemoved()) continue;
    for (const auto& component : object->components()) {
      if (const auto* r = component->as<Renderer>(); r && drawsRenderer(*r)) {
        // An alpha of 0.9995 still counts as opaque; the picture is asked about only when the
        // colour has not already decided.
        const bool seeThrough = r->material.color.a < 0.999f || pictureSeeThrough(r->material);
        draws.push_back({r, {object->position(), r->sortingOrder, seeThrough, 0}});
      } else if (const auto* t = component->as<TextMesh>(); t && drawsText(*t)) {
        draws.push_back({t, {object->position(), t->sortingOrder, true, 0}});
      }
    }
  }
  return draws;
}

}  // namespace outposts
