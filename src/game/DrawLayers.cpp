/*
 * Stamps one sorting order on a whole object tree by recursion, testing every component so that an
 * object with several renderers or texts has each one set.
 */
#include "game/DrawLayers.h"

#include "platform/Object.h"
#include "platform/Render.h"

namespace outposts {

void drawInLayer(Object& root, int layer) {
  for (const auto& component : root.components()) {
    if (auto* renderer = dynamic_cast<Renderer*>(component.get())) renderer->sortingOrder = layer;
    if (auto* text = dynamic_cast<TextMesh*>(component.get())) text->sortingOrder = layer;
  }
  for (Object* child : root.children()) drawInLayer(*child, layer);
}

}  // namespace outposts
