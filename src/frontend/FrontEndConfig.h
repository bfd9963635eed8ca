// Names and places the front end shares: the scenes it leads to, where the link table and
// the game's own pages are, and the leave rule of the battle HUD's back button.
#pragma once

#include <string>

namespace outposts {

class PrefStore;

namespace scene {
inline constexpr const char* kSplash = "splash";
inline constexpr const char* kMenu = "menu";
inline constexpr const char* kQuit = "quit";
inline constexpr const char* kLevelSelect = "levelselect";
inline constexpr const char* kLevelSelect2 = "levelselect2";
inline constexpr const char* kEndless = "endless-01";
inline constexpr const char* kConquestMenu = "menu-c#";
inline constexpr const char* kConquestLevels = "levelSelection-c#";
inline constexpr const char* kMultiplayerDemo = "Multiplayer demo";
}  // namespace scene

// Where the front end reads its data. Lives in Game::shared<FrontEndConfig>(); the scene list
// points it into the data folder when it is filled, and tests may point it elsewhere before a
// menu scene is built. Empty until then: no link table, no pages.
struct FrontEndConfig {
  std::string linksFile;  // the link table, assets/links.json of the data folder
  std::string docsDir;    // the folder of the game's own pages, docs/ of the data folder
};

// The scene the battle HUD's "_back" button leads to: the one named by "previousLevel",
// or the conquest level list when nothing names one.
std::string backSceneOf(PrefStore& prefs);

}  // namespace outposts
