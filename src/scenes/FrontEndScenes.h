// The front-end scenes: the splash screen, the main menu, the quit menu, the level
// selection with its lock covers, and the conquest selections. All are seen from above
// (addTopDownCamera): buttons are flat quads with box colliders named as their menus expect,
// each with a flat text that says what it does, and a loading plane under everything.
#pragma once

#include <glm/vec3.hpp>

namespace outposts {

class Game;
class Object;

void buildSplashScene(Game& game);        // "splash"
void buildMainMenuScene(Game& game);      // "menu"
void buildQuitMenuScene(Game& game);      // "quit"
void buildLevelSelectScene(Game& game);   // "levelselect"
// "levelselect2": "endless-01", the "Two" skirmishes and the player's own maps and levels, by
// title, on pages of twelve; a broken file of the player's shows greyed with its first fault.
void buildMoreMapsScene(Game& game);
void buildConquestMenuScene(Game& game);  // "menu-c#"
void buildConquestLevelsScene(Game& game);  // "levelSelection-c#": the conquest levels of campaign one

// The loading plane (nowLoading) that a loader's fade request brings over everything; any
// scene whose loaders fade (the battle's results panel) adds one.
Object& addLoadingPlane(Game& game);

// A button's scale at rest; pressed, its menu gives it FrontEndMenu::kPressedScale. The
// picture and the collider are sized inside it so that a button of any size shrinks a little
// when pressed.
inline constexpr glm::vec3 kButtonRestScale{7.2f, 0.001f, 2.4f};
// Lock covers stand this high over their level buttons, nearer the camera.
inline constexpr float kLockCoverHeight = 0.5f;

}  // namespace outposts
