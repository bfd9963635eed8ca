/*
 * Checks how a single base behaves from frame to frame: its name and look at creation, its size,
 * growth, counters, selection, highlight and the launching of troops. The tests build bases with
 * addBase, set fields of baseManager directly in place of player input, run frames and read the
 * result back. Creation results are there as soon as addBase returns, while size, counters, tint
 * and orders need a frame. An order is a set of fields that the base picks up on its next frame,
 * reporting in the log whether troops left.
 */
#include "battle/baseManager.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/gameManager.h"
#include "battle/globalTouchManager.h"

namespace outposts {
namespace {

using namespace fixture;

// A wrong prefix is only recorded, since the fatal checks of GoogleTest cannot be used in a
// function that returns a value. The digits behind the prefix are then parsed.
int numberAfter(const std::string& name, const std::string& prefix) {
  EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
  return std::stoi(name.substr(prefix.size()));
}

// The look entry is 2 * (level - 1), plus 1 for aerial: level 3 aerial gives 2 * 2 + 1 = 5. The
// neutral look has the same layout as those of the other sides.
TEST(BaseCreationTest, NameLookAndPopulationFollowSideKindAndLevel) {
  const struct {
    baseSide side;
    baseType kind;
    int32_t level;
    const char* prefix;
    int entry;
  } cases[] = {
      {baseSide::neutral, baseType::ground, 1, "__NeutralGroundBase_", 0},
      {baseSide::neutral, baseType::aerial, 1, "__NeutralAerialBase_", 1},
      {baseSide::captured, baseType::ground, 2, "__PlayerGroundBase_", 2},
      {baseSide::captured, baseType::aerial, 2, "__PlayerAerialBase_", 3},
      {baseSide::enemy, baseType::ground, 3, "__EnemyGroundBase_", 4},
      {baseSide::enemy, baseType::aerial, 3, "__EnemyAerialBase_", 5},
      {baseSide::outlander, baseType::ground, 1, "__OutlanderGroundBase_", 0},
      {baseSide::outlander, baseType::aerial, 3, "__OutlanderAerialBase_", 5},
  };
  for (const auto& c : cases) {
    Game game;
    Object& base = addBase(game, c.side, c.kind, 1, 50, 13, c.level);
    // Comes after addBase because the trace shows the generated name.
    SCOPED_TRACE(base.name());
    const int number = numberAfter(base.name(), c.prefix);
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 999);
    EXPECT_EQ(baseOf(base).baseCurrentPopulation, 13);
    EXPECT_EQ(base.get<Renderer>()->material.name, lookName(c.side, c.entry));
  }
}

// Level 4 aerial would be entry 2 * 3 + 1 = 7, past the six looks of a side, so the base must stay
// on entry 1, the first one for its kind.
TEST(BaseCreationTest, OutOfRangeLevelKeepsTheLookOfTheKind) {
  Game game;
  Object& base = addBase(game, baseSide::enemy, baseType::aerial, 1, 50, 0, 4);
  EXPECT_EQ(base.get<Renderer>()->material.name, lookName(baseSide::enemy, 1));
}

// The selection objects are hidden at creation, before any frame, and for player bases only. The
// population counter follows one frame later: shown for the player, hidden for the enemy.
TEST(BaseCreationTest, PlayerBaseHidesItsSelectionAndShowsItsCount) {
  Game game;
  Object& player = addBase(game, baseSide::captured, baseType::ground, 1, 50, 7);
  Object& enemy = addBase(game, baseSide::enemy, baseType::ground, 2, 50, 7);
  EXPECT_FALSE(baseOf(player).selectedUnitBubble->activeSelf());
  EXPECT_FALSE(baseOf(player).selectedUnitCounter->activeSelf());
  EXPECT_TRUE(baseOf(enemy).selectedUnitBubble->activeSelf());  // untouched
  runFrames(game, 1);
  EXPECT_TRUE(baseOf(player).populationCounter->activeSelf());
  EXPECT_EQ(baseOf(player).populationCounter->get<TextMesh>()->text, "7");
  EXPECT_FALSE(baseOf(enemy).populationCounter->activeSelf());
}

// The rows sit on both sides of the limits 30, 60 and 100, each of which still belongs to the
// smaller class. As bases grow, their counter's own scale shrinks.
TEST(BaseSizeTest, CapacityClassesSetBaseAndCounterScale) {
  const struct {
    int32_t capacity;
    float base;
    float counter;
  } cases[] = {{1, 1.9f, 0.5f},   {30, 1.9f, 0.5f},   {31, 2.3f, 0.41f},      {60, 2.3f, 0.41f},
               {61, 2.7f, 0.36f}, {100, 2.7f, 0.36f}, {101, 3.1f, 0.32f}, {1000000, 3.1f, 0.32f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    Game game;
    Object& base = addBase(game, baseSide::neutral, baseType::ground, 1, c.capacity, 0);
    // Set to 2 so that the factor shows: it must multiply the width and depth of the base, while
    // the counter's scale is expected without it.
    baseOf(base).baseScaleCorrection = 2.0f;
    runFrames(game, 1);
    EXPECT_FLOAT_EQ(base.localScale().x, c.base * 2.0f);
    EXPECT_FLOAT_EQ(base.localScale().y, 0.002f);
    EXPECT_FLOAT_EQ(base.localScale().z, c.base * 2.0f);
    EXPECT_EQ(baseOf(base).populationCounter->localScale(), glm::vec3(c.counter));
  }
}

// Growth gathers in breedFactor, and a unit appears once it passes 1. At 0.83 a frame the second
// frame reaches 1.67, adds one unit and resets to 0, so the surplus 0.67 is lost and not carried
// over.
TEST(BaseGrowthTest, AddsAtMostOneUnitAFrameAndDropsTheExcess) {
  Game game;
  Object& base = addBase(game, baseSide::enemy, baseType::ground, 1, 100, 0);
  baseOf(base).baseProductionSpeed = 50.0f;  // 0.83 units a frame at 60 frames a second
  runFrames(game, 1);
  EXPECT_EQ(baseOf(base).baseCurrentPopulation, 0);
  runFrames(game, 1);
  EXPECT_EQ(baseOf(base).baseCurrentPopulation, 1);
  EXPECT_FLOAT_EQ(baseOf(base).breedFactor, 0.0f);
  baseOf(base).baseProductionSpeed = 1000.0f;  // however fast: one unit a frame
  // Ten frames at about 16.7 units each add just 10, making 11. Capacity 100 is far enough away
  // not to be the limit.
  runFrames(game, 10);
  EXPECT_EQ(baseOf(base).baseCurrentPopulation, 11);
}

TEST(BaseGrowthTest, SpeedOneGivesALittleLessThanOneUnitASecond) {
  // Frames of 1/16 s sum exactly: 16 frames reach 1, which is not yet more than 1, so each
  // unit takes 17 frames.
  Game game;
  Object& base = addBase(game, baseSide::captured, baseType::ground, 1, 100, 0);
  // Nine units are complete after 9 * 17 = 153 frames and the tenth on frame 170, so 169 is the
  // last frame that still shows 9.
  runFrames(game, 169, 0.0625);
  EXPECT_EQ(baseOf(base).baseCurrentPopulation, 9);
  runFrames(game, 1, 0.0625);
  EXPECT_EQ(baseOf(base).baseCurrentPopulation, 10);
}

// Each row has a single reason not to grow: the neutral and the finished one have room for 45 more
// units. A population above capacity is left as it is, not cut down to 5.
TEST(BaseGrowthTest, StopsAtCapacityForNeutralsAndWhenTheBattleIsFinished) {
  const struct {
    const char* name;
    baseSide side;
    int32_t capacity;
    int32_t population;
    bool finished;
  } cases[] = {
      {"at capacity", baseSide::enemy, 5, 5, false},
      {"above capacity", baseSide::captured, 5, 9, false},
      {"neutral", baseSide::neutral, 50, 5, false},
      {"finished", baseSide::outlander, 50, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    game.shared<gameManager::Shared>().GameIsFinished = c.finished;
    Object& base = addBase(game, c.side, baseType::ground, 1, c.capacity, c.population);
    // Fast enough for a unit on each frame, so 20 frames would show clearly if growth were not
    // blocked.
    baseOf(base).baseProductionSpeed = 100.0f;
    runFrames(game, 20);
    EXPECT_EQ(baseOf(base).baseCurrentPopulation, c.population);
  }
}

// The correction happens in the frame after the change: -4 becomes 1, not 0 and not 4. A neutral
// base gets its text updated, but the visibility of its counter is left as it was set up.
TEST(BaseCounterTest, NegativePopulationBecomesOneAndNeutralCountsAsIs) {
  Game game;
  Object& enemy = addBase(game, baseSide::enemy, baseType::ground, 1, 0, 0);
  Object& neutral = addBase(game, baseSide::neutral, baseType::ground, 2, 0, 0);
  runFrames(game, 1);
  baseOf(enemy).baseCurrentPopulation = -4;
  baseOf(neutral).baseCurrentPopulation = 12;
  runFrames(game, 1);
  EXPECT_EQ(baseOf(enemy).baseCurrentPopulation, 1);
  EXPECT_EQ(baseOf(neutral).populationCounter->get<TextMesh>()->text, "12");
  EXPECT_TRUE(baseOf(neutral).populationCounter->activeSelf());  // the map's visibility
}

// Setting showPopulationAfterAttack, as a failed attack by the player does, reveals the count. The
// second flag is false while the three seconds run and true once they are over.
TEST(BaseCounterTest, GlanceShowsAHostileCountForThreeSeconds) {
  Game game;
  Object& enemy = addBase(game, baseSide::enemy, baseType::ground, 1, 0, 6);
  runFrames(game, 1);
  ASSERT_FALSE(baseOf(enemy).populationCounter->activeSelf());
  baseOf(enemy).showPopulationAfterAttack = true;
  runFrames(game, 1);
  EXPECT_TRUE(baseOf(enemy).populationCounter->activeSelf());
  EXPECT_EQ(baseOf(enemy).populationCounter->get<TextMesh>()->text, "6");
  EXPECT_FALSE(baseOf(enemy).showPopulationAfterAttackFlag);
  runSeconds(game, 2.9);
  EXPECT_TRUE(baseOf(enemy).populationCounter->activeSelf());
  // About 3.1 s in total, just past the end of the glance; the request must have cleared itself.
  runSeconds(game, 0.2);
  EXPECT_FALSE(baseOf(enemy).showPopulationAfterAttack);
  EXPECT_TRUE(baseOf(enemy).showPopulationAfterAttackFlag);
  // One more frame, so that the base can hide its counter now that the request is gone.
  runFrames(game, 1);
  EXPECT_FALSE(baseOf(enemy).populationCounter->activeSelf());
}

// Green tells the states apart: 1 for none, 0.5 for half, 0 for full, and full wins when both
// flags are set. The count shown is 10 / 2 = 5 or all 10.
TEST(BaseSelectionTest, TintAndCountFollowTheSelection) {
  const struct {
    bool half;
    bool full;
    float green;
    bool shown;
  } cases[] = {{false, false, 1.0f, false}, {true, false, 0.5f, true}, {false, true, 0.0f, true}, {true, true, 0.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "half " << c.half << " full " << c.full);
    Game game;
    Object& base = addBase(game, baseSide::captured, baseType::ground, 1, 0, 10);
    auto& b = baseOf(base);
    // A grey that no state uses, to show which channels are written: a selected base keeps red at
    // 0.3, an unselected one goes back to 1.
    b.renderer()->material.color = Color{0.3f, 0.3f, 0.3f, 1.0f};
    b.isHalfSelected = c.half;
    b.isDoubleSelected = c.full;
    // Has to run before the frame, as the counter shows the total that this call works out from
    // the selection flags.
    b.getTotalSelectedUnits();
    runFrames(game, 1);
    const Color colour = b.renderer()->material.color;
    EXPECT_FLOAT_EQ(colour.g, c.green);
    EXPECT_FLOAT_EQ(colour.r, c.shown ? 0.3f : 1.0f);
    EXPECT_EQ(b.selectedUnitBubble->activeSelf(), c.shown);
    EXPECT_EQ(b.selectedUnitCounter->activeSelf(), c.shown);
    if (c.shown) {
      EXPECT_EQ(b.selectedUnitCounter->get<TextMesh>()->text, c.full ? "10" : "5");
    }
  }
}

// Integer halving gives 1 / 2 = 0, so an order can ask for nothing. It must still be used up, with
// canCreateTroops cleared, or the base would try again on each frame.
TEST(BaseSelectionTest, HalfOfOneUnitSelectsNothingAndTheOrderOnlyLogs) {
  Game game;
  Object& base = addBase(game, baseSide::captured, baseType::ground, 1, 0, 1, 1, {2});
  Object& target = addBase(game, baseSide::enemy, baseType::ground, 2, 0, 1);
  auto& b = baseOf(base);
  // A value that the call could not produce from one unit, so leaving it alone can be told from
  // computing it again.
  b.totalSelectedUnit = 99;
  b.getTotalSelectedUnits();  // no selection: unchanged
  EXPECT_EQ(b.totalSelectedUnit, 99);
  b.isHalfSelected = true;
  b.getTotalSelectedUnits();
  EXPECT_EQ(b.totalSelectedUnit, 0);
  b.canCreateTroops = true;
  b.orderSender = &base;
  b.orderTarget = &target;
  runFrames(game, 1);
  EXPECT_FALSE(b.canCreateTroops);
  EXPECT_TRUE(game.log().contains("there is no troop in the base. please wait a little ;)"));
  EXPECT_FALSE(game.log().contains("troops created"));
  EXPECT_TRUE(game.findAllWithTag("Troop").empty());
}

TEST(BaseHighlightTest, PulseIsATriangleBetweenHalfAndOne) {
  Game game;
  Object& lit = addBase(game, baseSide::neutral, baseType::ground, 1, 0, 0);
  Object& plain = addBase(game, baseSide::enemy, baseType::ground, 2, 0, 0);
  baseOf(lit).isHighlighted = true;
  plain.get<Renderer>()->material.color.a = 0.2f;
  float lowest = 1.0f, highest = 0.0f;
  // 90 frames are 1.5 s, more than one full period, so both ends of the pulse are met.
  for (int i = 0; i < 90; ++i) {
    runFrames(game, 1);
    const float t = game.clock().time() / 1.2f;
    const float alpha = lit.get<Renderer>()->material.color.a;
    EXPECT_NEAR(alpha, 1.0f - std::abs(t - std::floor(t) - 0.5f), 1e-5f);
    lowest = std::min(lowest, alpha);
    highest = std::max(highest, alpha);
  }
  EXPECT_LT(lowest, 0.52f);
  EXPECT_GT(highest, 0.98f);
  EXPECT_FLOAT_EQ(plain.get<Renderer>()->material.color.a, 1.0f);
}

// The order of the player: a launch from the sender to the target of the order.
struct OrderFixture {
  // Must stay the first member: members are initialised in the order of declaration, and both
  // bases are created in this game.
  Game game;
  // Node 2, the target, is within reach. The sender has room to breed, but at about one unit a
  // second a few frames do not change its 10 units.
  Object& sender = addBase(game, baseSide::captured, baseType::ground, 1, 100, 10, 1, {2});
  Object& target = addBase(game, baseSide::enemy, baseType::ground, 2, 100, 0, 1, {}, {5, 0, 0});
  // Only fills in the fields; nothing leaves until the next frame runs.
  void order(int32_t units) {
    auto& b = baseOf(sender);
    b.totalSelectedUnit = units;
    b.canCreateTroops = true;
    b.orderSender = &sender;
    b.orderTarget = &target;
  }
};

// The base holds 10. A selection counted before an attack thinned the base asks for more
// than it holds: the whole garrison leaves, and no more.
TEST(BaseOrderTest, WholeGarrisonLeavingOpensTheGoodRetreatWindow) {
  // The number carried is the smaller of the order and the garrison, so 14 and 1000 both send 10.
  // The window opens when nobody stays behind; with 9 sent, one unit remains and it stays shut.
  const struct {
    int32_t units;
    int32_t carried;
    bool window;
  } cases[] = {{10, 10, true}, {9, 9, false}, {4, 4, false}, {14, 10, true}, {1000, 10, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    OrderFixture f;
    runFrames(f.game, 1);
    f.order(c.units);
    runFrames(f.game, 1);
    auto& b = baseOf(f.sender);
    EXPECT_TRUE(f.game.log().contains("troops created"));
    EXPECT_EQ(b.goodRetreatBonus, c.window);
    EXPECT_EQ(b.baseCurrentPopulation, 10 - c.carried);
    const auto columns = f.game.findAllWithTag("Troop");
    ASSERT_EQ(columns.size(), 1u);
    auto& mover = moverOf(*columns[0]);
    EXPECT_TRUE(mover.destination.is(&f.target));
    EXPECT_TRUE(mover.startPoint.is(&f.sender));
    EXPECT_EQ(mover.troopPower, c.carried);
    EXPECT_EQ(mover.troopAlliance, troopSide::player);
    // If 14 had been taken from 10, the population would be -4 and the next frame would correct it
    // to 1, a unit out of nothing. This frame gives such a correction the chance to show.
    runFrames(f.game, 1);
    EXPECT_EQ(b.baseCurrentPopulation, 10 - c.carried) << "a population put right afterwards made units";
  }
}

// An order that finds the base empty is not a retreat: it is logged and dropped, and the window
// stays shut although nobody is left.
TEST(BaseOrderTest, AnOrderFromABaseEmptiedSinceTheSelectionSendsNothing) {
  OrderFixture f;
  runFrames(f.game, 1);
  baseOf(f.sender).baseCurrentPopulation = 0;  // an attack took every unit after the selection
  f.order(10);
  runFrames(f.game, 1);
  EXPECT_TRUE(f.game.log().contains("there is no troop in the base. please wait a little ;)"));
  EXPECT_FALSE(f.game.log().contains("troops created"));
  EXPECT_TRUE(f.game.findAllWithTag("Troop").empty());
  EXPECT_EQ(baseOf(f.sender).baseCurrentPopulation, 0);
  EXPECT_FALSE(baseOf(f.sender).goodRetreatBonus);
}

TEST(BaseOrderTest, WindowClosesAfterItsTimer) {
  OrderFixture f;
  // Shortened to 0.5 s so that the checks at about 0.45 s and 0.55 s lie on either side of it.
  baseOf(f.sender).goodRetreatTimer = 0.5f;
  runFrames(f.game, 1);
  f.order(10);
  runFrames(f.game, 1);
  ASSERT_TRUE(baseOf(f.sender).goodRetreatBonus);
  runSeconds(f.game, 0.45);
  EXPECT_TRUE(baseOf(f.sender).goodRetreatBonus);
  runSeconds(f.game, 0.1);
  EXPECT_FALSE(baseOf(f.sender).goodRetreatBonus);
}

// With orderSender and orderTarget unset, the base takes selectedBase as the sender and
// objectTapped as the target. Three of the ten units leave, so 7 remain.
TEST(BaseOrderTest, WithoutItsOwnSenderAndTargetTheOrderUsesTheInputsSelection) {
  OrderFixture f;
  runFrames(f.game, 1);
  auto& input = f.game.shared<globalTouchManager::Shared>();
  input.selectedBase = &f.sender;
  input.objectTapped = &f.target;
  baseOf(f.sender).totalSelectedUnit = 3;
  baseOf(f.sender).canCreateTroops = true;
  runFrames(f.game, 1);
  const auto columns = f.game.findAllWithTag("Troop");
  ASSERT_EQ(columns.size(), 1u);
  EXPECT_TRUE(moverOf(*columns[0]).destination.is(&f.target));
  EXPECT_EQ(baseOf(f.sender).baseCurrentPopulation, 7);
}

}  // namespace
}  // namespace outposts
