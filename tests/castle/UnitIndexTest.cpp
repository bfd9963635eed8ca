// The nearest-unit grid against the scan it replaces: random layouts with many queries,
// exact ties and duplicates, queries far outside the units, empty and single-unit tags,
// units created, switched off and removed in the middle of a frame, and every unit's target
// in a running battle (at most a frame old in a battle of thousands).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CastleFixture.h"
#include "castle/Character.h"
#include "castle/UnitIndex.h"
#include "platform/Game.h"
#include "platform/Navigation.h"
#include "platform/Random.h"

namespace outposts {
namespace {

using castlefixture::addUnit;
using castlefixture::battleGround;
using castlefixture::Side;
using castlefixture::unitOf;

constexpr const char* kTag = "Enemy";

Object* scanned(Game& game, glm::vec3 from) { return Character::findNearest(game.findAllWithTag(kTag), from); }
Object* indexed(Game& game, glm::vec3 from) { return game.shared<UnitIndex>().of(game, kTag).nearest(from); }

Object& tagged(Game& game, glm::vec3 at, const char* tag = kTag) {
  Object& o = game.createObject("unit");
  o.setTag(tag);
  o.setPosition(at);
  return o;
}

// A test's own hook into the update stage.
class UpdateProbe : public Component {
 public:
  std::function<void()> onUpdate;
  void update() override {
    if (onUpdate) onUpdate();
  }
};

// Where the units of a layout stand. `grid` rounds them to a lattice of that spacing, so
// that many are at exactly equal distances from lattice queries and several share a point.
struct Layout {
  const char* name;
  int units;
  glm::vec3 lo, hi;
  float grid;      // 0: anywhere
  int clusters;    // 0: spread over the box; else around that many centres of radius 2
};

std::vector<glm::vec3> place(const Layout& layout, Random& random) {
  std::vector<glm::vec3> centres;
  for (int c = 0; c < layout.clusters; ++c)
    centres.push_back({random.range(layout.lo.x, layout.hi.x), 0.0f, random.range(layout.lo.z, layout.hi.z)});
  std::vector<glm::vec3> out;
  for (int i = 0; i < layout.units; ++i) {
    glm::vec3 p(random.range(layout.lo.x, layout.hi.x), random.range(layout.lo.y, layout.hi.y),
                random.range(layout.lo.z, layout.hi.z));
    if (!centres.empty()) {
      const glm::vec3 c = centres[static_cast<size_t>(random.range(0, layout.clusters))];
      p = {c.x + random.range(-2.0f, 2.0f), p.y, c.z + random.range(-2.0f, 2.0f)};
    }
    if (layout.grid > 0.0f) p = glm::round(p / layout.grid) * layout.grid;
    out.push_back(p);
  }
  return out;
}

// Queries: anywhere in and around the box, far outside it, on the units themselves and on
// the lattice (where ties are exact).
std::vector<glm::vec3> queries(const Layout& layout, const std::vector<glm::vec3>& units, Random& random) {
  std::vector<glm::vec3> out;
  const glm::vec3 size = layout.hi - layout.lo + glm::vec3(1.0f);
  for (int i = 0; i < 300; ++i)
    out.push_back({random.range(layout.lo.x - size.x, layout.hi.x + size.x), random.range(-1.0f, 3.0f),
                   random.range(layout.lo.z - size.z, layout.hi.z + size.z)});
  for (const glm::vec3 far : {glm::vec3(1e4f, 0, 0), glm::vec3(-3e3f, 5, 7e3f), glm::vec3(0, 0, -900)})
    out.push_back(far);
  for (size_t i = 0; i < units.size(); i += 7) out.push_back(units[i]);
  if (layout.grid > 0.0f)
    for (int i = 0; i < 200; ++i) {
      glm::vec3 p(random.range(layout.lo.x, layout.hi.x), 0.0f, random.range(layout.lo.z, layout.hi.z));
      p = glm::round(p / (layout.grid * 0.5f)) * (layout.grid * 0.5f);  // midpoints too: ties
      out.push_back(p);
    }
  return out;
}

TEST(CastleUnitIndex, FindsTheUnitTheScanFindsInRandomLayouts) {
  const std::vector<Layout> layouts = {
      {"spread", 2000, {-60, 0, -40}, {60, 0, 40}, 0.0f, 0},
      {"spread with heights", 800, {-30, -2, -30}, {30, 4, 30}, 0.0f, 0},
      {"lattice: ties and shared points", 1500, {-20, 0, -20}, {20, 0, 20}, 2.0f, 0},
      {"coarse lattice, many at each point", 600, {-6, 0, -6}, {6, 0, 6}, 3.0f, 0},
      {"clusters far apart", 1200, {-200, 0, -200}, {200, 0, 200}, 0.0f, 5},
      {"a line along x", 500, {-50, 0, 3}, {50, 0, 3}, 0.0f, 0},
      {"a line along z, on a lattice", 400, {7, 0, -40}, {7, 0, 40}, 1.0f, 0},
      {"all on one point", 100, {4, 0, 4}, {4, 0, 4}, 0.0f, 0},
      {"just below the scan threshold", 15, {-10, 0, -10}, {10, 0, 10}, 5.0f, 0},
      {"far from the origin", 700, {5000, 0, -8000}, {5100, 0, -7950}, 0.0f, 0},
  };
  for (uint64_t seed : {1u, 2u, 3u}) {
    for (const Layout& layout : layouts) {
      Game game;
      Random random(seed);
      const std::vector<glm::vec3> units = place(layout, random);
      for (const glm::vec3 p : units) tagged(game, p);
      tagged(game, {0, 0, 0}, "Knight");  // another tag is no candidate
      int mismatches = 0;
      for (const glm::vec3 q : queries(layout, units, random))
        if (indexed(game, q) != scanned(game, q) && ++mismatches <= 3)
          ADD_FAILURE() << layout.name << ", seed " << seed << ": query (" << q.x << ", " << q.y << ", " << q.z
                        << ")";
      EXPECT_EQ(mismatches, 0) << layout.name << ", seed " << seed;
    }
  }
}

TEST(CastleUnitIndex, TiesGoToTheFirstCreatedWhereverItsCellIs) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> units;
    glm::vec3 from;
    int expected;  // index into units; -1 for none
    bool padded;   // a ring of farther units around, so that the grid has cells of about 5 m
  };
  const std::vector<Case> cases = {
      {"none", {}, {0, 0, 0}, -1, false},
      {"one, far away", {{300, 0, -200}}, {0, 0, 0}, 0, false},
      {"four around the query, each in its own cell", {{-5, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 0, -5}}, {0, 0, 0}, 0,
       true},
      {"the first created in the last cell searched", {{4, 0, 3}, {-3, 0, -4}, {0, 0, 5}, {-5, 0, 0}}, {0, 0, 0}, 0,
       true},
      {"two on one point", {{3, 0, 3}, {3, 0, 3}}, {2, 0, 2}, 0, true},
      {"height decides", {{3, 0, 0}, {0, 0, 3}, {2, 0, 2}}, {0, 1, 0}, 2, true},
      {"equal distance on both sides, query outside", {{-40, 0, 0}, {40, 0, 0}}, {0, 0, 500}, 0, false},
      {"spread wider than a float can measure", {{-3e38f, 0, 0}, {3e38f, 0, 0}, {1, 0, 1}}, {0, 0, 0}, 2, true},
  };
  for (const Case& c : cases) {
    Game game;
    std::vector<Object*> units;
    for (const glm::vec3 p : c.units) units.push_back(&tagged(game, p));
    if (c.padded)
      for (int i = 0; i < 40; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 40.0f;
        tagged(game, {12.0f * std::cos(a), 0.0f, 12.0f * std::sin(a)});
      }
    Object* expected = c.expected < 0 ? nullptr : units[static_cast<size_t>(c.expected)];
    EXPECT_EQ(scanned(game, c.from), expected) << c.name;
    EXPECT_EQ(indexed(game, c.from), expected) << c.name;
  }
}

TEST(CastleUnitIndex, AnEmptyOrSwitchedOffTagHasNoNearest) {
  Game game;
  EXPECT_EQ(indexed(game, {0, 0, 0}), nullptr);
  EXPECT_TRUE(game.shared<UnitIndex>().of(game, kTag).units().empty());
  Object& only = tagged(game, {1, 0, 1});
  EXPECT_EQ(indexed(game, {50, 0, 50}), &only);
  only.setActive(false);
  EXPECT_EQ(indexed(game, {50, 0, 50}), nullptr);
}

// In the update stage, between one unit's search and the next: a unit created by a click,
// a unit switched off, a parent switched off with its units, a tag changed, a unit removed
// (which still counts until the frame ends).
TEST(CastleUnitIndex, FollowsChangesInTheMiddleOfAFrame) {
  Game game;
  Random random(7);
  std::vector<Object*> units;
  for (int i = 0; i < 300; ++i)
    units.push_back(&tagged(game, {random.range(-30.0f, 30.0f), 0.0f, random.range(-30.0f, 30.0f)}));
  Object& squad = game.createObject("squad");
  for (int i = 0; i < 20; ++i) {
    Object& member = game.createObject("member", &squad);
    member.setTag(kTag);
    member.setPosition({random.range(-5.0f, 5.0f), 0.0f, random.range(-5.0f, 5.0f)});
  }
  const glm::vec3 probe(0.5f, 0.0f, -0.5f);
  std::vector<std::string> mismatches;
  auto check = [&](const char* when) {
    for (const glm::vec3 q : {probe, glm::vec3(20, 0, 20), glm::vec3(-100, 0, 3)})
      if (indexed(game, q) != scanned(game, q)) mismatches.push_back(when);
  };
  UpdateProbe& stage = game.createObject("stage").add<UpdateProbe>();
  stage.onUpdate = [&] {
    check("at the start");
    tagged(game, probe + glm::vec3(0.01f, 0.0f, 0.0f));
    check("after a unit is created next to the query");
    Object* nearest = indexed(game, probe);
    nearest->setActive(false);
    check("after the nearest is switched off");
    squad.setActive(false);
    check("after a parent is switched off");
    squad.setActive(true);
    check("after it is switched on again");
    indexed(game, probe)->setTag("Knight");
    check("after the nearest is retagged");
    Object* next = indexed(game, probe);
    game.remove(*next);
    EXPECT_EQ(indexed(game, probe), next) << "a removal takes effect at the end of the frame";
    check("after a removal is asked");
    stage.onUpdate = [&] { check("in the next frame"); };
  };
  game.tick(1.0 / 60.0);
  game.tick(1.0 / 60.0);
  EXPECT_TRUE(mismatches.empty()) << mismatches.front();
}

// A castle part that breaks has the mesh baked again in the update stage, which puts every
// agent back on it: one that stood where the new mesh has a hole is moved out of it.
TEST(CastleUnitIndex, FollowsAgentsPutBackOnAMeshBakedInTheMiddleOfAFrame) {
  Game game;
  battleGround(game);
  castlefixture::UnitStats still;
  still.speed = 0.0f;
  still.damage = 0.0f;
  still.minAttackDistance = 0.0f;
  Object& moved = addUnit(game, Side::Enemy, {2.0f, 0.0f, 0.0f}, still);
  Object& other = addUnit(game, Side::Enemy, {0.0f, 0.0f, -2.4f}, still);
  for (int i = 0; i < 20; ++i) addUnit(game, Side::Enemy, {-20.0f + 2.0f * static_cast<float>(i), 0.0f, 25.0f}, still);
  const glm::vec3 from(0.0f);
  Object* before = nullptr;
  Object* after = nullptr;
  UpdateProbe& stage = game.createObject("stage").add<UpdateProbe>();
  stage.onUpdate = [&] {
    before = indexed(game, from);
    NavMeshSource source = game.navigation().source();
    source.obstacles.push_back(Box{{2.0f, 1.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), {2.5f, 1.0f, 1.0f}});
    game.navigation().build(source);
    after = indexed(game, from);
    EXPECT_EQ(after, scanned(game, from));
    stage.onUpdate = nullptr;
  };
  game.tick(1.0 / 60.0);
  EXPECT_EQ(before, &moved);
  EXPECT_EQ(after, &other) << "moved to (" << moved.position().x << ", " << moved.position().z << ")";
}

TEST(CastleUnitIndex, ABuiltGridServesTheWholeFrameAndTheNextFrameSeesNewPositions) {
  Game game;
  Object& a = tagged(game, {10, 0, 0});
  for (int i = 0; i < 30; ++i) tagged(game, {50.0f + static_cast<float>(i), 0.0f, 50.0f});
  Object& b = tagged(game, {20, 0, 0});
  game.tick(1.0 / 60.0);
  EXPECT_EQ(indexed(game, {0, 0, 0}), &a);
  // Units move in the navigation stage of the next frame: here by hand between frames.
  a.setPosition({30, 0, 0});
  game.tick(1.0 / 60.0);
  EXPECT_EQ(indexed(game, {0, 0, 0}), &b);
  EXPECT_EQ(indexed(game, {0, 0, 0}), scanned(game, {0, 0, 0}));
}

// A running battle of `count` units, half a side, checked after each frame's update stage
// against the scan over each unit's attack tag: how many targets were not the unit the scan
// picks in this frame, and how many were neither that nor the one it picked a frame before.
struct TargetCheck {
  int checked = 0, notNow = 0, notNowNorBefore = 0, listMismatches = 0;
  bool thinned = false;
};

TargetCheck checkTargets(int count, int frames) {
  Game game;
  battleGround(game);
  Random random(11);
  std::vector<ObjectRef> units;
  for (int i = 0; i < count; ++i) {
    const Side side = i % 2 ? Side::Enemy : Side::Player;
    const float x = side == Side::Player ? random.range(-28.0f, -2.0f) : random.range(2.0f, 28.0f);
    units.emplace_back(&addUnit(game, side, {x, 0.0f, random.range(-28.0f, 28.0f)}));
  }
  TargetCheck result;
  std::vector<ObjectRef> before(units.size());
  class Checker : public Component {
   public:
    std::function<void()> check;
    void lateUpdate() override { check(); }
  };
  game.createObject("checker").add<Checker>().check = [&] {
    for (size_t i = 0; i < units.size(); ++i) {
      Object* unit = units[i].get();
      if (!unit) continue;
      Character& c = unitOf(*unit);
      Object* expected = Character::findNearest(game.findAllWithTag(c.attackTag), unit->position());
      ++result.checked;
      if (!c.currentTarget.is(expected)) {
        ++result.notNow;
        if (!(c.currentTarget == before[i])) ++result.notNowNorBefore;
      }
      before[i] = expected;
      if (c.enemies() != game.findAllWithTag(c.attackTag)) ++result.listMismatches;
    }
    result.thinned = result.thinned || game.navigation().thinned();
  };
  castlefixture::runFrames(game, frames);
  return result;
}

TEST(CastleUnitIndex, EveryUnitTargetsWhatTheScanPicksInABattle) {
  const TargetCheck check = checkTargets(240, 240);
  EXPECT_FALSE(check.thinned);
  EXPECT_GT(check.checked, 240 * 100);
  EXPECT_EQ(check.notNow, 0);
  EXPECT_EQ(check.listMismatches, 0);
}

// Above the crowd's thinning threshold a unit with a target looks again only in every other
// frame: its target may be a frame old, never older.
TEST(CastleUnitIndex, InAThinnedBattleATargetIsAtMostAFrameOld) {
  const int count = static_cast<int>(Navigation::kThinCrowdAbove) + 100;
  const TargetCheck check = checkTargets(count, 120);
  EXPECT_TRUE(check.thinned);
  EXPECT_GT(check.checked, count * 60);
  EXPECT_EQ(check.notNowNorBefore, 0);
}

}  // namespace
}  // namespace outposts
