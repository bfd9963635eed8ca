#include "scenes/BattleViewBox.h"

#include <algorithm>
#include <cmath>

#include "battle/baseManager.h"
#include "scenes/BattlePresentation.h"

namespace outposts {

namespace {

int digitsOf(int64_t n) {
  int digits = 1;
  for (n = std::abs(n); n >= 10; n /= 10) ++digits;
  return digits;
}

float counterLine(const MapBase& base) {
  const BaseSize size = baseSizeFor(base.capacity);
  return kCounterTextSize * size.counter * size.base * base.scaleCorrection;
}

float discRadius(const MapBase& base) { return 0.5f * baseSizeFor(base.capacity).base * base.scaleCorrection; }

// Half the square a base needs about its centre: its face or its counter, the larger.
float baseReach(const MapBase& base) {
  const float face = discRadius(base) * kBaseFaceFraction;
  const float line = counterLine(base);
  const int digits = digitsOf(std::max<int64_t>(base.capacity, base.population)) + 1;
  const float counter = 0.5f * std::max(line, static_cast<float>(digits) * kDigitWidth * line);
  return std::max(face, counter);
}

}  // namespace

glm::vec2 battleViewHalf(const MapData& map) {
  glm::vec2 half{0.0f}, discs{0.0f};
  for (const MapBase& base : map.bases) {
    half = glm::max(half, glm::abs(base.position) + baseReach(base));
    discs = glm::max(discs, glm::abs(base.position) + discRadius(base));
  }
  for (const MapPath& path : map.paths)
    for (const glm::vec2& waypoint : path.waypoints) half = glm::max(half, glm::abs(waypoint) + kRouteHalfWidth);
  // Whole discs too: a base is tapped anywhere on its disc, so no part of one may lie past
  // an edge of the screen.
  return glm::max(half, discs) + kBattleViewMargin;
}

GroundFitRequest battleViewRequest(const MapData& map) {
  GroundFitRequest request;
  request.contentHalf = battleViewHalf(map);
  request.topBand = map.commanders.playerBot ? kHudBandWithDemo
                    : map.commanders.endless  ? kHudBandWithWaves
                                              : kHudBand;
  request.bandTarget = kHudButtonSize;
  // A counter's half line, and a little room: the counter turns with the view, so this is its
  // reach towards the screen's top either way.
  // The demo's lines under the clock are wider than the clock: there the whole disc of
  // every base stays below the band, not only its counter.
  const bool demo = map.commanders.playerBot.has_value();
  for (const MapBase& base : map.bases)
    request.belowBand.emplace_back(base.position.x, base.position.y,
                                   demo ? discRadius(base) : 0.5f * counterLine(base) + 0.05f);
  // Every base's disc (its tap target) clear of the HUD's buttons in the top-right corner
  // and of the clock in the middle of the top edge.
  request.corner = {kHudCornerWidth, kHudCornerHeight};
  request.middleHalf = map.commanders.endless ? kHudMiddleHalfWithWaves : kHudMiddleHalf;
  for (const MapBase& base : map.bases)
    request.clearOfCorner.emplace_back(base.position.x, base.position.y, discRadius(base) + 0.05f);
  return request;
}

}  // namespace outposts
