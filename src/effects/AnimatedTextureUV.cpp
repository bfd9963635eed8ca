#include "effects/AnimatedTextureUV.h"

#include <cmath>

#include "platform/Game.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace outposts {

void AnimatedTextureUV::update() {
  // A sheet nobody sees is not turned: a headless battle pays nothing for its sheets.
  if (!game().drawsFrames()) return;
  // A sheet without columns or rows has no frames to show.
  if (uvAnimationTileX < 1 || uvAnimationTileY < 1) return;
  const int64_t frames = int64_t{uvAnimationTileX} * uvAnimationTileY;
  const float t = game().clock().time();
  const auto whole = static_cast<int64_t>(std::floor(t * framesPerSecond));
  index = static_cast<int>(((whole % frames) + frames) % frames);

  size = glm::vec2(1.0f / static_cast<float>(uvAnimationTileX), 1.0f / static_cast<float>(uvAnimationTileY));
  uIndex = static_cast<float>(index % uvAnimationTileX);
  vIndex = static_cast<float>(index / uvAnimationTileX);
  offset = glm::vec2(size.x * uIndex, 1.0f - size.y - size.y * vIndex);

  if (Renderer* renderer = object().get<Renderer>()) {
    renderer->material.textureOffset = offset;
    renderer->material.textureScale = size;
  }
}

}  // namespace outposts
