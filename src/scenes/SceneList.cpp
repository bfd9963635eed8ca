#include "scenes/SceneList.h"

#include <string>
#include <vector>

#include "game/SceneNames.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/ScreenAnchor.h"
#include "scenes/FrontEndScenes.h"
#include "scenes/LevelLoader.h"
#include "scenes/MapLoader.h"
#include "scenes/UnitViewerScene.h"

namespace outposts {

namespace {

// Moves the scene `name` of `maps` (if there is one) to the end of `catalogue`.
void take(SceneCatalogue& catalogue, const SceneCatalogue& maps, const std::string& name) {
  const SceneDefinition* definition = maps.find(name);
  if (!definition || catalogue.indexOf(name) >= 0) return;
  catalogue.add(definition->name, definition->build, definition->check);
}

}  // namespace

void registerScenes(SceneCatalogue& catalogue) {
  // The castle levels and the map scenes are gathered first and then placed in the build
  // order of the game.
  SceneCatalogue levels;
  registerLevelScenes(levels, std::string(OUTPOSTS_ASSET_DIR) + "/levels");
  SceneCatalogue maps;
  registerMapScenes(maps, std::string(OUTPOSTS_ASSET_DIR) + "/maps");

  catalogue.add(scene::kSplash, buildSplashScene);
  catalogue.add(scene::kMenu, buildMainMenuScene);
  catalogue.add(scene::kQuit, buildQuitMenuScene);
  catalogue.add(scene::kLevelSelect, buildLevelSelectScene);
  for (int level = 1; level <= 10; ++level) take(catalogue, levels, "scene" + std::to_string(level));
  for (int level = 1; level <= 18; ++level) take(catalogue, maps, "scene" + std::to_string(level));
  catalogue.add(scene::kLevelSelect2, buildMoreMapsScene);
  take(catalogue, maps, scene::kEndless);
  for (const SceneDefinition& definition : maps.all())
    if (definition.name.find("Two") != std::string::npos) take(catalogue, maps, definition.name);
  catalogue.add(scene::kConquestMenu, buildConquestMenuScene);
  catalogue.add(scene::kConquestLevels, buildConquestLevelsScene);
  take(catalogue, maps, scene::kMultiplayerDemo);
  // Any other level or map keeps its place after the scenes the menus know.
  for (const SceneDefinition& definition : levels.all()) take(catalogue, levels, definition.name);
  for (const SceneDefinition& definition : maps.all()) take(catalogue, maps, definition.name);
  catalogue.add(kUnitViewerScene, buildUnitViewerScene);
  // The faulty files stay out but are not forgotten: the game's log names each one.
  for (const SceneCatalogue* files : {&levels, &maps})
    for (const RefusedScene& refused : files->refused()) catalogue.refuse(refused.name, refused.why);
}

Object& addTopDownCamera(Game& game) {
  Object& camera = game.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.setPosition({0.0f, 10.0f, 0.0f});
  camera.setEulerAngles({90.0f, 0.0f, 0.0f});
  Camera& c = camera.add<Camera>();
  c.orthographic = true;
  c.orthographicSize = 5.0f;
  return camera;
}

Object& addScreenAnchor(Game& game, const std::string& name, glm::vec2 anchor, float smallestTarget) {
  Object& holder = game.createObject(name);
  ScreenAnchor& a = holder.add<ScreenAnchor>();
  a.anchor = anchor;
  a.smallestTarget = smallestTarget;
  return holder;
}

}  // namespace outposts
