// Archers and their arrows: a shot at the end of every draw of "Attacking" and never
// while walking, at most one per half second, the arrow held in the bow, the push's
// strength and lift, and the arrow flying, sticking into an enemy and moving with it,
// passing through the player's units, vanishing on the ground and after 5 seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CastleFixture.h"
#include "castle/Arrow.h"
#include "castle/archer.h"
#include "castle/stone.h"
#include "platform/Animation.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"

namespace outposts {
namespace {

using castlefixture::addUnit;
using castlefixture::battleGround;
using castlefixture::runFrames;
using castlefixture::runSeconds;
using castlefixture::Side;
using castlefixture::UnitStats;
using castlefixture::unitOf;

constexpr float kArrowMass = 0.8f;

Prefab arrowTemplate() {
  return Prefab{"Arrow", [](Object& root) {
                  RigidBody& body = root.add<RigidBody>();
                  body.mass = kArrowMass;
                  SphereCollider& tip = root.add<SphereCollider>();
                  tip.radius = 0.1f;
                  tip.isTrigger = true;
                  root.add<Arrow>();
                }};
}

// The player's archer at the origin facing +z, hitting from up to `reach` metres, with
// its arrow spawner 1.5 m up and the bow's arrow as children.
Object& addArcher(Game& game, float reach = 9.0f) {
  UnitStats s;
  s.stoppingDistance = reach;
  s.minAttackDistance = 15.0f;
  s.damage = 5.0f;
  Object& unit = addUnit(game, Side::Player, {0, 0, 0}, s);
  Object& spawner = game.createObject("Arrow spawner", &unit);
  spawner.setLocalPosition({0.0f, 1.5f, 0.5f});
  Object& held = game.createObject("Bow arrow", &unit);
  archer& a = unit.add<archer>();
  a.arrow = arrowTemplate();
  a.arrowSpawner = &spawner;
  a.animationArrow = &held;
  game.tick(0.0);  // the archer wakes
  return unit;
}

// An enemy that stands still, hurts nobody and has a body to be hit.
Object& addTarget(Game& game, glm::vec3 at, float lives = 1000.0f) {
  UnitStats s;
  s.lives = lives;
  s.damage = 0.0f;
  s.speed = 0.0f;
  s.minAttackDistance = 0.0f;
  Object& enemy = addUnit(game, Side::Enemy, at, s);
  CapsuleCollider& body = enemy.add<CapsuleCollider>();
  body.center = {0.0f, 1.0f, 0.0f};
  enemy.add<RigidBody>().isKinematic = true;
  return enemy;
}


// An enemy on a ledge, off the navigation mesh: it has no agent and stays where it is put.
Object& addPerchedTarget(Game& game, glm::vec3 at) {
  Object& enemy = game.createObject("Perched enemy");
  enemy.setTag("Enemy");
  enemy.setPosition(at);
  Character& unit = enemy.add<Character>();
  unit.lives = 10000.0f;
  unit.damage = 0.0f;
  unit.minAttackDistance = 0.0f;
  unit.attackTag = "Knight";
  unit.attackCastleTag = "Player Castle";
  return enemy;
}

std::vector<Object*> arrows(Game& game) {
  std::vector<Object*> out;
  for (const auto& o : game.objects())
    if (o->name() == "Arrow" && !o->isRemoved()) out.push_back(o.get());
  return out;
}

TEST(ArcherShot, OneArrowAtTheEndOfEveryDrawWhateverTheFrameTime) {
  // 1/60 s frames land on t >= 0.98; 0.05 s and 0.07 s frames jump from below 0.98 past
  // the end of the cycle, which still counts as one draw.
  for (double frame : {1.0 / 60.0, 0.05, 0.07}) {
    Game game;
    battleGround(game);
    Object& a = addArcher(game);
    addTarget(game, {0, 0, 6});
    std::vector<float> shotTimes;
    bool wasShooting = false;
    const double end = 4.5;
    while (game.clock().preciseTime() < end) {
      game.tick(frame);
      const bool shooting = a.get<archer>()->shooting();
      if (shooting && !wasShooting) shotTimes.push_back(game.clock().time());
      wasShooting = shooting;
    }
    // "Attacking" (1 s) begins in the first frame: draws end at about 1, 2, 3 and 4 s.
    ASSERT_EQ(shotTimes.size(), 4u) << frame;
    for (size_t i = 0; i < shotTimes.size(); ++i)
      EXPECT_NEAR(shotTimes[i], static_cast<float>(i + 1), 2.0 * frame) << frame;
  }
}

TEST(ArcherShot, AWalkingArcherNeverShoots) {
  Game game;
  battleGround(game);
  Object& a = addArcher(game);
  addTarget(game, {0, 0, 25});  // beyond minAttackDistance: it walks
  runSeconds(game, 3.0);
  EXPECT_EQ(a.get<Animator>()->currentClip(), "Running");
  EXPECT_TRUE(arrows(game).empty());
}

TEST(ArcherShot, AtMostOneArrowPerHalfSecondHoweverFastTheDraw) {
  Game game;
  battleGround(game);
  Object& a = addArcher(game);
  a.get<Animator>()->speed = 5.0f;  // a draw every 0.2 s
  addTarget(game, {0, 0, 4});
  int shots = 0;
  bool wasShooting = false;
  for (int i = 0; i < 180; ++i) {
    game.tick(castlefixture::kFrame);
    const bool shooting = a.get<archer>()->shooting();
    shots += shooting && !wasShooting;
    wasShooting = shooting;
  }
  // 3 s: at most one shot per half second, yet the fast draw keeps it shooting.
  EXPECT_LE(shots, 6);
  EXPECT_GE(shots, 4);
}

TEST(ArcherShot, TheBowArrowShowsDuringTheDraw) {
  Game game;
  battleGround(game);
  Object& a = addArcher(game);
  addTarget(game, {0, 0, 6});
  Object& held = *a.findChild("Bow arrow");
  int shown = 0, hidden = 0;
  for (int i = 0; i < 150; ++i) {
    game.tick(castlefixture::kFrame);
    const float t = a.get<Animator>()->normalizedTime("Attacking");
    EXPECT_EQ(held.activeSelf(), t > 0.25f && t < 0.95f) << "t=" << t;
    (held.activeSelf() ? shown : hidden) += 1;
  }
  EXPECT_GT(shown, 0);
  EXPECT_GT(hidden, 0);
}

TEST(ArcherPush, FartherAndHigherAimsGiveStrongerPushes) {
  struct Case {
    glm::vec3 target;
  };
  const std::vector<Case> cases = {{{0, 0, 3}}, {{0, 0, 7}}, {{0, 2, 7}}};
  std::vector<glm::vec3> velocities;
  for (const Case& c : cases) {
    Game game;
    game.physics().gravity = glm::vec3(0.0f);
    battleGround(game);
    Object& a = addArcher(game);
    Object& target = addPerchedTarget(game, c.target);
    archer& bow = *a.get<archer>();
    while (!bow.newArrow()) game.tick(castlefixture::kFrame);
    Object& arrow = *bow.newArrow();
    EXPECT_FALSE(bow.addArrowForce());  // pushed in the frame it was made
    const glm::vec3 from = a.position();
    const float d = glm::distance(from, target.position());
    EXPECT_NEAR(bow.shootingForce(), d, 1e-3f);
    RigidBody& body = *arrow.get<RigidBody>();
    while (body.velocity == glm::vec3(0.0f)) game.tick(castlefixture::kFrame);
    // One fixed step of the push: along the archer's facing, nothing sideways.
    const float h = target.position().y - from.y;
    const float step = 0.02f / kArrowMass;
    const glm::vec3 expected = a.rotation() * glm::vec3(0.0f, (12.0f * d + 45.0f * h) * step, 55.0f * d * step);
    EXPECT_NEAR(body.velocity.x, expected.x, 1e-3f);
    EXPECT_NEAR(body.velocity.y, expected.y, 1e-3f);
    EXPECT_NEAR(body.velocity.z, expected.z, 1e-3f);
    velocities.push_back(body.velocity);
  }
  EXPECT_GT(velocities[1].z, velocities[0].z);
  EXPECT_GT(velocities[1].y, velocities[0].y);
  EXPECT_GT(velocities[2].y, velocities[1].y);
}

TEST(ArrowFlight, AnArrowSticksInTheEnemyItHitsAndMovesWithIt) {
  Game game;
  battleGround(game);
  Object& a = addArcher(game);
  Object& enemy = addTarget(game, {0, 0, 8});
  archer& bow = *a.get<archer>();
  while (!bow.newArrow()) game.tick(castlefixture::kFrame);
  Object& arrow = *bow.newArrow();
  const glm::vec3 launched = arrow.position();
  runFrames(game, 10);
  EXPECT_GT(arrow.position().z, launched.z + 1.0f);  // flying
  EXPECT_EQ(arrow.parent(), nullptr);
  runSeconds(game, 1.5);
  ASSERT_FALSE(arrow.isRemoved());
  ASSERT_EQ(arrow.parent(), &enemy);
  EXPECT_TRUE(arrow.get<RigidBody>()->isKinematic);
  EXPECT_EQ(arrow.get<RigidBody>()->velocity, glm::vec3(0.0f));
  // Stuck: it keeps its place on the enemy when the enemy moves.
  const glm::vec3 offset = arrow.position() - enemy.position();
  enemy.setPosition(enemy.position() + glm::vec3(2, 0, 0));
  EXPECT_NEAR(glm::distance(arrow.position() - enemy.position(), offset), 0.0f, 1e-4f);
}

TEST(ArrowFlight, TheEnemyIsHurtByTheArchersDamageAloneNotByTheArrows) {
  // The archer takes lives by the ordinary rule: damage × frame time while in reach.
  std::vector<float> lives;
  for (bool withArrows : {true, false}) {
    Game game;
    battleGround(game);
    Object& a = addArcher(game);
    if (!withArrows) a.get<archer>()->arrow = Prefab{};
    Object& enemy = addTarget(game, {0, 0, 8});
    runFrames(game, 180);
    EXPECT_NEAR(unitOf(enemy).lives, 1000.0f - 5.0f * 3.0f, 1e-2f);
    lives.push_back(unitOf(enemy).lives);
  }
  EXPECT_EQ(lives[0], lives[1]);
}

// An arrow made by hand, flying at `velocity` from `at`.
Object& looseArrow(Game& game, glm::vec3 at, glm::vec3 velocity) {
  Object& arrow = game.instantiate(arrowTemplate(), at);
  arrow.get<RigidBody>()->velocity = velocity;
  return arrow;
}

TEST(ArrowFlight, ItPassesThroughThePlayersUnitsAndVanishesOnTheGround) {
  Game game;
  battleGround(game);
  Object& knight = game.createObject("Knight");
  knight.setTag("Knight");
  knight.setPosition({0, 1, 3});
  knight.add<BoxCollider>().size = {2, 2, 2};
  Object& arrow = looseArrow(game, {0, 1.5f, 0}, {0, 0, 10});
  ObjectRef ref = &arrow;
  runFrames(game, 30);  // through the knight
  ASSERT_TRUE(ref);
  EXPECT_EQ(arrow.parent(), nullptr);
  EXPECT_GT(arrow.position().z, 4.0f);
  runSeconds(game, 1.5);  // it has come down on the ground
  EXPECT_FALSE(ref);
}

TEST(ArrowFlight, ArrowsGoAfterFiveSecondsAndStonesAfterPointEight) {
  struct Case {
    const char* name;
    float lifetime;
  };
  for (const Case c : {Case{"arrow", Arrow::kLifetime}, Case{"stone", stone::kLifetime}}) {
    Game game;
    Object& thing = game.createObject(c.name);
    RigidBody& body = thing.add<RigidBody>();
    body.isKinematic = true;  // it hangs in the air, touching nothing
    if (std::string_view(c.name) == "arrow")
      thing.add<Arrow>();
    else
      thing.add<stone>();
    ObjectRef ref = &thing;
    runSeconds(game, c.lifetime - 0.05);
    EXPECT_TRUE(ref) << c.name;
    runSeconds(game, 0.1);
    EXPECT_FALSE(ref) << c.name;
  }
}

}  // namespace
}  // namespace outposts
