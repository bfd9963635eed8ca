// The engine's own costs: a frame over many objects, a find by tag, a ray cast.
#include <benchmark/benchmark.h>

#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Physics.h"
#include "scenes/SceneList.h"

namespace outposts {
namespace {

// A component with the least a real one does each frame: read a field, write a field.
class ticker : public Component {
 public:
  void update() override { counter += 1; }
  int counter = 0;
};

// One frame of N objects with one trivial component each: the engine's cost per object.
void BM_FrameOfObjects(benchmark::State& state) {
  Game game;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) game.createObject("o" + std::to_string(i)).add<ticker>();
  game.tick(1.0 / 60.0);
  for (auto _ : state) game.tick(1.0 / 60.0);
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfObjects)->Arg(10000);

// Every active object with one tag, among N objects of which a tenth carry it.
void BM_FindAllByTag(benchmark::State& state) {
  Game game;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) game.createObject("o").setTag(i % 10 == 0 ? "Base" : "Troop");
  std::vector<Object*> found;
  for (auto _ : state) {
    game.findAllWithTag("Base", found);
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_FindAllByTag)->Arg(10000);

// A tap's ray cast from the top-down camera among N box and sphere colliders.
void BM_RaycastAmongColliders(benchmark::State& state) {
  Game game;
  addTopDownCamera(game);
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Object& o = game.createObject("c");
    o.setPosition({static_cast<float>(i % 40) * 0.4f - 8.0f, 0.0f, static_cast<float>(i / 40) * 0.4f - 5.0f});
    if (i % 2) {
      o.add<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
    } else {
      o.add<SphereCollider>().radius = 0.15f;
    }
  }
  game.tick(1.0 / 60.0);
  glm::vec2 point(640.0f, 360.0f);
  for (auto _ : state) benchmark::DoNotOptimize(game.physics().raycastFromScreen(point));
}
BENCHMARK(BM_RaycastAmongColliders)->Arg(1000);

}  // namespace
}  // namespace outposts
