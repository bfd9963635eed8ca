// The scene list: every scene of the game in its build order (build position 0 first).
#pragma once

namespace outposts {

class SceneCatalogue;
class Game;
class Object;

// Fills the catalogue with the game's scenes.
void registerScenes(SceneCatalogue& catalogue);

// The top-down main camera of menus and conquest battles: orthographic, half-height 5,
// at y = 10 looking straight down, screen right along +x and screen up along +z.
Object& addTopDownCamera(Game& game);

}  // namespace outposts
