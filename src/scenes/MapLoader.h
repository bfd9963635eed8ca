// MapLoader: builds a conquest battle scene from a map (MapFile.h) on a Game — the camera,
// the ground that clears selections, the bases with their counters, bubbles and column
// templates, the routes with their waypoint markers, then the registry, the referee, the
// enemy and outlander commanders (with the endless counter on an endless map), the bot on a
// map that plays itself, and the command input, in that order (all after the bases take
// them at their creation; the bot precedes the command input so that its taps are read in
// the frame it makes them); in a network match (MatchSeats, set before the map loads) the
// seat bot of an empty player's seat and the screen's view of its own seat; and last the
// cloud maker (FXCreator). Columns carry their
// engine or battle-cry sound (troopAudioManager); capture and retreat effects play a sound.
//
// Heights: bases stand at y = 0; ground waypoint markers at y = 0.21, the height at which
// ground columns march. A column arrives within kColumnWaypointRadius in 3D, which covers
// the 0.25 between an aerial column's flying height and the base (see assets/maps/README.md).
#pragma once

#include <string>
#include <vector>

#include "scenes/MapFile.h"
#include "scenes/SceneFiles.h"

namespace outposts {

class Game;
class Object;
class SceneCatalogue;
struct Prefab;

inline constexpr float kGroundWaypointHeight = 0.21f;
inline constexpr float kColumnWaypointRadius = 0.3f;
// Where the selection ring waits while nothing is selected: outside the map.
inline constexpr float kRingParkX = -12.0f, kRingParkY = 0.19f, kRingParkZ = 10.0f;

// Builds the battle scene of a map that has no faults (a map with faults builds nothing
// and writes its first fault to the log).
void buildMapScene(Game& game, const MapReadResult& map);

// The column template that every base carries (the launch gives a copy its side and kind).
// Its body shows its side's sheet in the palette `visionSuffix` names ("" the normal one,
// else "/" and a colour vision's word, game/ColourVision.h).
Prefab makeColumnTemplate(const std::string& visionSuffix = "");
// The floating text of a good retreat that a column of that template leaves (its retreatFX).
Prefab makeRetreatTextTemplate();
// The floating text at a base the player's selected base has no route to (the command
// input's noRouteText), with a low two-note sound.
Prefab makeNoRouteTextTemplate();
// The ring over the base a backup troop heads for, and the siren veil of a starting wave.
Prefab makeWaveCircleTemplate();
Prefab makeSirenPlaneTemplate();

// Adds the scene of every map file under `mapDir` (*.json) whose "scene" names a scene not
// yet in the catalogue, in the natural order of the scene names, and refuses each faulty
// one with its first fault (SceneFiles.h), checking the files as `check` says. Each scene's
// check reads and validates its file again when the scene is about to load.
// Returns the files it added or refused, in catalogue order.
std::vector<SceneFileEntry> registerMapScenes(SceneCatalogue& catalogue, const std::string& mapDir,
                                               FileCheck check = FileCheck::Now);
// How a map file is read, checked and built (for the player's files and --map).
SceneFileFormat mapFileFormat();

}  // namespace outposts
