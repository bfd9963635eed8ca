// Large crowds: the crowd grows past its first room, thins its work above its threshold
// (and only there), and a thinned crowd still arrives, keeps its agents apart, lets a
// chaser keep up with a moving point, walks on in every frame and replays exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/Game.h"
#include "platform/Navigation.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};
constexpr size_t kThreshold = Navigation::kThinCrowdAbove;

// A flat field of 80 × 80 m, its top at y = 0.
NavMeshSource bigField() {
  NavMeshSource source;
  source.walkable = {Box{{0.0f, -0.5f, 0.0f}, kNoTurn, {40.0f, 0.5f, 40.0f}}};
  return source;
}

// `count` agents in rows of `perRow`, 1.5 m apart, from (x0, z0) on.
std::vector<NavAgent*> block(Game& game, int count, float x0, float z0, int perRow = 30) {
  std::vector<NavAgent*> agents;
  for (int i = 0; i < count; ++i) {
    Object& o = game.createObject("unit");
    o.setPosition({x0 + 1.5f * static_cast<float>(i % perRow), 0.0f, z0 + 1.5f * static_cast<float>(i / perRow)});
    agents.push_back(&o.add<NavAgent>());
  }
  return agents;
}

void runFor(Game& game, double seconds) {
  for (int frames = static_cast<int>(seconds / kFrame + 0.5); frames > 0; --frames) game.tick(kFrame);
}

bool logged(Game& game, const std::string& part) {
  for (const std::string& line : game.log().lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

TEST(NavigationLargeCrowd, GrowsPastItsFirstRoomWhetherAgentsComeBeforeOrAfterTheMesh) {
  for (const bool meshFirst : {true, false}) {
    Game game;
    if (meshFirst) game.navigation().build(bigField());
    std::vector<NavAgent*> agents = block(game, 900, -22.0f, -22.0f);
    if (!meshFirst) game.navigation().build(bigField());
    EXPECT_GE(game.navigation().crowdRoom(), 900) << meshFirst;
    EXPECT_FALSE(logged(game, "no room")) << meshFirst;
    const auto off = std::count_if(agents.begin(), agents.end(), [](NavAgent* a) { return !a->isOnNavMesh(); });
    EXPECT_EQ(off, 0) << meshFirst;
    // Every one of them walks.
    for (NavAgent* a : agents) a->setDestination(a->object().position() + glm::vec3(0.0f, 0.0f, 10.0f));
    const glm::vec3 firstAt = agents.front()->object().position(), lastAt = agents.back()->object().position();
    runFor(game, 1.0);
    EXPECT_GT(glm::distance(agents.front()->object().position(), firstAt), 0.5f) << meshFirst;
    EXPECT_GT(glm::distance(agents.back()->object().position(), lastAt), 0.5f) << meshFirst;
  }
}

TEST(NavigationLargeCrowd, ThinsAboveItsThresholdAndGoesBackWellBelowIt) {
  Game game;
  game.navigation().build(bigField());
  std::vector<NavAgent*> agents = block(game, static_cast<int>(kThreshold), -22.0f, -22.0f);
  struct Step {
    size_t agents;
    bool thinned;
  };
  // Up past the threshold, then down: it stays thinned until below three quarters of it.
  const std::vector<Step> steps = {{kThreshold, false},
                                   {kThreshold + 1, true},
                                   {kThreshold, true},
                                   {kThreshold * 3 / 4 + 1, true},
                                   {kThreshold * 3 / 4, false},
                                   {kThreshold, false}};
  std::vector<Object*> extra;
  for (const Step& step : steps) {
    while (agents.size() + extra.size() < step.agents) extra.push_back(&block(game, 1, 30.0f, 30.0f).front()->object());
    while (agents.size() + extra.size() > step.agents) {
      if (!extra.empty()) {
        game.remove(*extra.back());
        extra.pop_back();
      } else {
        game.remove(agents.back()->object());
        agents.pop_back();
      }
    }
    game.tick(kFrame);  // the removals go at the end of this frame...
    game.tick(kFrame);  // ...and the next stage counts without them
    EXPECT_EQ(game.navigation().thinned(), step.thinned) << step.agents << " agents";
  }
}

// Two blocks of 300, 15 m wide and 45 m deep, change sides through each other.
struct Crossing {
  Game game;
  std::vector<NavAgent*> agents;
  explicit Crossing(int perSide = 300) {
    game.navigation().build(bigField());
    std::vector<NavAgent*> west = block(game, perSide, -35.0f, -22.0f, 10);
    std::vector<NavAgent*> east = block(game, perSide, 8.0f, -22.0f, 10);
    for (NavAgent* a : west) a->setDestination(a->object().position() + glm::vec3(40.0f, 0.0f, 0.0f));
    for (NavAgent* a : east) a->setDestination(a->object().position() - glm::vec3(40.0f, 0.0f, 0.0f));
    agents = west;
    agents.insert(agents.end(), east.begin(), east.end());
  }
};

// Where the blocks meet head-on Detour's crowd squeezes agents close together, thinned or
// not; once through, they arrive and stand apart.
TEST(NavigationLargeCrowd, AThinnedCrowdArrivesAndStandsApart) {
  Crossing crossing;
  Game& game = crossing.game;
  runFor(game, 30.0);
  EXPECT_TRUE(game.navigation().thinned());
  const auto arrived = std::count_if(crossing.agents.begin(), crossing.agents.end(),
                                     [](NavAgent* a) { return !a->hasPath(); });
  EXPECT_GE(arrived, 570);  // of 600; a few may still be working round the last ones in
  float closest = 1e9f;
  for (size_t i = 0; i < crossing.agents.size(); ++i)
    for (size_t j = i + 1; j < crossing.agents.size(); ++j)
      closest = std::min(closest, glm::distance(crossing.agents[i]->object().position(),
                                                crossing.agents[j]->object().position()));
  EXPECT_GT(closest, 0.8f);  // agents of radius 0.5, nearly touching at most
}

TEST(NavigationLargeCrowd, AChaserInAThinnedCrowdKeepsUpWithAMovingPoint) {
  Game game;
  game.navigation().build(bigField());
  block(game, static_cast<int>(kThreshold) + 50, -38.0f, 10.0f);  // standing, out of the way
  Object& o = game.createObject("chaser");
  o.setPosition({-20.0f, 0.0f, -20.0f});
  NavAgent& chaser = o.add<NavAgent>();
  chaser.stoppingDistance = 1.0f;
  glm::vec3 point(-18.0f, 0.0f, -20.0f);
  float farthest = 0.0f;
  for (int frame = 0; frame < 600; ++frame) {
    point.x += 2.0f * static_cast<float>(kFrame);  // 2 m/s, the chaser's top speed is 3.5
    chaser.setDestination(point);
    game.tick(kFrame);
    if (frame >= 180) farthest = std::max(farthest, glm::distance(o.position(), point));
  }
  EXPECT_TRUE(game.navigation().thinned());
  EXPECT_GT(o.position().x, 0.0f);
  EXPECT_LT(farthest, 2.0f);
}

// The thinned crowd steps in every other frame only, but its agents must not stand still
// in one frame and leap in the next: each frame carries every walker on by about its speed.
TEST(NavigationLargeCrowd, AThinnedCrowdWalksOnInEveryFrame) {
  Game game;
  game.navigation().build(bigField());
  std::vector<NavAgent*> agents = block(game, static_cast<int>(kThreshold) + 50, -22.0f, -38.0f);
  for (NavAgent* a : agents) a->setDestination(a->object().position() + glm::vec3(0.0f, 0.0f, 40.0f));
  runFor(game, 1.0);  // up to speed
  ASSERT_TRUE(game.navigation().thinned());
  const float stride = agents.front()->speed * static_cast<float>(kFrame);
  for (int frame = 0; frame < 6; ++frame) {
    std::vector<glm::vec3> before;
    for (NavAgent* a : agents) before.push_back(a->object().position());
    game.tick(kFrame);
    float shortest = 1e9f, longest = 0.0f;
    for (size_t i = 0; i < agents.size(); ++i) {
      const float moved = glm::distance(agents[i]->object().position(), before[i]);
      shortest = std::min(shortest, moved);
      longest = std::max(longest, moved);
    }
    EXPECT_GT(shortest, 0.5f * stride) << "frame " << frame;
    EXPECT_LT(longest, 1.5f * stride) << "frame " << frame;
  }
}

TEST(NavigationLargeCrowd, AThinnedCrowdReplaysExactly) {
  auto walk = [] {
    Crossing crossing;
    runFor(crossing.game, 5.0);
    std::vector<glm::vec3> at;
    for (NavAgent* a : crossing.agents) at.push_back(a->object().position());
    return at;
  };
  const std::vector<glm::vec3> first = walk();
  EXPECT_EQ(first, walk());
}

}  // namespace
}  // namespace outposts
