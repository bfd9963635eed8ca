// Navigation costs at castle-battle size: baking the mesh of a 60 × 40 m battlefield with
// twenty obstacles (a walled castle with towers and a gate, and rocks on the field), and
// one crowd update of 200 units walking on it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Game.h"
#include "platform/Navigation.h"

namespace outposts {
namespace {

constexpr glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

Box block(float x, float z, float width, float depth, float height) {
  return Box{{x, height * 0.5f, z}, kNoTurn, {width * 0.5f, height * 0.5f, depth * 0.5f}};
}

// The field spans x from -30 to 30 and z from -20 to 20, its top at y = 0. The castle
// stands at x 14..26 with its gate facing the attackers in the west.
NavMeshSource castleField() {
  NavMeshSource source;
  source.walkable = {Box{{0.0f, -0.5f, 0.0f}, kNoTurn, {30.0f, 0.5f, 20.0f}}};
  auto& o = source.obstacles;
  o.push_back(block(20.0f, -8.0f, 12.0f, 1.0f, 4.0f));  // south wall
  o.push_back(block(20.0f, 8.0f, 12.0f, 1.0f, 4.0f));   // north wall
  o.push_back(block(26.0f, 0.0f, 1.0f, 16.0f, 4.0f));   // east wall
  o.push_back(block(14.0f, -5.0f, 1.0f, 6.0f, 4.0f));   // west wall, either side of the gate
  o.push_back(block(14.0f, 5.0f, 1.0f, 6.0f, 4.0f));
  o.push_back(block(14.0f, 0.0f, 1.0f, 4.0f, 3.0f));    // the gate
  for (float x : {14.0f, 26.0f})                        // corner towers
    for (float z : {-8.0f, 8.0f}) o.push_back(block(x, z, 3.0f, 3.0f, 8.0f));
  o.push_back(block(20.0f, 0.0f, 3.0f, 3.0f, 10.0f));   // the keep
  // Rocks and palisades on the field.
  const float rocks[][2] = {{-20, -12}, {-15, 6},  {-8, -3}, {-4, 12}, {0, -14},
                            {4, 4},     {8, -8},   {-24, 14}, {-12, -16}};
  for (const auto& r : rocks) o.push_back(block(r[0], r[1], 2.0f, 1.5f, 1.5f));
  return source;
}

void BM_BakeCastleField(benchmark::State& state) {
  Game game;
  const NavMeshSource source = castleField();
  for (auto _ : state) benchmark::DoNotOptimize(game.navigation().build(source));
  state.counters["polygons"] = game.navigation().polygonCount();
}
BENCHMARK(BM_BakeCastleField)->Unit(benchmark::kMillisecond);

// 200 units in a block on the west side march on the castle; a unit that arrives is sent
// back west, so the crowd keeps walking however many updates the benchmark takes.
void BM_CrowdUpdate(benchmark::State& state) {
  Game game;
  game.navigation().build(castleField());
  const auto n = static_cast<int>(state.range(0));
  std::vector<NavAgent*> agents;
  for (int i = 0; i < n; ++i) {
    Object& o = game.createObject("unit" + std::to_string(i));
    o.setPosition({-28.0f + static_cast<float>(i % 10) * 1.5f, 0.0f, -15.0f + static_cast<float>(i / 10) * 1.5f});
    NavAgent& a = o.add<NavAgent>();
    a.stoppingDistance = 1.0f;
    a.setDestination({10.0f, 0.0f, -15.0f + static_cast<float>(i % 20) * 1.5f});
    agents.push_back(&a);
  }
  for (int i = 0; i < 30; ++i) game.navigation().step(1.0f / 60.0f);  // paths found, under way
  int sentBack = 0;
  for (auto _ : state) {
    game.navigation().step(1.0f / 60.0f);
    for (NavAgent* a : agents)
      if (!a->hasPath()) {
        const glm::vec3 p = a->object().position();
        a->setDestination({p.x > 0.0f ? -25.0f : 10.0f, 0.0f, p.z});
        ++sentBack;
      }
  }
  state.counters["agents"] = n;
  state.counters["sent_back"] = sentBack;
}
BENCHMARK(BM_CrowdUpdate)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace outposts
