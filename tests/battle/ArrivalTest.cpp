/*
 * Checks what happens when a column of troops reaches a base: it joins a garrison of its own side
 * or fights the garrison of another. Apart from one test that lets the column march, the cases
 * launch it through columnAt and call unloadAndDestroy at once, so the outcome can be read without
 * running a frame. Results come from the base's baseManager, the counters in gameManager::Shared,
 * the log and objects found by name. The selection cases also fill globalTouchManager::Shared,
 * which an attack on the tapped base resets.
 */
#include <string>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/globalTextMeshManager.h"
#include "battle/globalTouchManager.h"
#include "battle/troopMover.h"
#include "effects/DeleteParticles.h"

namespace outposts {
namespace {

using namespace fixture;

// A column of `side` from a sender of kind `kind`, aimed at `target`, with `units` units.
troopMover& columnAt(Game& game, Object& target, troopSide side, baseType kind, int32_t units) {
  // The sender gets the same side as its column; a side that is neither player nor enemy becomes
  // outlander.
  const baseSide owner = side == troopSide::player ? baseSide::captured
                         : side == troopSide::enemy ? baseSide::enemy
                                                    : baseSide::outlander;
  // Capacity 0 keeps the sender from breeding, because growth stops at or above capacity. `kind`
  // reaches the column only through this base, as launchColumn is not given it separately.
  Object& sender = addBase(game, owner, kind, 100, 0, units, 1, {}, {0, 0, -20});
  return *launchColumn(game, baseOf(sender).troops, sender, target, side, units);
}

// Filled by position, both in statsOf and in the tables below, so the order of the fields matters.
// The defaulted comparison lets one EXPECT_EQ check all the counters, including those that must
// stay 0.
struct Stats {
  int32_t baseCaptured, unitDestroyed, baseLost, unitLost, successfullRetreat;
  bool operator==(const Stats&) const = default;
};
// Returns a copy, so a later fight in the same game does not change a result already taken.
Stats statsOf(Game& game) {
  const auto& s = game.shared<gameManager::Shared>();
  return {s.baseCaptured, s.unitDestroyed, s.baseLost, s.unitLost, s.successfullRetreat};
}
// GoogleTest uses this operator to print a failed comparison in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Stats& s) {
  return out << "captured " << s.baseCaptured << " destroyed " << s.unitDestroyed << " lost bases " << s.baseLost
             << " lost units " << s.unitLost << " retreats " << s.successfullRetreat;
}

// Null when no retreat text has been created, which the tests use as proof that the window played
// no part.
Object* retreatText(Game& game) { return game.find("RetreatText"); }

// The rows fit one rule: the garrison is worth P0 * F * m, and the base falls only to a larger
// attack. A taken base keeps the surplus: 15 against 10 leaves 5. A held base gets the remainder
// divided back and rounded down: 15 against 10 * 2 = 20 leaves 5 / 2 = 2. A tie, 10 against 10,
// leaves an empty base with its old side.
TEST(CombatTest, WorkedFights) {
  const struct {
    // Garrison, fortification, kind factor (1 for equal kinds, 2 for different ones) and attacking
    // units.
    int32_t p0, f, m, a;
    // An open window halves the attack first, rounding down: 9 becomes 4 and takes the empty base
    // with 4, while 1 becomes 0 and takes nothing. The retreat is counted and its text shown in
    // both cases.
    bool window;
    bool captured;
    int32_t garrison;
    const char* retreatText;  // null: none
  } cases[] = {
      {10, 1, 1, 15, false, true, 5, nullptr},
      {10, 2, 1, 15, false, false, 2, nullptr},
      {10, 1, 2, 15, false, false, 2, nullptr},
      {10, 1, 1, 10, false, false, 0, nullptr},
      {10, 1, 1, 11, false, true, 1, nullptr},
      {0, 1, 1, 9, true, true, 4, "4 Killed in Retreat!"},
      {0, 3, 2, 1, true, false, 0, "0 Killed in Retreat!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "P0 " << c.p0 << " F " << c.f << " m " << c.m << " A " << c.a);
    Game game;
    Object& base = addBase(game, baseSide::enemy, baseType::ground, 1, 0, c.p0, c.f, {}, {3, 0, 4});
    baseOf(base).goodRetreatBonus = c.window;
    // The base is ground in each row, so an aerial column is what makes the factor 2.
    troopMover& column =
        columnAt(game, base, troopSide::player, c.m == 1 ? baseType::ground : baseType::aerial, c.a);
    // A copy of the name, because a capture renames the base and the log line is expected to carry
    // the old one.
    const std::string before = base.name();
    // Taken while the column still exists; after the frame that removes it, `column` must not be
    // used and only this reference can tell that it is gone.
    ObjectRef columnRef = &column.object();
    column.unloadAndDestroy(base);
    EXPECT_TRUE(game.log().contains("We have " + std::to_string(c.a) +
                                    " unit inside and have reached to our destinaton base: " + before +
                                    ". What's next?"));
    EXPECT_EQ(baseOf(base).baseCurrentPopulation, c.garrison);
    EXPECT_EQ(baseOf(base).baseAlliance, c.captured ? baseSide::captured : baseSide::enemy);
    EXPECT_EQ(base.name() != before, c.captured);
    EXPECT_EQ(statsOf(game).successfullRetreat, c.window ? 1 : 0);
    Object* text = retreatText(game);
    // Fatal on purpose: if a text appeared where none is expected, the comparison below would be
    // handed a null pointer.
    ASSERT_EQ(text != nullptr, c.retreatText != nullptr);
    if (text) {
      EXPECT_EQ(text->get<globalTextMeshManager>()->textOutput, c.retreatText);
      EXPECT_EQ(text->position(), base.position());
      const glm::vec3 forward = text->forward();  // lying flat: forward points down
      EXPECT_NEAR(forward.y, -1.0f, 1e-5f);
    }
    runFrames(game, 1);
    EXPECT_FALSE(columnRef);  // removed at the end of the frame
  }
}

// The only case here in which the column gets to the base by itself. The numbers are those of the
// first worked fight, 15 against 10, so the march must end in the same 5.
TEST(CombatTest, RealColumnArrivingFightsTheBase) {
  Game game;
  Object& base = addBase(game, baseSide::enemy, baseType::ground, 1, 0, 10, 1, {}, {0, 0.21f, 0});
  troopMover& column = columnAt(game, base, troopSide::player, baseType::ground, 15);
  ObjectRef ref = &column.object();
  // The loop ends as soon as the column is removed; the limit of 2000 frames turns a column that
  // never arrives into a failure instead of a hang.
  for (int i = 0; i < 2000 && ref; ++i) runFrames(game, 1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(baseOf(base).baseAlliance, baseSide::captured);
  EXPECT_EQ(baseOf(base).baseCurrentPopulation, 5);
}

// Only fights with the player on one side are counted. A capture by the player adds one base and
// the garrison it held as destroyed; a capture from the player adds the same two figures as
// losses. When a base holds, the units counted equal the attack, 4 in {0, 4, 0, 0, 0}. Fights
// between the other sides leave all counters at 0.
TEST(CombatTest, CaptureAndHoldCountStatisticsBySide) {
  const struct {
    const char* name;
    baseSide s0;
    baseType baseKind;
    troopSide attacker;
    baseType attackerKind;
    int32_t p0, a;
    baseSide after;
    const char* prefix;  // null: the base holds
    Stats stats;
    // True only where an attack by the player fails: the player then gets a short look at the
    // count of a base that stays hostile or neutral.
    bool glance;
  } cases[] = {
      {"enemy takes neutral", baseSide::neutral, baseType::ground, troopSide::enemy, baseType::ground, 5, 8,
       baseSide::enemy, "__EnemyGroundBase_", {0, 0, 0, 0, 0}, false},
      {"enemy takes outlander", baseSide::outlander, baseType::ground, troopSide::enemy, baseType::ground, 5, 8,
       baseSide::enemy, "__EnemyGroundBase_", {0, 0, 0, 0, 0}, false},
      {"enemy takes player", baseSide::captured, baseType::ground, troopSide::enemy, baseType::ground, 5, 8,
       baseSide::enemy, "__EnemyGroundBase_", {0, 0, 1, 5, 0}, false},
      {"outlander takes player aerial", baseSide::captured, baseType::aerial, troopSide::outlander,
       baseType::aerial, 5, 8, baseSide::outlander, "__OutlanderAerialBase_", {0, 0, 1, 5, 0}, false},
      {"outlander takes enemy aerial by ground", baseSide::enemy, baseType::aerial, troopSide::outlander,
       baseType::ground, 2, 5, baseSide::outlander, "__OutlanderAerialBase_", {0, 0, 0, 0, 0}, false},
      {"player takes neutral", baseSide::neutral, baseType::ground, troopSide::player, baseType::ground, 5, 8,
       baseSide::captured, "__PlayerGroundBase_", {1, 5, 0, 0, 0}, false},
      {"player takes enemy aerial", baseSide::enemy, baseType::aerial, troopSide::player, baseType::aerial, 6, 7,
       baseSide::captured, "__PlayerAerialBase_", {1, 6, 0, 0, 0}, false},
      {"player fails on enemy", baseSide::enemy, baseType::ground, troopSide::player, baseType::ground, 10, 4,
       baseSide::enemy, nullptr, {0, 4, 0, 0, 0}, true},
      {"player fails on neutral", baseSide::neutral, baseType::ground, troopSide::player, baseType::ground, 10, 3,
       baseSide::neutral, nullptr, {0, 3, 0, 0, 0}, true},
      {"enemy fails on player", baseSide::captured, baseType::ground, troopSide::enemy, baseType::ground, 10, 4,
       baseSide::captured, nullptr, {0, 0, 0, 4, 0}, false},
      {"outlander fails on neutral", baseSide::neutral, baseType::ground, troopSide::outlander, baseType::ground,
       10, 4, baseSide::neutral, nullptr, {0, 0, 0, 0, 0}, false},
      {"enemy fails on outlander", baseSide::outlander, baseType::ground, troopSide::enemy, baseType::ground, 10, 4,
       baseSide::outlander, nullptr, {0, 0, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    // Fortification is 1 in all rows, so only a difference in kind changes the odds: 2 aerial
    // defenders count as 4 against 5 ground units, and the base still falls.
    Object& base = addBase(game, c.s0, c.baseKind, 1, 0, c.p0, 1);
    troopMover& column = columnAt(game, base, c.attacker, c.attackerKind, c.a);
    const std::string before = base.name();
    column.unloadAndDestroy(base);
    EXPECT_EQ(statsOf(game), c.stats);
    EXPECT_EQ(baseOf(base).baseAlliance, c.after);
    EXPECT_EQ(baseOf(base).showPopulationAfterAttack, c.glance);
    if (c.prefix) {
      // Searching backwards from position 0 can match only at the start, so this is a test for the
      // prefix. It is fatal because the number is cut off behind the prefix next.
      ASSERT_EQ(base.name().rfind(c.prefix, 0), 0u) << base.name();
      const int number = std::stoi(base.name().substr(std::string(c.prefix).size()));
      EXPECT_GE(number, 1);
      EXPECT_LT(number, 100000);
      // The look of the new side at the base's level and kind.
      EXPECT_EQ(base.get<Renderer>()->material.name, lookName(c.after, c.baseKind == baseType::aerial ? 1 : 0));
      EXPECT_NE(game.find("baseCaptureFx"), nullptr);
    } else {
      EXPECT_EQ(base.name(), before);
      EXPECT_EQ(game.find("baseCaptureFx"), nullptr);
    }
  }
}

// One aerial defender at level 2 is worth 2, so 9 attackers leave 7. The look must be entry 3,
// aerial at level 2; entry 1 would mean that the capture had reset the level.
TEST(CombatTest, CaptureKeepsTheLevelAndTheEffectRemovesItself) {
  Game game;
  Object& base = addBase(game, baseSide::neutral, baseType::aerial, 1, 0, 1, 2, {}, {1, 2, 3});
  // A turned base away from the origin, so that an effect created with default position or
  // rotation would be noticed.
  base.setEulerAngles({0, 30, 0});
  columnAt(game, base, troopSide::enemy, baseType::aerial, 9).unloadAndDestroy(base);
  EXPECT_EQ(baseOf(base).baseCurrentPopulation, 7);
  EXPECT_EQ(base.get<Renderer>()->material.name, lookName(baseSide::enemy, 3));
  Object* fx = game.find("baseCaptureFx");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->position(), base.position());
  EXPECT_NEAR(fx->yaw(), 30.0f, 1e-3f);
  ASSERT_NE(fx->get<DeleteParticles>(), nullptr);
  const double lifetime = fx->get<DeleteParticles>()->lifetime;
  // Keeps the next run well above zero: the effect is looked at 0.1 s before and 0.1 s after its
  // lifetime.
  ASSERT_GT(lifetime, 0.2);
  ObjectRef effect = fx;
  runSeconds(game, lifetime - 0.1);
  EXPECT_TRUE(effect);
  runSeconds(game, 0.2);
  EXPECT_FALSE(effect);
}

// A column of the other kind counts half, rounded down: 7 units add 3 and 9 add 4. The base has
// capacity 0 and starts with 20, so arriving units are not cut off at the capacity.
TEST(ArrivalReinforceTest, FriendlyColumnAddsItsUnitsOrHalfOfThemForTheOtherKind) {
  const struct {
    baseSide side;
    baseType baseKind;
    troopSide column;
    baseType columnKind;
    int32_t units;
    int32_t added;
  } cases[] = {
      {baseSide::captured, baseType::ground, troopSide::player, baseType::ground, 7, 7},
      {baseSide::captured, baseType::ground, troopSide::player, baseType::aerial, 7, 3},
      {baseSide::enemy, baseType::aerial, troopSide::enemy, baseType::aerial, 5, 5},
      {baseSide::outlander, baseType::aerial, troopSide::outlander, baseType::ground, 9, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    Game game;
    Object& base = addBase(game, c.side, c.baseKind, 1, 0, 20);
    baseOf(base).goodRetreatBonus = true;  // a friendly arrival is no attack
    const std::string before = base.name();
    columnAt(game, base, c.column, c.columnKind, c.units).unloadAndDestroy(base);
    EXPECT_EQ(baseOf(base).baseCurrentPopulation, 20 + c.added);
    EXPECT_EQ(baseOf(base).baseAlliance, c.side);
    EXPECT_EQ(base.name(), before);
    EXPECT_EQ(statsOf(game), (Stats{0, 0, 0, 0, 0}));
    EXPECT_EQ(retreatText(game), nullptr);
  }
}

// The selection must go whether the base holds (3 against 10) or falls (30 against 10), since the
// units it was counted from have changed.
TEST(CombatTest, AttackOnTheTappedBaseClearsTheSelection) {
  const struct {
    int32_t attack;
    bool falls;
  } cases[] = {{3, false}, {30, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attack);
    Game game;
    Object& base = addBase(game, baseSide::captured, baseType::ground, 1, 0, 10);
    auto& input = game.shared<globalTouchManager::Shared>();
    input.baseObjects = {&base};
    input.selectedBase = &base;
    input.selectionLevel = 2;
    input.objectTapped = &base;
    baseOf(base).isDoubleSelected = true;
    // A player base hides both objects when it is created. They are switched on here so that the
    // case where the base holds can show them left alone.
    baseOf(base).selectedUnitBubble->setActive(true);
    baseOf(base).selectedUnitCounter->setActive(true);
    columnAt(game, base, troopSide::enemy, baseType::ground, c.attack).unloadAndDestroy(base);
    EXPECT_EQ(baseOf(base).baseAlliance, c.falls ? baseSide::enemy : baseSide::captured);
    EXPECT_TRUE(game.log().contains("Deselected all bases !"));
    EXPECT_FALSE(input.selectedBase);
    EXPECT_EQ(input.selectionLevel, 0);
    EXPECT_FALSE(baseOf(base).isDoubleSelected);
    EXPECT_EQ(baseOf(base).selectedUnitBubble->activeSelf(), !c.falls);  // hidden only on a capture
    EXPECT_EQ(baseOf(base).selectedUnitCounter->activeSelf(), !c.falls);
  }
}

// The attacked base even changes sides here, yet the selection stays, because what counts is
// whether the attacked base is the one in objectTapped.
TEST(CombatTest, AttackOnAnUntappedBaseLeavesTheSelection) {
  Game game;
  Object& selected = addBase(game, baseSide::captured, baseType::ground, 1, 0, 10);
  Object& attacked = addBase(game, baseSide::captured, baseType::ground, 2, 0, 10);
  auto& input = game.shared<globalTouchManager::Shared>();
  input.selectedBase = &selected;
  input.objectTapped = &selected;
  columnAt(game, attacked, troopSide::enemy, baseType::ground, 30).unloadAndDestroy(attacked);
  EXPECT_TRUE(input.selectedBase.is(&selected));
  EXPECT_FALSE(game.log().contains("Deselected all bases !"));
}

// The window belongs to the base and not to its owner. Sending all 6 units opens it; then 9
// enemies count as 4 and take the empty base, and the player's 11 count as 5 against those 4. Both
// attacks are counted as retreats.
TEST(CombatTest, WindowStaysOpenThroughACaptureAndHalvesEveryAttack) {
  Game game;
  // Capacity 0 matters: a base that could breed might not be empty when the first attack lands.
  Object& sender = addBase(game, baseSide::captured, baseType::ground, 1, 0, 6, 1, {2});
  Object& target = addBase(game, baseSide::enemy, baseType::ground, 2, 0, 0, 1, {}, {0, 0, 40});
  auto& b = baseOf(sender);
  runFrames(game, 1);
  b.totalSelectedUnit = 6;
  b.canCreateTroops = true;
  b.orderSender = &sender;
  b.orderTarget = &target;
  runFrames(game, 1);
  ASSERT_TRUE(b.goodRetreatBonus);
  columnAt(game, sender, troopSide::enemy, baseType::ground, 9).unloadAndDestroy(sender);
  EXPECT_EQ(b.baseAlliance, baseSide::enemy);
  EXPECT_EQ(b.baseCurrentPopulation, 4);
  EXPECT_TRUE(b.goodRetreatBonus);
  columnAt(game, sender, troopSide::player, baseType::ground, 11).unloadAndDestroy(sender);
  EXPECT_EQ(b.baseCurrentPopulation, 1);  // 4 − 11 / 2 = −1: taken back with 1
  EXPECT_EQ(b.baseAlliance, baseSide::captured);
  EXPECT_EQ(statsOf(game).successfullRetreat, 2);
  // No frame ran between the two attacks, so the window had no time to close; these seconds let
  // its timer run out.
  runSeconds(game, 2.1);
  EXPECT_FALSE(b.goodRetreatBonus);
}

}  // namespace
}  // namespace outposts
