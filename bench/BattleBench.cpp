// The conquest battle's cost per frame: a generated map of 200 bases joined to their grid
// neighbours by routes of waypoints, 2000 columns on the march, the registry, the command
// input and the referee, one Game::tick per iteration.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/globalTouchManager.h"
#include "battle/pathManager.h"
#include "battle/sceneGraph.h"
#include "battle/troopMover.h"
#include "platform/Game.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "scenes/SceneList.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kColumnsOfBases = 20;
constexpr int kRowsOfBases = 10;  // 200 bases
constexpr int kMarchingColumns = 2000;
// Slow enough that no column arrives while the benchmark runs: the map stays as built.
constexpr float kMarchSpeed = 0.02f;

Prefab columnTemplate() {
  return Prefab{"Column", [](Object& root) {
                  Game& game = root.game();
                  root.setTag("Troop");
                  Object& body = game.createObject("Body", &root);
                  body.add<Renderer>();
                  Object& indicator = game.createObject("Indicator", &root);
                  indicator.add<TextMesh>();
                  Object& dummy = game.createObject("RotationDummy", &root);
                  auto& mover = root.add<troopMover>();
                  mover.troopBody = &body;
                  mover.troopNumberIndicator = &indicator;
                  mover.rotationDummy = &dummy;
                }};
}

baseSide sideAt(int index) {
  switch (index % 7) {
    case 0: case 1: return baseSide::captured;
    case 2: case 3: return baseSide::enemy;
    case 4: return baseSide::outlander;
    default: return baseSide::neutral;
  }
}

glm::vec3 gridPoint(int column, int row) {
  return {-8.0f + 16.0f * static_cast<float>(column) / (kColumnsOfBases - 1), 0.2f,
          -4.5f + 9.0f * static_cast<float>(row) / (kRowsOfBases - 1)};
}

int nodeAt(int column, int row) { return row * kColumnsOfBases + column + 1; }

void buildBattle(Game& game) {
  addTopDownCamera(game);
  Object& ground = game.createObject("Ground");
  ground.setTag("Deactivator");
  ground.add<BoxCollider>().size = {17.0f, 0.1f, 10.0f};

  std::vector<Object*> bases;
  for (int row = 0; row < kRowsOfBases; ++row) {
    for (int column = 0; column < kColumnsOfBases; ++column) {
      const int index = row * kColumnsOfBases + column;
      Object& o = game.createObject("Base");
      o.setTag("Base");
      o.setPosition(gridPoint(column, row));
      o.add<Renderer>();
      o.add<BoxCollider>();
      auto& base = o.add<baseManager>();
      base.baseAlliance = sideAt(index);
      base.baseAppliance = index % 11 == 0 ? baseType::aerial : baseType::ground;
      base.nodeID = nodeAt(column, row);
      base.baseCapacity = 40;
      base.baseStartingPopulation = 20;
      base.baseProductionSpeed = 0.5f;
      base.troops = columnTemplate();
      const int dx[] = {1, -1, 0, 0};
      const int dy[] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        const int c = column + dx[k], r = row + dy[k];
        if (c < 0 || r < 0 || c >= kColumnsOfBases || r >= kRowsOfBases) continue;
        base.nodesInReach.push_back(nodeAt(c, r));
        Object& path = game.createObject("Path");
        auto& route = path.add<pathManager>();
        route.fromNodeID = base.nodeID;
        route.toNodeID = nodeAt(c, r);
        const glm::vec3 from = gridPoint(column, row), to = gridPoint(c, r);
        for (int w = 1; w <= 3; ++w) {
          Object& marker = game.createObject("Waypoint", &path);
          marker.setPosition(from + (to - from) * (static_cast<float>(w) / 3.0f));
        }
        base.pathsToNodesInReach.emplace_back(&path);
      }
      bases.push_back(&o);
    }
  }
  game.createObject("Scene graph").add<sceneGraph>();
  Object& ring = game.createObject("Selection ring");
  game.createObject("Referee").add<gameManager>();
  Object& input = game.createObject("Input");
  input.setTag("GlobalTouchManager");
  input.add<globalTouchManager>().selectionCircle = &ring;
}

void launchColumns(Game& game) {
  std::vector<Object*> bases = game.findAllWithTag("Base");
  for (int i = 0; i < kMarchingColumns; ++i) {
    Object& sender = *bases[static_cast<size_t>(i) % bases.size()];
    baseManager& from = *sender.get<baseManager>();
    Object* target = sceneGraph::findObjectFromNodeID(game, from.nodesInReach[static_cast<size_t>(i / 200) % from.nodesInReach.size()]);
    const troopSide side = from.baseAlliance == baseSide::neutral ? troopSide::player : troopSideOf(from.baseAlliance);
    from.baseCurrentPopulation += 1;  // the column's unit does not empty the base
    if (troopMover* column = launchColumn(game, from.troops, sender, *target, side, 1)) column->speed = kMarchSpeed;
  }
}

void BM_BattleFrame(benchmark::State& state) {
  Game game;
  game.scenes().add("bench battle", buildBattle);
  game.loadScene("bench battle");
  game.tick(kFrame);
  launchColumns(game);
  for (int i = 0; i < 60; ++i) game.tick(kFrame);  // the columns start marching
  std::vector<Object*> columns;
  game.findAllWithTag("Troop", columns);
  if (columns.size() != static_cast<size_t>(kMarchingColumns)) {
    state.SkipWithError("the columns did not all set off");
    return;
  }
  for (auto _ : state) game.tick(kFrame);
  game.findAllWithTag("Troop", columns);
  state.counters["bases"] = static_cast<double>(game.findAllWithTag("Base").size());
  state.counters["columns"] = static_cast<double>(columns.size());
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace outposts
