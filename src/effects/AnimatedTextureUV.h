// AnimatedTextureUV: plays a sprite sheet on its object's material.
//
// Every frame it picks the frame of the game time (framesPerSecond frames a second, looping
// over the uvAnimationTileX × uvAnimationTileY frames of the sheet) and sets the offset and
// scale of the main texture of the object's own Renderer to show only that frame. Frames run
// along each row from left to right, and the rows from the top of the sheet down. Only
// while the game draws its frames (Game::drawsFrames): headless, the material is left alone.
//
// The marching columns' exhaust and dust and the glow under a selected base are sheets.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/Component.h"

namespace outposts {

class AnimatedTextureUV : public Component {
 public:
  int uvAnimationTileX = 1;      // columns of the sheet [Limit: >= 1]
  int uvAnimationTileY = 1;      // rows of the sheet [Limit: >= 1]
  float framesPerSecond = 10.0f;
  // Worked out every frame:
  int index = 0;                 // frame number
  float uIndex = 0.0f;           // its column
  float vIndex = 0.0f;           // its row, from the top
  glm::vec2 size{1.0f};          // texture scale of one frame
  glm::vec2 offset{0.0f};        // texture offset of the frame

  void update() override;
};

}  // namespace outposts
