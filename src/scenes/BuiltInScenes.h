// BuiltInScenes: the scenes the game builds from code alone — the splash, the menus, the
// level lists and the unit viewer — as against the battles read from map and level files.
// registerScenes() adds exactly these (a test holds the two together); a map or level
// whose "scene" takes one of these names is a fault, since its battle could never load.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/SceneNames.h"
#include "scenes/UnitViewerScene.h"

namespace outposts {

inline constexpr std::array<std::string_view, 9> kBuiltInScenes = {
    scene::kSplash,       scene::kMenu,         scene::kQuit,           scene::kLevelSelect,
    scene::kLevelSelect2, scene::kConquestMenu, scene::kConquestLevels, scene::kPlayWithFriends,
    kUnitViewerScene,
};

inline bool isBuiltInScene(std::string_view name) {
  for (std::string_view builtIn : kBuiltInScenes)
    if (builtIn == name) return true;
  return false;
}

// The fault of a map or level whose "scene" is `name`, a built-in scene: what to do instead.
inline std::string builtInSceneFault(std::string_view name) {
  std::string names;
  for (std::string_view builtIn : kBuiltInScenes) names += (names.empty() ? "" : ", ") + std::string(builtIn);
  return "scene \"" + std::string(name) + "\" is one of the game's own scenes (" + names +
         "); give the battle a name of its own";
}

}  // namespace outposts
