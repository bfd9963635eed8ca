// Small builders for conquest battle tests: bases, routes, the column template and the
// frame loop, all made in code on a fresh Game.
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

namespace outposts::fixture {

constexpr double kFrame = 1.0 / 60.0;

// The look of entry `entry` of a side's six looks is named "<Side>/<entry>" (for example
// "Enemy/3"), so a test reads which look a base wears from its material's name.
std::string lookName(baseSide side, int entry);

// The column template: a root tagged "Troop" with children Body (Renderer), Indicator
// (TextMesh), RotationDummy, Smoke, TrailL and TrailR, a troopMover wired to them, the
// body materials "GroundTroop" and "AerialTroop", a capture effect that removes itself
// after 2 s, and the retreat text template (retreatTextTemplate()).
Prefab columnTemplate();
// The floating text template: a TextMesh, a Renderer and a globalTextMeshManager.
Prefab retreatTextTemplate();

// A base object tagged "Base" at `position`, with a Renderer, the children Counter
// (TextMesh), Bubble and SelectedCounter (TextMesh), the looks of lookName() and the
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
