#include "art/BaseLooks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/SidePalettes.h"
#include "art/Shapes.h"

namespace outposts {

namespace {

constexpr std::string_view kSides[] = {"neutral", "player", "enemy", "outlander"};

// A hexagon of circumradius 0.97 with a corner at the top and one at the bottom.
float hexagonDistance(float x, float y) {
  constexpr float kR = 0.97f;
  std::array<std::array<float, 2>, 6> corners{};
  for (size_t i = 0; i < corners.size(); ++i) {
    const float a = 3.14159265f * (0.5f + static_cast<float>(i) / 3.0f);
    corners[i] = {kR * std::cos(a), kR * std::sin(a)};
  }
  return polygonDistance(x, y, corners);
}

}  // namespace

bool isBaseSide(std::string_view side) { return std::find(std::begin(kSides), std::end(kSides), side) != std::end(kSides); }

bool isBaseKind(std::string_view kind) { return kind == "ground" || kind == "aerial"; }

float baseSilhouette(std::string_view side, float x, float y) {
  if (side == "player") return boxDistance(x, y, 0.0f, 0.0f, 0.78f, 0.78f, 0.3f);
  if (side == "enemy") return hexagonDistance(x, y);
  // The diamond's corners stop short of the rim, its sides a little bowed: a sharp point
  // at the picture's edge would be lost to the filtering.
  if (side == "outlander") return (std::abs(x) + std::abs(y) - 0.98f) * 0.7071f;
  return std::hypot(x, y) - 1.0f;
}

std::vector<uint8_t> baseLook(const std::string& side, const std::string& kind, int level, int size,
                              std::string_view vision) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size) * 4, 0);
  const SideRgb colour = sideColour(side, vision);
  const bool aerial = kind == "aerial";
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      bool tower = false;
      for (int t = 0; t < level - 1; ++t) {
        float a = 3.14159265f * (0.5f + static_cast<float>(t) * 0.5f);
        float tx = 0.7f * std::cos(a), ty = 0.7f * std::sin(a);
        tower |= std::abs(x - tx) < 0.17f && std::abs(y - ty) < 0.17f;
      }
      const float edge = baseSilhouette(side, x, y);
      if (edge > 0.0f && !tower) continue;
      bool rim = edge > -0.14f;
      bool mark = aerial ? (std::abs(y) < 0.12f && std::abs(x) < 0.6f) || (std::abs(x) < 0.1f && y > -0.45f && y < 0.35f)
                         : std::abs(x) < 0.3f && std::abs(y) < 0.3f;
      // The mark is darker than the fill so the white unit count on it stays legible.
      float shade = tower ? 0.45f : rim ? 0.6f : mark ? 0.72f : 1.0f;
      uint8_t* p = &pixels[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4];
      const uint8_t rgb[3] = {colour.r, colour.g, colour.b};
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255.0f, static_cast<float>(rgb[c]) * shade));
      p[3] = 255;
    }
  }
  return pixels;
}

}  // namespace outposts
