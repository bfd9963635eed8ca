// Small builders for conquest battle tests: bases, routes and the frame loop, made in code
// on a fresh Game for the tests of one rule. Their columns are the game's own: every base
// carries the column template of the maps (makeColumnTemplate()), so a column's effects,
// sound, speed and arrival radius are those of a real battle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/BattleTypes.h"
#include "battle/baseManager.h"
#include "battle/troopMover.h"
#include "platform/Game.h"
#include "platform/Object.h"
#include "scenes/MapLoader.h"

namespace outposts::fixture {

constexpr double kFrame = 1.0 / 60.0;

// The look of entry `entry` of a side's six looks is named "<Side>/<entry>" (for example
// "Enemy/3"), so a test reads which look a base wears from its material's name.
std::string lookName(baseSide side, int entry);

// A base object tagged "Base" at `position`, with a Renderer, the children Counter
// (TextMesh), Bubble and SelectedCounter (TextMesh), the looks of lookName() and the maps'
// column template. It wakes (takes its name and look) before this returns.
Object& addBase(Game& game, baseSide side, baseType kind, int32_t nodeID, int32_t capacity, int32_t population,
                int32_t fortification = 1, std::vector<int32_t> reach = {}, glm::vec3 position = glm::vec3(0.0f));
// A path object from node `from` to node `to` whose children sit at `waypoints`, added
// to the base's pathsToNodesInReach.
Object& addPath(Game& game, Object& base, int32_t from, int32_t to, const std::vector<glm::vec3>& waypoints);
// The registry object (sceneGraph); make it after the bases.
Object& addSceneGraph(Game& game);

baseManager& baseOf(Object& base);
troopMover& moverOf(Object& column);

void runFrames(Game& game, int frames, double frameTime = kFrame);
// Frames of kFrame until at least `seconds` of game time have passed.
void runSeconds(Game& game, double seconds);

}  // namespace outposts::fixture
