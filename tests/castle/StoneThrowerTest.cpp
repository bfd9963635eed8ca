// A tower's stones: thrown at the nearest opposing unit within reach every period, down on
// the arc to where that unit stood, hurting every opposing unit near that point when they
// land, gone 0.8 s after they were thrown; nothing while the battle stands still.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "CastleFixture.h"
#include "castle/StoneThrower.h"
#include "castle/stone.h"
#include "platform/Physics.h"

namespace outposts {
namespace {

using castlefixture::addCastlePart;
using castlefixture::runSeconds;
using castlefixture::Side;

// Starting lives of each unit made here; the cases count the stones that hit a unit by how many
// times kDamage is missing from it.
constexpr float kLives = 100.0f;

struct Tower {
  Game game;
  Object* part = nullptr;
  StoneThrower* thrower = nullptr;

  Tower() {
    part = &addCastlePart(game, Side::Player, {0.0f, 0.0f, 0.0f}, 1000.0f, 2.0f, "Tower");
    thrower = &part->add<StoneThrower>();
    thrower->attackTag = "Enemy";
    thrower->height = 5.0f;
    // The function builds each thrown stone, and the name "Stone" is what stones() searches for,
    // so the two must stay in step.
    thrower->stoneTemplate = Prefab{"Stone", [](Object& root) {
                                      root.add<RigidBody>();
                                      root.add<stone>();
                                    }};
  }

  // A unit that stands where it is put (no agent) and hits nothing.
  Character& unit(const std::string& tag, glm::vec3 at) {
    Object& o = game.createObject(tag + " unit");
    o.setTag(tag);
    o.setPosition(at);
    Character& c = o.add<Character>();
    c.lives = kLives;
    // With no damage dealt by units, a loss of lives can only come from a stone.
    c.damage = 0.0f;
    c.attackTag = tag == "Enemy" ? "Knight" : "Enemy";
    c.attackCastleTag = "No castle";
    return c;
  }

  // Asks the game anew on each call and leaves out stones already marked as removed. The pointers
  // are for use at once: a stone goes soon after it lands, so call again after running the game
  // further.
  std::vector<Object*> stones() {
    std::vector<Object*> found;
    for (const auto& o : game.objects())
      if (o->name() == "Stone" && !o->isRemoved()) found.push_back(o.get());
    return found;
  }
};

TEST(TowerStones, HitTheUnitsNearWhereTheNearestOpposingUnitStood) {
  struct Case {
    const char* what;
    std::string tag;
    glm::vec3 at;
    float livesAfterOneStone;
  };
  const float hit = kLives - StoneThrower::kDamage;
  // The two edge cases stand 0.01 either side of kReach, measured along the ground from the
  // tower's foot; the tower's height of 5 must not count, or the inner one would be out of reach.
  const Case cases[] = {
      {"an enemy within reach", "Enemy", {6.0f, 0.0f, 0.0f}, hit},
      {"an enemy at the edge of reach", "Enemy", {0.0f, 0.0f, StoneThrower::kReach - 0.01f}, hit},
      {"an enemy beyond reach", "Enemy", {0.0f, 0.0f, StoneThrower::kReach + 0.01f}, kLives},
      {"the tower's own side", "Knight", {4.0f, 0.0f, 0.0f}, kLives},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for each case, so that no earlier unit draws the stone and the throwing period
    // starts afresh.
    Tower t;
    Character& target = t.unit(c.tag, c.at);
    runSeconds(t.game, StoneThrower::kPeriod + StoneThrower::kFlightSeconds + 0.05);
    EXPECT_FLOAT_EQ(target.lives, c.livesAfterOneStone);
  }
}

TEST(TowerStones, OneStoneHurtsEveryEnemyInItsSplashAndMissesOneThatWalkedAway) {
  Tower t;
  // At distance 5 this is the nearest of the three, so the stone is aimed here; the other two are
  // set off along z by just under and clearly over kSplash from that point.
  Character& aimed = t.unit("Enemy", {5.0f, 0.0f, 0.0f});
  Character& beside = t.unit("Enemy", {5.0f, 0.0f, StoneThrower::kSplash - 0.1f});
  Character& apart = t.unit("Enemy", {5.0f, 0.0f, StoneThrower::kSplash + 0.5f});
  runSeconds(t.game, StoneThrower::kPeriod + StoneThrower::kFlightSeconds + 0.05);
  EXPECT_FLOAT_EQ(aimed.lives, kLives - StoneThrower::kDamage);
  EXPECT_FLOAT_EQ(beside.lives, kLives - StoneThrower::kDamage);
  EXPECT_FLOAT_EQ(apart.lives, kLives);

  // The next stone is on its way to where `aimed` stands; it steps aside before it lands.
  runSeconds(t.game, StoneThrower::kPeriod - StoneThrower::kFlightSeconds);
  // The clock is now 0.05 s past two periods: the first stone is gone and the second has just been
  // thrown.
  ASSERT_EQ(t.stones().size(), 1u);
  // Still 5 from the tower, hence within reach, but 10 from the point the flying stone was aimed
  // at.
  aimed.object().setPosition({-5.0f, 0.0f, 0.0f});
  runSeconds(t.game, StoneThrower::kFlightSeconds + 0.05);
  EXPECT_FLOAT_EQ(aimed.lives, kLives - StoneThrower::kDamage) << "a unit that walked away is missed";
  EXPECT_FLOAT_EQ(beside.lives, kLives - 2.0f * StoneThrower::kDamage);
}

TEST(TowerStones, AStoneFliesFromTheTowerTopDownToTheAimAndGoesSoonAfter) {
  Tower t;
  const glm::vec3 aim{6.0f, 0.0f, 3.0f};
  t.unit("Enemy", aim);
  runSeconds(t.game, StoneThrower::kPeriod + 0.01);
  ASSERT_EQ(t.stones().size(), 1u);
  // Used only until the stone lands; once its lifetime has passed, the test goes through stones()
  // instead.
  Object& flying = *t.stones().front();
  EXPECT_GT(flying.position().y, 4.5f) << "it leaves from the tower's top";
  runSeconds(t.game, StoneThrower::kFlightSeconds / 2);
  const glm::vec3 halfway = flying.position();
  EXPECT_GT(halfway.y, 2.8f) << "it flies on an arc (a straight line down is at 2.5 here)";
  runSeconds(t.game, StoneThrower::kFlightSeconds / 2);
  EXPECT_LT(glm::distance(flying.position(), aim), 0.3f) << "it comes down where it was aimed";
  // Adds up to kLifetime + 0.06 s since the throw, counting the 0.01 s run before the first look.
  runSeconds(t.game, stone::kLifetime - StoneThrower::kFlightSeconds + 0.05);
  EXPECT_TRUE(t.stones().empty()) << "the stone goes 0.8 s after it was thrown";
}

TEST(TowerStones, NoStoneWhileTheBattleStandsStill) {
  Tower t;
  Character& target = t.unit("Enemy", {5.0f, 0.0f, 0.0f});
  t.game.clock().setTimeScale(0.0f);
  castlefixture::runFrames(t.game, 600);
  EXPECT_TRUE(t.stones().empty());
  EXPECT_FLOAT_EQ(target.lives, kLives);
  t.game.clock().setTimeScale(1.0f);
  // Exactly one hit also shows that the paused frames did not count towards the period: otherwise
  // a stone would leave at once and a second would land within this time.
  runSeconds(t.game, StoneThrower::kPeriod + StoneThrower::kFlightSeconds + 0.05);
  EXPECT_FLOAT_EQ(target.lives, kLives - StoneThrower::kDamage);
}

}  // namespace
}  // namespace outposts
