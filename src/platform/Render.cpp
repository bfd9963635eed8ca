#include "platform/Render.h"

#include <algorithm>

namespace outposts {
namespace {

float byteToUnit(int value) { return static_cast<float>(std::clamp(value, 0, 255)) / 255.0f; }

// Weighted so that t = 0 and t = 1 give the ends exactly.
float mix(float a, float b, float t) { return (1.0f - t) * a + t * b; }

}  // namespace

Color Color::fromBytes(int red, int green, int blue, int alpha) {
  return {byteToUnit(red), byteToUnit(green), byteToUnit(blue), byteToUnit(alpha)};
}

Color lerp(const Color& a, const Color& b, float t) {
  const float u = std::clamp(t, 0.0f, 1.0f);
  return {mix(a.r, b.r, u), mix(a.g, b.g, u), mix(a.b, b.b, u), mix(a.a, b.a, u)};
}

}  // namespace outposts
