#include "art/UnitButtons.h"

#include <algorithm>
#include <cmath>

#include "art/Canvas.h"
#include "art/Shapes.h"

namespace outposts {

namespace {

// The emblems of the unit kinds, laid across a band centred at y = 0 that is about 0.5 tall
// and 1.6 wide: the buttons' text fills their middle, so the emblem gets the top strip and
// is drawn long and low.
float swordEmblem(float x, float y) {
  const float blade = polygonDistance<4>(x, y, {{{-0.2f, 0.07f}, {0.62f, 0.07f}, {0.78f, 0.0f}, {-0.2f, -0.07f}}});
  const float guard = boxDistance(x, y, -0.24f, 0.0f, 0.045f, 0.22f, 0.03f);
  const float grip = boxDistance(x, y, -0.42f, 0.0f, 0.17f, 0.045f);
  const float pommel = circleDistance(x, y, -0.62f, 0.0f, 0.08f);
  return std::min(std::min(blade, guard), std::min(grip, pommel));
}
float shieldEmblem(float x, float y) {  // a heater shield, point down
  const float top = boxDistance(x, y, 0.0f, 0.06f, 0.2f, 0.16f, 0.04f);
  const float point = (std::abs(x) * 1.3f - 0.24f - y) / 1.64f;
  return std::max(top, point);
}
float spearEmblem(float x, float y) {
  const float shaft = boxDistance(x, y, -0.12f, 0.0f, 0.68f, 0.035f);
  const float head = polygonDistance<4>(x, y, {{{0.5f, 0.0f}, {0.62f, 0.12f}, {0.86f, 0.0f}, {0.62f, -0.12f}}});
  const float butt = boxDistance(x, y, -0.8f, 0.0f, 0.05f, 0.06f, 0.02f);
  return std::min(std::min(shaft, head), butt);
}
float bowEmblem(float x, float y) {
  // The bow bends away from the archer (towards -x); the string is drawn back to +x.
  constexpr float kCentre = 0.25f, kRadius = 0.45f, kTip = 0.3f;
  const float tipX = kCentre - std::sqrt(kRadius * kRadius - kTip * kTip);
  const float limbs = std::max(std::max(std::abs(std::hypot(x - kCentre, y) - kRadius) - 0.05f, x - tipX),
                               std::abs(y) - kTip);
  const float string = std::min(segmentDistance(x, y, tipX, kTip, 0.38f, 0.0f, 0.016f),
                                segmentDistance(x, y, tipX, -kTip, 0.38f, 0.0f, 0.016f));
  const float shaft = boxDistance(x, y, 0.0f, 0.0f, 0.44f, 0.025f);
  const float head = polygonDistance<3>(x, y, {{{-0.58f, 0.0f}, {-0.42f, 0.09f}, {-0.42f, -0.09f}}});
  const float fletches = std::min(
      polygonDistance<4>(x, y, {{{0.3f, 0.0f}, {0.44f, 0.1f}, {0.54f, 0.1f}, {0.42f, 0.0f}}}),
      polygonDistance<4>(x, y, {{{0.3f, 0.0f}, {0.44f, -0.1f}, {0.54f, -0.1f}, {0.42f, 0.0f}}}));
  return std::min(std::min(limbs, string), std::min(std::min(shaft, head), fletches));
}
float axeEmblem(float x, float y) {
  // The haft lies along x; the head at its right end spreads upwards to a curved edge.
  constexpr float kHaft = -0.13f;
  const float haft = boxDistance(x, y, -0.1f, kHaft, 0.62f, 0.045f, 0.03f);
  const float flare = polygonDistance<4>(x, y, {{{0.34f, kHaft}, {0.56f, kHaft}, {0.74f, 0.4f}, {0.16f, 0.4f}}});
  const float edge = circleDistance(x, y, 0.45f, -0.32f, 0.6f);
  const float head = std::max(flare, edge);
  const float butt = boxDistance(x, y, 0.45f, kHaft - 0.02f, 0.12f, 0.09f, 0.03f);
  return std::min(haft, std::min(head, butt));
}

struct Look {
  const char* kind;
  Rgba ground;
  float (*emblem)(float, float);
};
constexpr Look kLooks[] = {{"knight", {0.2f, 0.38f, 0.72f, 1.0f}, swordEmblem},
                           {"spearman", {0.18f, 0.52f, 0.3f, 1.0f}, spearEmblem},
                           {"archer", {0.72f, 0.5f, 0.12f, 1.0f}, bowEmblem},
                           {"axeman", {0.66f, 0.22f, 0.18f, 1.0f}, axeEmblem}};

}  // namespace

bool isUnitButtonKind(std::string_view kind) {
  return std::any_of(std::begin(kLooks), std::end(kLooks), [&](const Look& l) { return kind == l.kind; });
}

std::vector<uint8_t> unitButton(const std::string& kind, int size) {
  Look look = {"", {0.45f, 0.45f, 0.5f, 1.0f}, nullptr};
  for (const Look& l : kLooks)
    if (kind == l.kind) look = l;
  Canvas c(size, size);
  const Rgba g = look.ground;
  const Rgba dark = {g.r * 0.35f, g.g * 0.35f, g.b * 0.35f, 1.0f};
  auto inner = [](float x, float y) { return boxDistance(x, y, 0.0f, 0.0f, 0.95f, 0.95f, 0.08f); };
  c.paint([](float x, float y) { return boxDistance(x, y, 0.0f, 0.0f, 1.0f, 1.0f, 0.12f); }, dark);
  c.paint(inner, g);
  // Lighter towards the top, as if lit from above.
  c.paint([&](float x, float y) { return std::max(inner(x, y), 0.45f - y); },
          {std::min(1.0f, g.r * 1.25f), std::min(1.0f, g.g * 1.25f), std::min(1.0f, g.b * 1.25f), 0.6f});
  // The text's plate, across the whole inner width: the text starts a few pixels from the
  // button's left edge.
  auto plate = [&](float x, float y) { return std::max(inner(x, y), std::abs(y + 0.03f) - 0.49f); };
  c.paint([&](float x, float y) { return std::max(inner(x, y), std::abs(y + 0.03f) - 0.52f); }, dark);
  c.paint(plate, rgb(0.97f, 0.95f, 0.88f));
  // The strip above the plate, from y = 0.49 to the border at 0.95.
  constexpr float kStripMiddle = 0.72f, kScale = 0.68f;
  auto inStrip = [](float (*shape)(float, float), float shift) {
    return [=](float x, float y) { return shape((x - shift) / kScale, (y - kStripMiddle) / kScale) * kScale; };
  };
  auto emblem = [&](auto shape, Rgba colour) {
    c.paint([&](float x, float y) { return shape(x, y) - 0.04f; }, rgb(0.06f, 0.06f, 0.08f));
    c.paint(shape, colour);
  };
  if (look.emblem == swordEmblem) {  // a knight carries a shield too
    emblem(inStrip(shieldEmblem, -0.62f), rgb(0.88f, 0.74f, 0.3f));
    emblem(inStrip(swordEmblem, 0.14f), rgb(1.0f, 0.98f, 0.92f));
  } else if (look.emblem) {
    emblem(inStrip(look.emblem, 0.0f), rgb(1.0f, 0.98f, 0.92f));
  }
  return c.bytes();
}

}  // namespace outposts
