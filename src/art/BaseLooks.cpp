#include "art/BaseLooks.h"

#include <algorithm>
#include <cmath>

namespace outposts {

namespace {

struct SideColour {
  const char* side;
  uint8_t r, g, b;
};
constexpr SideColour kSideColours[] = {
    {"neutral", 150, 150, 150}, {"player", 50, 125, 235}, {"enemy", 220, 50, 45}, {"outlander", 245, 150, 30}};

// The colour of a side's bases, by the side word in a texture name.
void sideColour(const std::string& side, uint8_t rgb[3]) {
  rgb[0] = rgb[1] = rgb[2] = 200;
  for (const SideColour& e : kSideColours)
    if (side == e.side) rgb[0] = e.r, rgb[1] = e.g, rgb[2] = e.b;
}

}  // namespace

bool isBaseSide(std::string_view side) {
  return std::any_of(std::begin(kSideColours), std::end(kSideColours),
                     [&](const SideColour& e) { return side == e.side; });
}

bool isBaseKind(std::string_view kind) { return kind == "ground" || kind == "aerial"; }

std::vector<uint8_t> baseLook(const std::string& side, const std::string& kind, int level, int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size) * 4, 0);
  uint8_t colour[3];
  sideColour(side, colour);
  const bool aerial = kind == "aerial";
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      float r = std::sqrt(x * x + y * y);
      bool tower = false;
      for (int t = 0; t < level - 1; ++t) {
        float a = 3.14159265f * (0.5f + static_cast<float>(t) * 0.5f);
        float tx = 0.78f * std::cos(a), ty = 0.78f * std::sin(a);
        tower |= std::abs(x - tx) < 0.17f && std::abs(y - ty) < 0.17f;
      }
      if (r > 1.0f && !tower) continue;
      bool rim = r > 0.84f;
      bool mark = aerial ? (std::abs(y) < 0.12f && std::abs(x) < 0.6f) || (std::abs(x) < 0.1f && y > -0.45f && y < 0.35f)
                         : std::abs(x) < 0.3f && std::abs(y) < 0.3f;
      // The mark is darker than the disc so the white unit count on it stays legible.
      float shade = tower ? 0.45f : rim ? 0.6f : mark ? 0.72f : 1.0f;
      uint8_t* p = &pixels[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4];
      for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>(std::min(255.0f, static_cast<float>(colour[c]) * shade));
      p[3] = 255;
    }
  }
  return pixels;
}

}  // namespace outposts
