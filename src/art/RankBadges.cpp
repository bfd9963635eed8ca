/*
 * Paints a badge in layers from back to front on one canvas: a shield in the rank's colour, then
 * chevrons or stars on top. Shapes are distance functions of a point, so they are combined with
 * max and grown by subtracting, and the order of the paint calls decides what covers what.
 */
#include "art/RankBadges.h"

#include <algorithm>
#include <cmath>

#include "art/Canvas.h"
#include "art/Shapes.h"

namespace outposts {

// "rank/N": the player's rank. Ranks 0 to 2 carry one to three chevrons, ranks 3 to 5 one to
// three stars over a chevron; each rank has a colour of its own.
std::vector<uint8_t> rankBadge(int rank, int size) {
  static constexpr Rgba kColours[] = {{0.42f, 0.55f, 0.28f, 1.0f}, {0.75f, 0.45f, 0.2f, 1.0f},
                                      {0.7f, 0.75f, 0.82f, 1.0f},  {0.95f, 0.74f, 0.16f, 1.0f},
                                      {0.2f, 0.45f, 0.92f, 1.0f},  {0.66f, 0.22f, 0.8f, 1.0f}};
  // Keeps the index inside the table: rank 9 is drawn as the highest rank, -1 as rank 0. The table
  // needs a colour for each rank up to kHighestRank.
  rank = std::clamp(rank, 0, kHighestRank);
  const Rgba colour = kColours[rank];
  Canvas c(size, size);
  auto shield = [](float inset) {
    return [=](float x, float y) {
      const float top = boxDistance(x, y, 0.0f, 0.12f, 0.76f - inset, 0.8f - inset, 0.16f);
      constexpr float kSlope = 1.15f;
      // Distance below two slanted edges meeting at the bottom, at y = -0.95 for inset 0 and -0.71
      // for 0.16. The root turns a height difference into a distance.
      const float point = (kSlope * std::abs(x) - 0.95f + inset * 1.5f - y) / std::sqrt(1.0f + kSlope * kSlope);
      // The larger distance keeps only what lies in both the box and the point.
      return std::max(top, point);
    };
  };
  const Rgba dark = {colour.r * 0.3f, colour.g * 0.3f, colour.b * 0.3f, 1.0f};
  c.paint(shield(-0.04f), rgb(0.05f, 0.05f, 0.07f));
  c.paint(shield(0.04f), colour);
  c.paint(shield(0.16f), {colour.r * 0.78f, colour.g * 0.78f, colour.b * 0.78f, 1.0f});
  // The second term keeps this half-clear highlight above y = -0.15. The colours are capped
  // because 0.95 * 1.12 would pass 1.
  c.paint([&](float x, float y) { return std::max(shield(0.2f)(x, y), -0.15f - y); },
          {std::min(1.0f, colour.r * 1.12f), std::min(1.0f, colour.g * 1.12f), std::min(1.0f, colour.b * 1.12f), 0.5f});
  const Rgba mark = rgb(1.0f, 0.97f, 0.85f);
  auto withOutline = [&](auto shape) {
    // Subtracting 0.05 grows the shape on all sides; painted first, it shows as a rim around the
    // mark.
    c.paint([&](float x, float y) { return shape(x, y) - 0.05f; }, dark);
    c.paint(shape, mark);
  };
  if (rank < 3) {
    const int chevrons = rank + 1;
    for (int i = 0; i < chevrons; ++i) {
      // Fewer chevrons start lower to stay centred: one has its tip at 0.26, three at 0.5, 0.21
      // and -0.08.
      const float tip = 0.5f - static_cast<float>(i) * 0.29f - static_cast<float>(3 - chevrons) * 0.12f;
      withOutline([=](float x, float y) { return chevronDistance(x, y, 0.0f, tip, 0.44f, 0.075f); });
    }
  } else {
    const int stars = rank - 2;
    for (int i = 0; i < stars; ++i) {
      // Centres the row on x = 0: two stars at -0.21 and 0.21, three at -0.42, 0 and 0.42.
      const float cx = (static_cast<float>(i) - 0.5f * static_cast<float>(stars - 1)) * 0.42f;
      const float cy = stars == 3 && i == 1 ? 0.38f : 0.3f;
      const float r = stars == 1 ? 0.3f : 0.22f;
      withOutline([=](float x, float y) { return starDistance(x, y, cx, cy, r); });
    }
    withOutline([](float x, float y) { return chevronDistance(x, y, 0.0f, -0.1f, 0.42f, 0.07f); });
  }
  return c.bytes();
}

}  // namespace outposts
