// How the routes of a map are drawn: one-way routes with their direction, two opposite
// routes along one line as a single two-way road.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/MapFile.h"
#include "scenes/RouteLooks.h"

namespace outposts {
namespace {

MapBase baseAt(int32_t node, glm::vec2 at) {
  MapBase b;
  b.node = node;
  b.position = at;
  return b;
}

MapPath route(int32_t from, int32_t to, std::vector<glm::vec2> waypoints) { return {from, to, std::move(waypoints)}; }

TEST(RouteLooks, OppositeRoutesAlongOneLineAreOneRoad) {
  // Bases 1 at (0, 0), 2 at (4, 0), 3 at (0, 4); a route's last waypoint is its target.
  struct Case {
    const char* what;
    std::vector<MapPath> paths;
    std::vector<RouteLook> looks;
  };
  const std::vector<Case> cases = {
      {"a lone route", {route(1, 2, {{2, 1}, {4, 0}})}, {RouteLook::oneWay}},
      {"there and back along one line",
       {route(1, 2, {{2, 1}, {4, 0}}), route(2, 1, {{2, 1}, {0, 0}})},
       {RouteLook::road, RouteLook::hidden}},
      {"back along a line a little off",
       {route(1, 2, {{2, 1}, {4, 0}}), route(2, 1, {{2.2f, 1.1f}, {0.1f, 0}})},
       {RouteLook::road, RouteLook::hidden}},
      {"back along another line",
       {route(1, 2, {{2, 1}, {4, 0}}), route(2, 1, {{2, -1}, {0, 0}})},
       {RouteLook::oneWay, RouteLook::oneWay}},
      {"back by more waypoints", {route(1, 2, {{4, 0}}), route(2, 1, {{2, 0}, {0, 0}})},
       {RouteLook::oneWay, RouteLook::oneWay}},
      {"two routes the same way", {route(1, 2, {{2, 1}, {4, 0}}), route(1, 2, {{2, 1}, {4, 0}})},
       {RouteLook::oneWay, RouteLook::oneWay}},
      {"a road among one-way routes",
       {route(1, 3, {{0, 4}}), route(1, 2, {{4, 0}}), route(3, 2, {{4, 0}}), route(2, 1, {{0, 0}})},
       {RouteLook::oneWay, RouteLook::road, RouteLook::oneWay, RouteLook::hidden}},
      {"a third route back finds the road taken",
       {route(1, 2, {{4, 0}}), route(2, 1, {{0, 0}}), route(2, 1, {{0, 0}})},
       {RouteLook::road, RouteLook::hidden, RouteLook::oneWay}},
      {"routes from a node that is no base compare their waypoints",
       {route(7, 2, {{1, 1}, {4, 0}}), route(2, 7, {{1, 1}, {0, 0}})},
       {RouteLook::oneWay, RouteLook::oneWay}},
  };
  for (const Case& c : cases) {
    MapData map;
    map.bases = {baseAt(1, {0, 0}), baseAt(2, {4, 0}), baseAt(3, {0, 4})};
    map.paths = c.paths;
    EXPECT_EQ(routeLooks(map), c.looks) << c.what;
  }
}

// The shipped map of both kinds of route shows both: every road hides exactly its way back.
TEST(RouteLooks, Scene18HasRoadsAndOneWayRoutes) {
  const MapReadResult read = readMapFile(std::string(OUTPOSTS_ASSET_DIR) + "/maps/scene18.json", "scene18.json");
  ASSERT_TRUE(read.ok());
  const std::vector<RouteLook> looks = routeLooks(read.map);
  int roads = 0, hidden = 0, oneWay = 0;
  for (RouteLook look : looks) {
    roads += look == RouteLook::road;
    hidden += look == RouteLook::hidden;
    oneWay += look == RouteLook::oneWay;
  }
  EXPECT_GT(roads, 0);
  EXPECT_GT(oneWay, 0);
  EXPECT_EQ(roads, hidden);
}

}  // namespace
}  // namespace outposts
