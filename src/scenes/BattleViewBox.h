// BattleViewBox: what a conquest battle's camera is fitted to (platform/TopDownFit.h): the
// part of the ground it must keep in view — every base's disc, face and counter and every
// route, with a margin — as half extents about the map's centre; every counter, which must
// stay clear of the HUD's band along the top of the screen; and every base's disc, which
// must stay clear of the HUD's buttons in the top-right corner and of the clock (with the
// endless counter) in the middle of the top edge.
//
// A base's face is its disc inside the rim; the whole disc is its tap target, so the whole
// disc with the margin is kept in view. A counter is boxed by its line height and a digit's
// width at most 0.6 of it, for the digits of the larger of the base's capacity and starting
// units and one more for the reinforcements it may take on. On the 16:9 screen the camera
// keeps the design half-height for a map whose box lies inside the design frame and whose
// bases leave the HUD's corner free; it draws back a little for one that does not.
#pragma once

#include <glm/vec2.hpp>

#include "platform/GroundView.h"
#include "scenes/MapFile.h"

namespace outposts {

// The base's disc inside its rim, as a fraction of its radius.
inline constexpr float kBaseFaceFraction = 0.8f;
// Room kept between the box and the screen's edges, world units.
inline constexpr float kBattleViewMargin = 0.2f;
// A counter's line height for a base of scale 1 and a counter scale of 1 (its text size).
inline constexpr float kCounterTextSize = 0.55f;
// A digit's width against its line height, at most, in the game's font.
inline constexpr float kDigitWidth = 0.6f;
// Half the width of a route's dashed line on the ground.
inline constexpr float kRouteHalfWidth = 0.06f;

glm::vec2 battleViewHalf(const MapData& map);
GroundFitRequest battleViewRequest(const MapData& map);

}  // namespace outposts
