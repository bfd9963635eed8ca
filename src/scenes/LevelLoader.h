// LevelLoader: builds a castle battle scene from a level (LevelFile.h) on a Game — the
// perspective main camera over the battlefield with its controller, the light, the
// "Battle ground" and the navigation mesh baked around the castle parts, both castles, the
// enemy spawn points, the move-order marker, the bomb's range marker with the blast circle
// it shows on the ground while the bomb is aimed, the interface (start panel with the level's
// mission text, end panels, strength bars, unit count, the roster's buttons, gold, bomb,
// minimap frame, settings menu, camera turn buttons), the touch controls on touch levels,
// the enemy spawner, and last the "Manager" object with CharacterManager and Manager (whose
// bomb blast is the burst picture "fx/burst" with the sound "sfx/boom", for a second).
#pragma once

#include <string>
#include <vector>

#include "scenes/LevelFile.h"
#include "scenes/SceneFiles.h"

namespace outposts {

class Game;
class SceneCatalogue;
struct Prefab;

// Builds the battle scene of a level without faults (a level with faults builds nothing
// and writes its first fault to the log).
void buildLevelScene(Game& game, const LevelReadResult& level);

// The template of one unit: tagged "Knight" for the player's side, else "Enemy".
Prefab makeUnitTemplate(const LevelUnit& unit, bool player);

// Adds the scene of every level file under `levelDir` (*.json) whose "scene" names a scene not
// yet in the catalogue, in the natural order of the scene names, and refuses each faulty
// one with its first fault (SceneFiles.h), checking the files as `check` says. Each scene's
// check reads and validates its file again when the scene is about to load.
// Returns the files it added or refused, in catalogue order.
std::vector<SceneFileEntry> registerLevelScenes(SceneCatalogue& catalogue, const std::string& levelDir,
                                               FileCheck check = FileCheck::Now);
// How a level file is read, checked and built (for the player's files and --map).
SceneFileFormat levelFileFormat();

}  // namespace outposts
