// Every model a scene names exists: each scene of the catalogue is built, and every
// "model/..." mesh of its renderers — in the scene itself and in the templates it copies —
// must be one the art layer builds (art/Models.h). The drawer shows a mesh name it does
// not know as a flat quad, which no other test sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneWalk.h"
#include "art/Models.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {
namespace {

struct Named {
  std::string name;
  std::string where;
};

// The model names of a built scene's renderers, each with where it was named.
std::vector<Named> modelsOf(Game& game) {
  std::vector<Named> named;
  SceneWalk walk(game, [&named](const Component& c, const std::string& at) {
    if (auto* r = dynamic_cast<const Renderer*>(&c); r && r->mesh.rfind("model/", 0) == 0)
      named.push_back({r->mesh, at + " Renderer.mesh"});
  });
  walk.scene();
  return named;
}

TEST(SceneArt, EveryModelThatAnySceneNamesIsBuiltByTheArtLayer) {
  size_t walked = 0;
  forEachBuiltScene([&walked](Game& game, const std::string& scene) {
    const std::vector<Named> named = modelsOf(game);
    for (const Named& n : named)
      EXPECT_TRUE(modelExists(n.name)) << "scene \"" << scene << "\": " << n.where << " names \"" << n.name
                                       << "\", which no model is";
    walked += named.size();
  });
  EXPECT_GT(walked, 0u) << "no scene draws a model: the walk misses them";
}

}  // namespace
}  // namespace outposts
