/*
 * Chooses each route's look by comparing it with the routes after it: an opposite pair on one line
 * becomes road and hidden, and a route without such a partner keeps oneWay.
 */
#include "scenes/RouteLooks.h"

#include <glm/geometric.hpp>

namespace outposts {

namespace {

// The route's line: its sending base (when the map has it), then its waypoints.
std::vector<glm::vec2> lineOf(const MapData& map, const MapPath& path) {
  // Without a base at path.from, the line starts at the first waypoint.
  std::vector<glm::vec2> line;
  for (const MapBase& b : map.bases)
    if (b.node == path.from) {
      line.push_back(b.position);
      break;
    }
  line.insert(line.end(), path.waypoints.begin(), path.waypoints.end());
  return line;
}

bool sameLineReversed(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
  // Points are compared one to one, so the same road with an extra waypoint on one side does not
  // match.
  if (a.size() != b.size() || a.size() < 2) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (glm::distance(a[i], b[b.size() - 1 - i]) > kSameRoadDistance) return false;
  return true;
}

}  // namespace

std::vector<RouteLook> routeLooks(const MapData& map) {
  std::vector<RouteLook> looks(map.paths.size(), RouteLook::oneWay);
  for (size_t i = 0; i < map.paths.size(); ++i) {
    // A route already paired is passed over, so a third one on the same line stays oneWay.
    if (looks[i] != RouteLook::oneWay) continue;
    const MapPath& path = map.paths[i];
    for (size_t j = i + 1; j < map.paths.size(); ++j) {
      const MapPath& other = map.paths[j];
      if (looks[j] != RouteLook::oneWay || other.from != path.to || other.to != path.from) continue;
      if (!sameLineReversed(lineOf(map, path), lineOf(map, other))) continue;
      looks[i] = RouteLook::road;
      looks[j] = RouteLook::hidden;
      break;
    }
  }
  return looks;
}

}  // namespace outposts
