#include "scenes/SceneList.h"

#include <string>

#include "platform/Camera.h"
#include "platform/Game.h"
#include "scenes/DemoScenes.h"
#include "scenes/MapLoader.h"

namespace outposts {

void registerScenes(SceneCatalogue& catalogue) {
  registerDemoScenes(catalogue);  // "splash" and "menu" come first
  registerMapScenes(catalogue, std::string(OUTPOSTS_ASSET_DIR) + "/maps");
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

}  // namespace outposts
