// The scene list: every scene of the game in its build order (build position 0 first),
// built from the data folder at start-up: the splash and the menus, the shipped castle levels
// and conquest maps in the order the menus know, the unit viewer, then the player's own —
// the map file of --map (unless it is one of the shipped files, which plays as it is), the
// player's maps, the player's levels. A player's file with a fault,
// or whose scene takes a name the game already has, is refused (its first fault goes to the
// log) and stays on the shelf as broken (MapShelf.h); it is never loaded.
#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace outposts {

class Game;
class Object;
struct DataFolder;

// What the scene list made of the data's map file (--map): the scene to start in and, when
// the file was refused, its first fault ("" both when there is no map file).
struct MapFileScene {
  std::string scene;
  std::string fault;
};

// Fills the game's catalogue and its shelf of map files from `data`, and points the front
// end at the data's link table and pages (FrontEndConfig).
MapFileScene registerScenes(Game& game, const DataFolder& data);

// The top-down main camera of menus and conquest battles: orthographic, half-height 5,
// at y = 10 looking straight down, screen right along +x and screen up along +z.
Object& addTopDownCamera(Game& game);

// A root object named `name` that holds to a point of the main camera's view (ScreenAnchor:
// (1, 1) the top-right corner, (0, 0) the centre) and scales with the screen, keeping
// `smallestTarget` design units of touch target at least 9 mm. Lay out what hangs under it
// as on the 16:9 screen; make it before the objects whose taps must meet those children.
// It is one screen's (Object::perScreen), and so is all that hangs under it.
Object& addScreenAnchor(Game& game, const std::string& name, glm::vec2 anchor, float smallestTarget);

}  // namespace outposts
