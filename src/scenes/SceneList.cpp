#include "scenes/SceneList.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/FrontEndConfig.h"
#include "game/SceneNames.h"
#include "platform/Camera.h"
#include "platform/DataFolder.h"
#include "platform/Game.h"
#include "platform/ScreenAnchor.h"
#include "scenes/FrontEndScenes.h"
#include "scenes/LevelLoader.h"
#include "scenes/MapLoader.h"
#include "scenes/MapShelf.h"
#include "scenes/UnitViewerScene.h"

namespace outposts {

namespace {

// Moves the scene `name` of `maps` (if there is one) to the end of `catalogue`.
void take(SceneCatalogue& catalogue, const SceneCatalogue& maps, const std::string& name) {
  const SceneDefinition* definition = maps.find(name);
  if (!definition || catalogue.indexOf(name) >= 0) return;
  catalogue.add(definition->name, definition->build, definition->check);
}

void shelve(MapShelf& shelf, std::vector<SceneFileEntry> files, bool level) {
  for (SceneFileEntry& file : files) shelf.entries.push_back({std::move(file), level, false});
}

// The shipped scenes, in the build order of the game: the castle levels and the map scenes
// are gathered first and then placed where the menus expect them.
void registerShippedScenes(SceneCatalogue& catalogue, MapShelf& shelf, const DataFolder& data) {
  SceneCatalogue levels;
  // The game's own files are many and read at every start: each is checked when it loads.
  shelve(shelf, registerLevelScenes(levels, data.levels().string(), FileCheck::WhenLoaded), true);
  SceneCatalogue maps;
  shelve(shelf, registerMapScenes(maps, data.maps().string(), FileCheck::WhenLoaded), false);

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
  catalogue.add(scene::kPlayWithFriends, buildPlayWithFriendsScene);  // after the menus' old order
  catalogue.add(kUnitViewerScene, buildUnitViewerScene);
  // The faulty files stay out but are not forgotten: the game's log names each one.
  for (const SceneCatalogue* files : {&levels, &maps})
    for (const RefusedScene& refused : files->refused()) catalogue.refuse(refused.name, refused.why);
}

// Why a player's good file may not have its scene: "" when the name is free.
std::string takenFault(const SceneCatalogue& catalogue, const MapShelf& shelf, const SceneFileEntry& file,
                       const std::string& what) {
  if (catalogue.indexOf(file.scene) < 0) return "";
  const std::string start = file.shown + ": " + what + ": scene \"" + file.scene + "\" is ";
  for (const ShelfEntry& other : shelf.entries)
    if (other.playersOwn && !other.broken() && other.file.scene == file.scene)
      return start + "also the scene of " + other.file.shown + "; give each a name of its own";
  return start + "already one of the game's scenes; give your " + what + " a name of its own";
}

// Adds one of the player's files to the catalogue, or refuses it, and shelves it.
ShelfEntry addPlayersFile(Game& game, SceneFileEntry file, bool level) {
  MapShelf& shelf = game.shared<MapShelf>();
  const SceneFileFormat format = level ? levelFileFormat() : mapFileFormat();
  if (file.fault.empty()) file.fault = takenFault(game.scenes(), shelf, file, format.what);
  addSceneFile(game.scenes(), file, format);
  shelf.entries.push_back({std::move(file), level, true});
  return shelf.entries.back();
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error);
}

// The player's folders of maps and of levels, each file once (the map file of --map is
// already in).
void registerPlayersScenes(Game& game, const DataFolder& data) {
  for (const bool level : {false, true}) {
    const std::filesystem::path& dir = level ? data.playerLevels : data.playerMaps;
    const SceneFileFormat format = level ? levelFileFormat() : mapFileFormat();
    for (SceneFileEntry& file : readSceneFolder(dir.string(), format, true))
      if (!sameFile(file.path, data.mapFile)) addPlayersFile(game, std::move(file), level);
  }
}

// The map file of --map: one of the game's own files (a shipped map being edited) is played
// as it is; any other file is the player's.
MapFileScene addMapFile(Game& game, const DataFolder& data) {
  if (data.mapFile.empty()) return {};
  for (const ShelfEntry& entry : game.shared<MapShelf>().entries)
    if (sameFile(entry.file.path, data.mapFile)) return {entry.file.refusedName(), entry.file.fault};
  const bool level = isLevelPath(data.mapFile.string());
  const SceneFileFormat format = level ? levelFileFormat() : mapFileFormat();
  const ShelfEntry entry =
      addPlayersFile(game, readSceneFile(data.mapFile.string(), data.mapFile.string(), format), level);
  return {entry.file.refusedName(), entry.file.fault};
}

}  // namespace

MapFileScene registerScenes(Game& game, const DataFolder& data) {
  FrontEndConfig& frontEnd = game.shared<FrontEndConfig>();
  frontEnd.linksFile = data.links().string();
  frontEnd.docsDir = data.docs().string();
  MapShelf& shelf = game.shared<MapShelf>();
  shelf = MapShelf{};
  shelf.playerMaps = data.playerMaps;
  registerShippedScenes(game.scenes(), shelf, data);
  const MapFileScene played = addMapFile(game, data);
  registerPlayersScenes(game, data);
  return played;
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
  holder.setPerScreen(true);  // placed by the screen, not by the battle
  ScreenAnchor& a = holder.add<ScreenAnchor>();
  a.anchor = anchor;
  a.smallestTarget = smallestTarget;
  return holder;
}

}  // namespace outposts
