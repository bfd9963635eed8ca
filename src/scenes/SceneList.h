// The scene list: every scene of the game in its build order (build position 0 first).
#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace outposts {

class SceneCatalogue;
class Game;
class Object;

// Fills the catalogue with the game's scenes.
void registerScenes(SceneCatalogue& catalogue);

// The top-down main camera of menus and conquest battles: orthographic, half-height 5,
// at y = 10 looking straight down, screen right along +x and screen up along +z.
Object& addTopDownCamera(Game& game);

// A root object named `name` that holds to a point of the main camera's view (ScreenAnchor:
// (1, 1) the top-right corner, (0, 0) the centre) and scales with the screen, keeping
// `smallestTarget` design units of touch target at least 9 mm. Lay out what hangs under it
// as on the 16:9 screen; make it before the objects whose taps must meet those children.
Object& addScreenAnchor(Game& game, const std::string& name, glm::vec2 anchor, float smallestTarget);

}  // namespace outposts
