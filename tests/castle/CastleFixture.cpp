/*
 * Builds the pieces of a castle battle on a given Game: ground, units and castle parts. They work
 * together through tags: a unit template names the tags of the enemy units and castle parts it
 * attacks, and these must match the tags given to the other side's objects here. Build the ground
 * before units that have to walk, as it brings the navigation mesh.
 */
#include "CastleFixture.h"

#include <utility>

#include "platform/Animation.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/UI.h"

namespace outposts::castlefixture {

namespace {
constexpr float kHalfField = 30.0f;
}

Object& battleGround(Game& game) {
  Object& ground = game.createObject("Ground");
  ground.setTag("Battle ground");
  // Centred half a metre down with a height of 1, which puts the top at y = 0.
  ground.setPosition({0.0f, -0.5f, 0.0f});
  ground.add<BoxCollider>().size = {2.0f * kHalfField, 1.0f, 2.0f * kHalfField};
  NavMeshSource source;
  // The box takes half extents (30, 0.5, 30) where the collider above takes the full size (60, 1,
  // 60). Keep the two in step, or units will walk where there is no ground.
  source.walkable = {Box{{0.0f, -0.5f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), {kHalfField, 0.5f, kHalfField}}};
  game.navigation().build(source);
  return ground;
}

Prefab unitTemplate(Side side, UnitStats stats) {
  const bool player = side == Side::Player;
  // Side and stats are captured by value, since the builder runs later, once for each copy made.
  return Prefab{player ? "Knight unit" : "Enemy unit", [player, stats](Object& root) {
                  Game& game = root.game();
                  root.setTag(player ? "Knight" : "Enemy");
                  NavAgent& agent = root.add<NavAgent>();
                  agent.speed = stats.speed;
                  agent.stoppingDistance = stats.stoppingDistance;
                  Animator& animator = root.add<Animator>();
                  animator.addClip({"Running", 1.0f, true});
                  animator.addClip({"Attacking", 1.0f, true});
                  Object& health = game.createObject("Health", &root);
                  health.setLocalPosition({0.0f, 2.5f, 0.0f});
                  game.createObject("Healthbar", &health).add<UISlider>();
                  game.createObject("selected object", &root);
                  Character& unit = root.add<Character>();
                  unit.lives = stats.lives;
                  unit.damage = stats.damage;
                  unit.minAttackDistance = stats.minAttackDistance;
                  unit.castleStoppingDistance = stats.castleStoppingDistance;
                  unit.addGold = stats.addGold;
                  // The targets are the opposite side's tags, while a castle part is tagged with
                  // its owner: a "Knight" attacks "Enemy" and "Enemy Castle".
                  unit.attackTag = player ? "Enemy" : "Knight";
                  unit.attackCastleTag = player ? "Enemy Castle" : "Player Castle";
                  unit.dieParticles = Prefab{"Die effect", [](Object&) {}};
                }};
}

Object& addUnit(Game& game, Side side, glm::vec3 at, UnitStats stats) {
  return game.instantiate(unitTemplate(side, stats), at);
}

Character& unitOf(Object& unit) { return *unit.get<Character>(); }

Object& addCastlePart(Game& game, Side side, glm::vec3 at, float lives, float size, std::string name) {
  Object& part = game.createObject(std::move(name));
  part.setTag(side == Side::Player ? "Player Castle" : "Enemy Castle");
  part.setPosition(at);
  Castle& castle = part.add<Castle>();
  castle.lives = lives;
  castle.size = size;
  return part;
}

void runFrames(Game& game, int frames, double frameTime) {
  for (int i = 0; i < frames; ++i) game.tick(frameTime);
}

void runSeconds(Game& game, double seconds) {
  // Sums of 1/60 s are rounded and may end a hair below the target. The 1e-9 keeps that from
  // adding a frame, so 1 s is 60 frames and not 61.
  const double end = game.clock().preciseTime() + seconds - 1e-9;
  while (game.clock().preciseTime() < end) game.tick(kFrame);
}

}  // namespace outposts::castlefixture
