/*
 * Builds the small worlds the battle tests run in: complete bases without scene files, paths, a
 * scene graph, and helpers that move the game's clock. Looks carry a name made from side and
 * entry, so a test can tell which one a base has picked.
 */
#include "BattleFixture.h"

#include <utility>

#include "battle/pathManager.h"
#include "battle/sceneGraph.h"
#include "platform/Render.h"

namespace outposts::fixture {
namespace {

BaseLooks looksOf(baseSide side) {
  BaseLooks looks;
  for (int i = 0; i < 6; ++i) looks[static_cast<size_t>(i)].name = lookName(side, i);
  return looks;
}

Object& child(Object& parent, const char* name) { return parent.game().createObject(name, &parent); }

}  // namespace

// Used both to fill the looks and to state the expected one, so the two cannot drift apart.
std::string lookName(baseSide side, int entry) { return std::string(sideWord(side)) + "/" + std::to_string(entry); }

Object& addBase(Game& game, baseSide side, baseType kind, int32_t nodeID, int32_t capacity, int32_t population,
                int32_t fortification, std::vector<int32_t> reach, glm::vec3 position) {
  // The callback takes the arguments by reference and moves `reach` out, so this prefab is good
  // for one instantiation within this call.
  Prefab base{"Base", [&](Object& root) {
                root.setTag("Base");
                root.add<Renderer>();
                Object& counter = child(root, "Counter");
                counter.add<TextMesh>();
                Object& bubble = child(root, "Bubble");
                Object& selected = child(root, "SelectedCounter");
                selected.add<TextMesh>();
                auto& b = root.add<baseManager>();
                b.baseAlliance = side;
                b.baseAppliance = kind;
                b.nodeID = nodeID;
                b.nodesInReach = std::move(reach);
                b.baseCapacity = capacity;
                b.baseStartingPopulation = population;
                b.baseFortification = fortification;
                b.populationCounter = &counter;
                b.selectedUnitBubble = &bubble;
                b.selectedUnitCounter = &selected;
                b.troops = makeColumnTemplate();
                // All four sets are filled, as a capture can switch the base to another side's
                // look.
                b.neutralBaseMeterial = looksOf(baseSide::neutral);
                b.capturedBaseMeterial = looksOf(baseSide::captured);
                b.enemyBaseMeterial = looksOf(baseSide::enemy);
                b.outlanderBaseMeterial = looksOf(baseSide::outlander);
              }};
  return game.instantiate(base, position);
}

Object& addPath(Game& game, Object& base, int32_t from, int32_t to, const std::vector<glm::vec3>& waypoints) {
  Object& path = game.createObject("Path_" + std::to_string(from) + "_" + std::to_string(to));
  auto& route = path.add<pathManager>();
  route.fromNodeID = from;
  route.toNodeID = to;
  // Markers are created as children in the order of travel.
  for (size_t i = 0; i < waypoints.size(); ++i) {
    Object& marker = game.createObject("Waypoint_" + std::to_string(i), &path);
    marker.setPosition(waypoints[i]);
  }
  // Registered with the base passed in; `from` is not compared with its node.
  baseOf(base).pathsToNodesInReach.emplace_back(&path);
  return path;
}

Object& addSceneGraph(Game& game) {
  Object& graph = game.createObject("SceneGraph");
  graph.add<sceneGraph>();
  return graph;
}

// The object must carry the component, since the pointer is dereferenced unchecked.
baseManager& baseOf(Object& base) { return *base.get<baseManager>(); }
troopMover& moverOf(Object& column) { return *column.get<troopMover>(); }

void runFrames(Game& game, int frames, double frameTime) {
  for (int i = 0; i < frames; ++i) game.tick(frameTime);
}

void runSeconds(Game& game, double seconds) {
  // The small allowance keeps rounding in the summed frame times from adding an extra frame.
  // Otherwise time is rounded up to whole frames.
  const double end = game.clock().preciseTime() + seconds - 1e-9;
  while (game.clock().preciseTime() < end) game.tick(kFrame);
}

}  // namespace outposts::fixture
