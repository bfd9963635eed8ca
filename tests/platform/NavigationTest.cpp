// The navigation mesh and its agents: baking from boxes, walking to a point and stopping
// short of it, going around a wall, refusing places off the mesh, halting, crowding, and
// the rebuild after a castle part breaks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Game.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

// A flat field of 20 × 20 m, its top at y = 0, centred on the origin.
Box field() { return Box{{0.0f, -0.5f, 0.0f}, kNoTurn, {10.0f, 0.5f, 10.0f}}; }
// A wall across the field at x = 0, from z = -5 to 5, 1 m thick and 3 m high.
Box wall() { return Box{{0.0f, 1.5f, 0.0f}, kNoTurn, {0.5f, 1.5f, 5.0f}}; }

NavMeshSource flatField(std::vector<Box> obstacles = {}) {
  NavMeshSource source;
  source.walkable = {field()};
  source.obstacles = std::move(obstacles);
  return source;
}

NavAgent& unit(Game& game, const char* name, glm::vec3 at, float stoppingDistance = 0.0f) {
  Object& o = game.createObject(name);
  o.setPosition(at);
  NavAgent& agent = o.add<NavAgent>();
  agent.stoppingDistance = stoppingDistance;
  return agent;
}

// Ticks for `seconds` of game time, calling `each` after every frame.
void runFor(Game& game, double seconds, const std::function<void()>& each = {}) {
  for (int frames = static_cast<int>(std::lround(seconds / kFrame)); frames > 0; --frames) {
    game.tick(kFrame);
    if (each) each();
  }
}

float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

bool insideFootprint(glm::vec3 p, const Box& box) {
  return std::abs(p.x - box.center.x) < box.halfExtents.x && std::abs(p.z - box.center.z) < box.halfExtents.z;
}

TEST(NavigationMesh, BakesAFieldAndSnapsPointsOntoIt) {
  Game game;
  ASSERT_TRUE(game.navigation().build(flatField()));
  EXPECT_GT(game.navigation().polygonCount(), 0);
  glm::vec3 p;
  ASSERT_TRUE(game.navigation().nearestPoint({3.0f, 1.5f, -2.0f}, p));
  EXPECT_NEAR(p.x, 3.0f, 0.01f);
  EXPECT_NEAR(p.y, 0.0f, 0.01f);  // the top of the field
  EXPECT_NEAR(p.z, -2.0f, 0.01f);
  // The edge keeps the agent's radius: a point just outside comes back inside by it.
  ASSERT_TRUE(game.navigation().nearestPoint({11.0f, 0.0f, 0.0f}, p));
  EXPECT_LE(p.x, 10.0f - game.navigation().source().agentRadius + 0.05f);
}

TEST(NavigationMesh, RefusesToBakeWithoutWalkableGround) {
  struct Case {
    const char* what;
    NavMeshSource source;
    const char* why;  // the log line after "Navigation mesh not built: "
  };
  NavMeshSource covered = flatField({Box{{0.0f, 1.0f, 0.0f}, kNoTurn, {11.0f, 1.0f, 11.0f}}});
  NavMeshSource nothing;
  NavMeshSource noCells = flatField();
  noCells.cellSize = 0.0f;
  NavMeshSource negativeRadius = flatField();
  negativeRadius.agentRadius = -0.1f;
  const char* badSizes = "cell sizes and agent height must be positive, agent radius not negative";
  for (const Case& c : {Case{"no boxes", nothing, "no walkable ground"},
                        Case{"all covered", covered, "no walkable area is left after the obstacles and the agent radius"},
                        Case{"zero cells", noCells, badSizes}, Case{"a negative radius", negativeRadius, badSizes}}) {
    SCOPED_TRACE(c.what);
    Game game;
    EXPECT_FALSE(game.navigation().build(c.source));
    EXPECT_FALSE(game.navigation().hasMesh());
    ASSERT_FALSE(game.log().lines().empty());
    EXPECT_EQ(game.log().lines().back(), std::string("Navigation mesh not built: ") + c.why);
    glm::vec3 p;
    EXPECT_FALSE(game.navigation().nearestPoint({0, 0, 0}, p));
  }
}

TEST(NavigationAgent, WalksToThePointAndStopsWithinItsStoppingDistance) {
  for (float stoppingDistance : {0.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(stoppingDistance);
    Game game;
    game.navigation().build(flatField());
    NavAgent& agent = unit(game, "soldier", {-6.0f, 1.0f, -6.0f}, stoppingDistance);
    const glm::vec3 goal{6.0f, 0.0f, 4.0f};
    ASSERT_TRUE(agent.setDestination(goal));
    EXPECT_TRUE(agent.hasPath());
    runFor(game, 0.5);
    EXPECT_GT(glm::length(agent.velocity()), 1.0f);  // under way
    runFor(game, 10.0);
    const glm::vec3 at = agent.object().position();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LE(flatDistance(at, goal), std::max(stoppingDistance, NavAgent::kArrivalTolerance) + 1e-3f);
    EXPECT_GE(flatDistance(at, goal), stoppingDistance - 0.25f);  // it did not walk on to the goal
    EXPECT_LE(agent.remainingDistance(), std::max(stoppingDistance, NavAgent::kArrivalTolerance) + 1e-3f);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    EXPECT_NEAR(at.y, 0.0f, 0.01f);  // on the ground, not a metre up where it was put
  }
}

TEST(NavigationAgent, RemainingDistanceFollowsThePathLeft) {
  Game game;
  game.navigation().build(flatField({wall()}));
  NavAgent& agent = unit(game, "soldier", {-6.0f, 0.0f, 0.0f});
  ASSERT_TRUE(agent.setDestination({6.0f, 0.0f, 0.0f}));
  game.tick(kFrame);  // the crowd finds the path in its first update
  const float around = game.navigation().pathLength(agent.object().position(), {6.0f, 0.0f, 0.0f});
  EXPECT_NEAR(agent.remainingDistance(), around, 0.05f);
  EXPECT_GT(agent.remainingDistance(), 13.0f);  // more than the 12 m through the wall
  runFor(game, 1.0);
  EXPECT_LT(agent.remainingDistance(), around - 2.0f);
}

TEST(NavigationAgent, GoesAroundAWallItNeverEnters) {
  Game game;
  game.navigation().build(flatField({wall()}));
  const glm::vec3 start{-6.0f, 0.0f, 0.0f}, goal{6.0f, 0.0f, 0.0f};
  EXPECT_GT(game.navigation().pathLength(start, goal), flatDistance(start, goal) * 1.15f);
  NavAgent& agent = unit(game, "soldier", start);
  ASSERT_TRUE(agent.setDestination(goal));
  glm::vec3 last = agent.object().position();
  float walked = 0.0f;
  float nearestToWall = 1e9f;
  runFor(game, 15.0, [&] {
    const glm::vec3 p = agent.object().position();
    walked += flatDistance(p, last);
    last = p;
    EXPECT_FALSE(insideFootprint(p, wall())) << p.x << ", " << p.z;
    if (std::abs(p.z) < wall().halfExtents.z) nearestToWall = std::min(nearestToWall, std::abs(p.x) - 0.5f);
  });
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LE(flatDistance(agent.object().position(), goal), NavAgent::kArrivalTolerance + 1e-3f);
  EXPECT_GT(walked, flatDistance(start, goal) * 1.15f);
  EXPECT_GE(nearestToWall, agent.radius - 0.35f);  // kept its radius, give or take a voxel
}

TEST(NavigationAgent, SnapsADestinationInsideAWallToItsSide) {
  Game game;
  game.navigation().build(flatField({wall()}));
  NavAgent& agent = unit(game, "soldier", {-6.0f, 0.0f, 0.0f});
  ASSERT_TRUE(agent.setDestination({0.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(insideFootprint(agent.destination(), wall()));
  EXPECT_GE(std::abs(agent.destination().x), 0.5f);
}

TEST(NavigationAgent, RefusesADestinationWithNoMeshNear) {
  struct Case {
    glm::vec3 target;
    bool accepted;
  };
  const Case cases[] = {
      {{100.0f, 0.0f, 100.0f}, false},  // far off the field
      {{15.0f, 0.0f, 0.0f}, false},     // 5 m past its edge
      {{0.0f, 30.0f, 0.0f}, false},     // high above it
      {{0.0f, -30.0f, 0.0f}, false},    // deep below it
      {{11.0f, 0.0f, 0.0f}, true},      // just past the edge: the edge is near
      {{2.0f, 3.0f, 2.0f}, true},       // above it, within reach
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.x << ", " << c.target.y << ", " << c.target.z);
    Game game;
    game.navigation().build(flatField());
    NavAgent& agent = unit(game, "soldier", {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent.setDestination({-3.0f, 0.0f, -3.0f}));
    const glm::vec3 before = agent.destination();
    EXPECT_EQ(agent.setDestination(c.target), c.accepted);
    EXPECT_TRUE(agent.hasPath());
    if (!c.accepted) {
      EXPECT_EQ(agent.destination(), before);  // the old one still stands
    }
  }
}

TEST(NavigationAgent, StopHaltsOnTheSpotAndResumeGoesOn) {
  Game game;
  game.navigation().build(flatField());
  NavAgent& agent = unit(game, "soldier", {-6.0f, 0.0f, 0.0f});
  const glm::vec3 goal{6.0f, 0.0f, 0.0f};
  agent.setDestination(goal);
  runFor(game, 1.0);
  agent.stop();
  const glm::vec3 halted = agent.object().position();
  EXPECT_GT(flatDistance(halted, {-6.0f, 0.0f, 0.0f}), 1.0f);
  runFor(game, 2.0);
  EXPECT_TRUE(agent.isStopped());
  EXPECT_TRUE(agent.hasPath());
  EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
  EXPECT_LT(flatDistance(agent.object().position(), halted), 1e-3f);
  // A new destination while stopped waits for resume().
  agent.setDestination({6.0f, 0.0f, 2.0f});
  runFor(game, 0.5);
  EXPECT_LT(flatDistance(agent.object().position(), halted), 1e-3f);
  agent.resume();
  EXPECT_FALSE(agent.isStopped());
  runFor(game, 8.0);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LE(flatDistance(agent.object().position(), {6.0f, 0.0f, 2.0f}), NavAgent::kArrivalTolerance + 1e-3f);
}

TEST(NavigationAgent, StandsStillAtTimeScaleZero) {
  Game game;
  game.navigation().build(flatField());
  NavAgent& agent = unit(game, "soldier", {-6.0f, 0.0f, 0.0f});
  agent.setDestination({6.0f, 0.0f, 0.0f});
  runFor(game, 0.5);
  const glm::vec3 at = agent.object().position();
  game.clock().setTimeScale(0.0f);
  runFor(game, 2.0);
  EXPECT_EQ(agent.object().position(), at);
  game.clock().setTimeScale(1.0f);
  runFor(game, 0.5);
  EXPECT_GT(flatDistance(agent.object().position(), at), 0.5f);
}

TEST(NavigationAgent, FollowsItsFieldsAndAWarpByCode) {
  Game game;
  game.navigation().build(flatField());
  NavAgent& slow = unit(game, "slow", {-8.0f, 0.0f, -3.0f});
  NavAgent& fast = unit(game, "fast", {-8.0f, 0.0f, 3.0f});
  slow.speed = 1.0f;
  fast.speed = 4.0f;
  slow.setDestination({8.0f, 0.0f, -3.0f});
  fast.setDestination({8.0f, 0.0f, 3.0f});
  runFor(game, 2.0);
  EXPECT_LE(glm::length(slow.velocity()), 1.0f + 1e-3f);
  EXPECT_NEAR(slow.object().position().x, -8.0f + 2.0f, 0.4f);
  EXPECT_GT(fast.object().position().x, -8.0f + 6.0f);
  // Put somewhere else by code: the agent walks on from there.
  slow.object().setPosition({4.0f, 0.0f, -3.0f});
  runFor(game, 5.0);
  EXPECT_FALSE(slow.hasPath());
  EXPECT_LE(flatDistance(slow.object().position(), {8.0f, 0.0f, -3.0f}), NavAgent::kArrivalTolerance + 1e-3f);
}

TEST(NavigationCrowd, TwoAgentsSentToOnePointEndApart) {
  Game game;
  game.navigation().build(flatField());
  NavAgent& a = unit(game, "a", {-6.0f, 0.0f, -1.0f});
  NavAgent& b = unit(game, "b", {-6.0f, 0.0f, 1.0f});
  const glm::vec3 goal{5.0f, 0.0f, 0.0f};
  a.setDestination(goal);
  b.setDestination(goal);
  float closest = 1e9f;
  runFor(game, 10.0, [&] { closest = std::min(closest, flatDistance(a.object().position(), b.object().position())); });
  EXPECT_GE(flatDistance(a.object().position(), b.object().position()), (a.radius + b.radius) * 0.8f);
  EXPECT_GE(closest, (a.radius + b.radius) * 0.6f);
  EXPECT_LT(flatDistance(a.object().position(), goal), 2.0f);  // both got there, side by side
  EXPECT_LT(flatDistance(b.object().position(), goal), 2.0f);
}

TEST(NavigationAgent, JoinsWhenItWakesAndLeavesWhenItGoes) {
  Game game;
  NavAgent& early = unit(game, "early", {-2.0f, 0.0f, 0.0f});  // before the mesh exists
  EXPECT_EQ(game.navigation().agentCount(), 1u);
  EXPECT_FALSE(early.isOnNavMesh());
  EXPECT_FALSE(early.setDestination({2.0f, 0.0f, 0.0f}));
  game.navigation().build(flatField());
  EXPECT_TRUE(early.isOnNavMesh());
  NavAgent& late = unit(game, "late", {2.0f, 0.0f, 0.0f});
  EXPECT_TRUE(late.isOnNavMesh());
  EXPECT_EQ(game.navigation().agentCount(), 2u);
  late.setDestination({2.0f, 0.0f, 6.0f});
  game.remove(early.object());
  game.tick(kFrame);  // removed at the end of this frame
  EXPECT_EQ(game.navigation().agentCount(), 1u);
  runFor(game, 4.0);
  EXPECT_FALSE(late.hasPath());  // the other one's going broke nothing
  EXPECT_LE(flatDistance(late.object().position(), {2.0f, 0.0f, 6.0f}), NavAgent::kArrivalTolerance + 1e-3f);
}

TEST(NavigationCrowd, AnAgentSwitchedOffIsOutOfTheWay) {
  for (bool standerOn : {true, false}) {
    SCOPED_TRACE(standerOn ? "stander on" : "stander off");
    Game game;
    game.navigation().build(flatField());
    NavAgent& stander = unit(game, "stander", {0.0f, 0.0f, 0.0f});
    NavAgent& walker = unit(game, "walker", {-5.0f, 0.0f, 0.0f});
    stander.setEnabled(standerOn);
    walker.setDestination({5.0f, 0.0f, 0.0f});
    float swerve = 0.0f;
    runFor(game, 5.0, [&] { swerve = std::max(swerve, std::abs(walker.object().position().z)); });
    EXPECT_FALSE(walker.hasPath());
    EXPECT_LE(walker.remainingDistance(), walker.radius + 1e-3f);
    EXPECT_EQ(stander.isOnNavMesh(), standerOn);
    if (standerOn) {
      EXPECT_GT(swerve, 0.3f);  // went around it
    } else {
      EXPECT_LT(swerve, 0.05f);  // straight through its place
    }
    stander.setEnabled(true);
    game.tick(kFrame);
    EXPECT_TRUE(stander.isOnNavMesh());
  }
}

// The castle-part flow: the battlefield's colliders are the source; the gate breaks, its
// object goes and the mesh is baked again.
TEST(NavigationMesh, RebuildAfterAnObstacleGoesOpensTheStraightWay) {
  Game game;
  Object& ground = game.createObject("ground");
  ground.setTag("Ground");
  ground.setPosition({0.0f, -0.5f, 0.0f});
  ground.add<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
  Object& gate = game.createObject("gate");
  gate.setTag("Wall");
  gate.setPosition(wall().center);
  gate.add<BoxCollider>().size = wall().halfExtents * 2.0f;

  const glm::vec3 start{-6.0f, 0.0f, 0.0f}, goal{6.0f, 0.0f, 0.0f};
  ASSERT_TRUE(game.navigation().build(NavMeshSource::fromTags(game, "Ground", "Wall")));
  ASSERT_EQ(game.navigation().source().obstacles.size(), 1u);
  EXPECT_GT(game.navigation().pathLength(start, goal), 13.0f);
  NavAgent& agent = unit(game, "soldier", start);
  agent.setDestination(goal);
  runFor(game, 0.5);

  game.remove(gate);
  game.tick(kFrame);
  ASSERT_TRUE(game.navigation().build(NavMeshSource::fromTags(game, "Ground", "Wall")));
  EXPECT_TRUE(game.navigation().source().obstacles.empty());
  EXPECT_NEAR(game.navigation().pathLength(start, goal), flatDistance(start, goal), 0.05f);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.hasPath());  // it heads on for the same destination
  const glm::vec3 from = agent.object().position();
  EXPECT_NEAR(agent.remainingDistance(), flatDistance(from, goal), 0.5f);
  bool crossed = false;
  runFor(game, 8.0, [&] { crossed = crossed || insideFootprint(agent.object().position(), wall()); });
  EXPECT_TRUE(crossed);  // through where the gate stood
  EXPECT_FALSE(agent.hasPath());
}

// The same inputs walk the same way: a crowd of eight around a wall, twice, bit for bit.
TEST(NavigationCrowd, ReplaysExactly) {
  auto walk = [] {
    Game game;
    game.navigation().build(flatField({wall()}));
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 8; ++i) {
      agents.push_back(&unit(game, "u", {-7.0f, 0.0f, -3.5f + static_cast<float>(i)}));
      agents.back()->setDestination({7.0f, 0.0f, 3.5f - static_cast<float>(i)});
    }
    runFor(game, 6.0);
    std::vector<glm::vec3> at;
    for (NavAgent* a : agents) at.push_back(a->object().position());
    return at;
  };
  const std::vector<glm::vec3> first = walk();
  EXPECT_EQ(first, walk());
  EXPECT_GT(first.front().x, 0.0f);  // they did walk
}

}  // namespace
}  // namespace outposts
