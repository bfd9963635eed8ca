// Small builders for castle battle tests: a flat battle ground with its navigation mesh,
// unit templates of either side, castle parts and the frame loop, all made in code on a
// fresh Game.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "castle/Castle.h"
#include "castle/Character.h"
#include "platform/Game.h"
#include "platform/Object.h"

namespace outposts::castlefixture {

constexpr double kFrame = 1.0 / 60.0;

enum class Side { Player, Enemy };

// The numbers of one unit template. Defaults give a unit that fights nothing farther
// than 10 m and hits from 1.5 m.
struct UnitStats {
  float lives = 100.0f;
  float damage = 10.0f;
  float minAttackDistance = 10.0f;
  float castleStoppingDistance = 1.0f;
  int addGold = 0;
  float speed = 4.0f;
  float stoppingDistance = 1.5f;
};

// A 60 × 60 m field, its top at y = 0, centred on the origin: an object tagged "Battle
// ground" with a box collider, and the navigation mesh baked over it.
Object& battleGround(Game& game);

// A unit template: a root tagged "Knight" (the player's) or "Enemy", with a NavAgent, an
// Animator holding the looping clips "Running" and "Attacking" (1 s each), a Character
// set up for its side, and the children "Health" (with the slider "Healthbar") and
// "selected object". The death effect is named "Die effect".
Prefab unitTemplate(Side side, UnitStats stats = {});
// A copy of unitTemplate(side, stats) at `at`.
Object& addUnit(Game& game, Side side, glm::vec3 at, UnitStats stats = {});
Character& unitOf(Object& unit);

// A castle part named `name` tagged "Player Castle" or "Enemy Castle" (the side it
// belongs to), with a Castle of those lives and size.
Object& addCastlePart(Game& game, Side side, glm::vec3 at, float lives, float size = 2.0f,
                      std::string name = "Wall");

void runFrames(Game& game, int frames, double frameTime = kFrame);
// Frames of kFrame until at least `seconds` of game time have passed.
void runSeconds(Game& game, double seconds);

}  // namespace outposts::castlefixture
