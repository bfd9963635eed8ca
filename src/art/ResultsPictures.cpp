#include "art/ResultsPictures.h"

#include <algorithm>
#include <cmath>

#include "art/Canvas.h"
#include "art/Shapes.h"

namespace outposts {

// "ui/results_backdrop": an opaque panel, to be tinted, framed by a light rim, a dark groove
// and a fine inner line, and a little lighter towards the top. Every texel is opaque.
std::vector<uint8_t> resultsBackdrop(int width, int height) {
  Canvas c(width, height);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  c.fill([aspect](float x, float y) {
    const float edge = std::min(aspect - std::abs(x * aspect), 1.0f - std::abs(y));  // to the border, in y units
    float v = 0.56f + 0.08f * y;
    if (edge < 0.035f) v = 1.0f;
    else if (edge < 0.05f) v = 0.3f;
    else if (std::abs(edge - 0.075f) < 0.006f) v = 0.85f;
    return Rgba{v, v, v, 1.0f};
  });
  return c.bytes();
}

// "ui/gold_badge": a gold medal on a red ribbon, for a quad twice as tall as wide: shapes are
// laid out in units of the width, so the disc is round once the picture is stretched 1:2.
std::vector<uint8_t> goldBadge(int width) {
  const int height = width * 2;
  Canvas c(width, height);
  auto tall = [](auto shape) { return [=](float x, float y) { return shape(x, y * 2.0f); }; };
  // Two ribbon straps from the top down to the medal.
  for (float side : {-1.0f, 1.0f}) {
    auto strap = [side](float x, float y) {
      const float u = (x * 0.95f - side * (y - 0.3f) * 0.3f);  // leaning in towards the medal
      return std::max(std::abs(u - side * 0.28f) - 0.3f, std::abs(y - 1.05f) - 0.93f);
    };
    c.paint(tall([=](float x, float y) { return strap(x, y) - 0.06f; }), rgb(0.25f, 0.05f, 0.05f));
    c.paint(tall(strap), side < 0.0f ? rgb(0.85f, 0.15f, 0.15f) : rgb(0.7f, 0.1f, 0.12f));
  }
  const float cy = -0.9f;
  c.paint(tall([=](float x, float y) { return circleDistance(x, y, 0.0f, cy, 0.96f); }), rgb(0.35f, 0.22f, 0.02f));
  c.paint(tall([=](float x, float y) { return circleDistance(x, y, 0.0f, cy, 0.86f); }), rgb(0.93f, 0.68f, 0.12f));
  c.paint(tall([=](float x, float y) { return circleDistance(x, y, 0.0f, cy, 0.66f); }), rgb(0.65f, 0.43f, 0.05f));
  c.paint(tall([=](float x, float y) { return circleDistance(x, y, 0.0f, cy, 0.6f); }), rgb(1.0f, 0.83f, 0.3f));
  c.paint(tall([=](float x, float y) { return starDistance(x, y, 0.0f, cy - 0.03f, 0.46f) - 0.04f; }),
          rgb(0.6f, 0.38f, 0.04f));
  c.paint(tall([=](float x, float y) { return starDistance(x, y, 0.0f, cy - 0.03f, 0.46f); }), rgb(1.0f, 0.95f, 0.62f));
  // A glint on the rim.
  c.paint(tall([=](float x, float y) { return circleDistance(x, y, -0.5f, cy + 0.52f, 0.09f); }),
          rgb(1.0f, 1.0f, 0.9f, 0.8f), 0.1f);
  return c.bytes();
}

// "ui/xp_track": a rounded groove, to be tinted dark, `length` texels along v for every
// `width` across: the track's quad is long along its z axis.
std::vector<uint8_t> xpTrack(int width, int length) {
  Canvas c(width, length);
  const float along = static_cast<float>(length) / static_cast<float>(width);
  auto capsule = [along](float inset) {
    return [=](float x, float y) { return boxDistance(x, y * along, 0.0f, 0.0f, 1.0f - inset, along - inset, 1.0f - inset); };
  };
  c.paint(capsule(0.0f), grey(1.0f));
  c.paint(capsule(0.22f), grey(0.55f));
  c.paint([&](float x, float y) { return std::max(capsule(0.3f)(x, y), x - 0.1f); }, grey(0.45f));  // shade on one side
  return c.bytes();
}

// "ui/xp_bar": the fill of the experience bar, to be tinted bright; the same all along v (the
// bar grows along it), bright with a highlight across u and soft sides.
std::vector<uint8_t> xpBar(int size) {
  Canvas c(size, size);
  c.fill([](float x, float) {
    const float side = std::abs(x);
    const float v = 0.8f + 0.2f * std::clamp(1.0f - std::abs(x + 0.35f) * 2.2f, 0.0f, 1.0f);
    const float a = std::clamp((1.0f - side) * 8.0f, 0.0f, 1.0f);
    return Rgba{v, v, v, a};
  });
  return c.bytes();
}

}  // namespace outposts
