/*
 * Gives start and outside callers one shared reset, which does nothing without a Renderer.
 */
#include "effects/resetMaterialColor.h"

#include "platform/Object.h"
#include "platform/Render.h"

namespace outposts {

void resetMaterialColor::start() { reset(); }

void resetMaterialColor::reset() {
  if (Renderer* renderer = object().get<Renderer>()) renderer->material.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace outposts
