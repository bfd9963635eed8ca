// RouteLooks: how each route of a conquest map is drawn on the ground, so that the map
// reads which way the columns may march.
//
// A route is the line from its sending base through its waypoints (the last one at the
// target). A one-way route shows chevrons pointing the way its columns march. Two opposite
// routes that run along the same line (one's points, reversed, within kSameRoadDistance of
// the other's) are one two-way road: the first of them in the map's order is drawn as a
// road, with no direction, and the other not at all. Opposite routes on different lines
// stay two one-way routes. Only the drawing reads this; the routes and their waypoints stay
// as the map gives them.
#pragma once

#include <vector>

#include "scenes/MapFile.h"

namespace outposts {

enum class RouteLook {
  oneWay,  // chevrons in the direction of march
  road,    // a two-way road, drawn for both routes
  hidden,  // the second route of a road: drawn by the first
};

// Map units: how far apart the points of two opposite routes may lie and still be one road.
inline constexpr float kSameRoadDistance = 0.3f;

// One look for each of `map.paths`, in their order.
std::vector<RouteLook> routeLooks(const MapData& map);

}  // namespace outposts
