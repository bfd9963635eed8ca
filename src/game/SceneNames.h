// SceneNames: the names of the scenes that the game's own code loads or builds, shared by
// every game folder (the menus lead to them, the battles leave to them, the scene list
// builds them).
//
// Plain constants; nothing owns them. The battles read from map and level files ("scene1"
// … "scene18", the "Two" skirmishes) are named by their files, not here.
#pragma once

namespace outposts::scene {

inline constexpr const char* kSplash = "splash";
inline constexpr const char* kMenu = "menu";
inline constexpr const char* kQuit = "quit";
inline constexpr const char* kLevelSelect = "levelselect";
inline constexpr const char* kLevelSelect2 = "levelselect2";
inline constexpr const char* kEndless = "endless-01";
inline constexpr const char* kConquestMenu = "menu-c#";
inline constexpr const char* kConquestLevels = "levelSelection-c#";
inline constexpr const char* kMultiplayerDemo = "Multiplayer demo";
inline constexpr const char* kPlayWithFriends = "friends";

}  // namespace outposts::scene
