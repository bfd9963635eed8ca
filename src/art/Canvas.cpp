/*
 * Turns the float pixels into four bytes each, keeping their order. Clamping comes before the cast
 * so that a channel outside 0..1 cannot wrap: 1.2 gives 255, 0.5 gives 128.
 */
#include "art/Canvas.h"

#include <cmath>

namespace outposts {

std::vector<uint8_t> Canvas::bytes() const {
  std::vector<uint8_t> out(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Rgba& p = pixels_[i];
    out[i * 4 + 0] = static_cast<uint8_t>(std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255.0f));
    out[i * 4 + 1] = static_cast<uint8_t>(std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255.0f));
    out[i * 4 + 2] = static_cast<uint8_t>(std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255.0f));
    out[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255.0f));
  }
  return out;
}

}  // namespace outposts
