// The command input: taps on bases select, order and clear, through real mouse presses
// and touches read by globalTouchManager in a small battle map seen by the top-down camera.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/globalTouchManager.h"
#include "battle/sceneGraph.h"
#include "battle/troopMover.h"
#include "platform/Game.h"
#include "platform/Physics.h"
#include "scenes/SceneList.h"

namespace outposts {
namespace {

using fixture::kFrame;

// The bases of the map, by the key the tests use. Ground bases list their reach; the
// aerial base builds its own (every other base) when it starts.
struct MapEntry {
  std::string key;
  baseSide side;
  baseType kind;
  int32_t node;
  // Node numbers, not indexes into kMap, and one-way: P1 lists 2, 3 and 4, which are P2, N and E.
  std::vector<int32_t> reach;
  float x, z;
};

// The gaps in the reach lists are deliberate and the "no way" rows depend on them: P2 lists only
// node 1, so it can order neither N (3) nor PA (6), and P1 does not list O (5). Adding a node to a
// list changes which rows of the table hold.
const std::vector<MapEntry> kMap = {
    {"P1", baseSide::captured, baseType::ground, 1, {2, 3, 4}, -5.0f, -2.0f},
    {"P2", baseSide::captured, baseType::ground, 2, {1}, -5.0f, 2.0f},
    {"N", baseSide::neutral, baseType::ground, 3, {}, 0.0f, 0.0f},
    {"E", baseSide::enemy, baseType::ground, 4, {}, 5.0f, 2.0f},
    {"O", baseSide::outlander, baseType::ground, 5, {}, 5.0f, -2.0f},
    {"PA", baseSide::captured, baseType::aerial, 6, {}, 0.0f, 3.5f},
};

// Holds one game and the pointers its scene builder hands out. A test calls play() first; until
// then `bases` is empty and the other pointers are null. After that press() acts as a tap and
// frames() lets time pass without one.
class TouchTest : public ::testing::Test {
 protected:
  // Builds and loads the map; every base starts with `population` units and does not grow.
  void play(int32_t population = 9, float productionSpeed = 0.0f) {
    // The two numbers are captured by value because the builder runs later, inside loadScene.
    // `this` is captured so the builder can record the objects it makes in the fixture.
    game.scenes().add("touch map", [this, population, productionSpeed](Game& g) {
      addTopDownCamera(g);
      Object& floor = g.createObject("Ground");
      floor.setTag("Deactivator");
      // Wide enough to lie under every base (x from -5 to 5, z from -2 to 3.5), so a tap that
      // misses a base but stays on the ground lands on this collider.
      floor.add<BoxCollider>().size = {16.0f, 0.1f, 9.0f};
      for (const MapEntry& entry : kMap) {
        Object& o = g.createObject("base");
        o.setTag("Base");
        o.setPosition({entry.x, 0.2f, entry.z});
        o.add<BoxCollider>();
        auto& b = o.add<baseManager>();
        b.baseAlliance = entry.side;
        b.baseAppliance = entry.kind;
        b.nodeID = entry.node;
        b.nodesInReach = entry.reach;
        b.baseCapacity = 50;
        b.baseStartingPopulation = population;
        b.baseProductionSpeed = productionSpeed;
        b.troops = makeColumnTemplate();
        // The map's keys exist only on this side: the objects themselves all share the name
        // "base", so a test can tell them apart only through this entry.
        bases[entry.key] = &o;
      }
      g.createObject("Scene graph").add<sceneGraph>();
      Object& circle = g.createObject("Selection ring");
      // The height of 0.25 differs from the other two axes so that a test can see it survive when
      // the ring is resized in x and z.
      circle.setLocalScale({1.0f, 0.25f, 1.0f});
      referee = &g.createObject("Referee").add<gameManager>();
      Object& input = g.createObject("Input");
      input.setTag("GlobalTouchManager");
      input.add<globalTouchManager>().selectionCircle = &circle;
      ring = &circle;
      ground = &floor;
    });
    game.loadScene("touch map");
    // One frame runs so the components start. After it the input has collected the bases and holds
    // the ground as its tapped object, which the tests take as their starting state.
    game.tick(kFrame);
  }

  // Aims at the centre of the object's collider, not at its position. The result is dereferenced
  // unchecked, so the object needs a collider, on itself or a child, that projects to the screen.
  glm::vec2 screenPointOf(const Object& o) {
    return *game.physics().worldToScreenPoint(o.getInChildren<Collider>()->worldCenter());
  }
  // One frame in which the primary button goes down over the object.
  void press(const Object& o) { pressAt(screenPointOf(o)); }
  // The button is still down when this returns. The next call therefore releases it before
  // pressing again, within the same input frame, so that two calls in a row count as two separate
  // presses.
  void pressAt(glm::vec2 point) {
    game.input().beginFrame();
    game.input().mouseButtonUp(MouseButton::Primary);
    game.input().mouseMoved(point);
    game.input().mouseButtonDown(MouseButton::Primary);
    game.tick(kFrame);
  }
  // Releases the button in each frame, so the press that came before is not held on while time
  // passes and no new tap is made.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      game.input().beginFrame();
      game.input().mouseButtonUp(MouseButton::Primary);
      game.tick(kFrame);
    }
  }
  // An unknown key throws from at() instead of adding an empty entry to the map.
  baseManager& base(const std::string& key) { return *bases.at(key)->get<baseManager>(); }
  globalTouchManager::Shared& selection() { return game.shared<globalTouchManager::Shared>(); }
  std::vector<Object*> columns() { return game.findAllWithTag("Troop"); }

  // Owns every object the pointers below refer to, so they are good only as long as this game and
  // its loaded scene.
  Game game;
  std::map<std::string, Object*> bases;
  Object* ring = nullptr;
  Object* ground = nullptr;
  gameManager* referee = nullptr;
};

// Where the ring lies once a selection has been cleared. It is compared exactly, so the clearing
// code has to set this very position and not approach it.
const glm::vec3 kRingParked{-12.0f, 0.19f, 10.0f};

// Each row: the taps, then what the last one leaves — the selection, and the order the
// selected base holds (sender and target), before the base has launched it.
struct RuleCase {
  // Also becomes the name of the test, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* rule;
  // Keys of kMap, pressed in order, one frame each. A row that expects an order needs at least
  // two, because the sender is read from the tap before the last.
  std::vector<std::string> taps;
  // 0 is no selection, 1 is half of the base's units and 2 is all of them.
  int32_t level;
  std::string selected;  // "" none
  std::string orderTo;   // "" no order placed
  std::string logLine;   // "" nothing particular
};

// Listed and reported by its rule.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.rule; }

class TouchRuleTest : public TouchTest, public ::testing::WithParamInterface<RuleCase> {};

// Presses the row's bases with no spare frames between or after, because the order has to be seen
// before the base launches it at its next frame. Any extra frame here could launch or clear what
// the row expects.
TEST_P(TouchRuleTest, LastTapLeavesTheSelectionAndOrderOfItsRule) {
  const RuleCase& c = GetParam();
  play();
  for (const std::string& key : c.taps) press(*bases.at(key));

  EXPECT_EQ(selection().selectionLevel, c.level);
  EXPECT_TRUE(selection().selectedBase.is(c.selected.empty() ? nullptr : bases.at(c.selected)));
  EXPECT_TRUE(selection().objectTapped.is(bases.at(c.taps.back())));
  // Walks every base, not just the sender, so an order placed on the wrong base fails as well.
  for (const MapEntry& entry : kMap) {
    const baseManager& b = base(entry.key);
    // The sender is the second to last tap: for P1, P1, E that is index 1, P1. The check for an
    // empty `orderTo` comes first, which keeps rows with a single tap from computing an index
    // below zero.
    const bool sends = !c.orderTo.empty() && entry.key == c.taps[c.taps.size() - 2];
    EXPECT_EQ(b.canCreateTroops, sends) << entry.key;
    if (sends) {
      EXPECT_TRUE(b.orderSender.is(bases.at(entry.key)));
      EXPECT_TRUE(b.orderTarget.is(bases.at(c.orderTo)));
    }
  }
  if (!c.logLine.empty()) {
    EXPECT_TRUE(game.log().contains(c.logLine)) << c.logLine;
  }
}

// An order leaves the level as it was: P1, P1, E ends at 2. A refused order drops the selection:
// P2, P2 reaches level 2, then PA (node 6) is not in P2's list {1}, so the level falls to 0 and
// the log says why.
INSTANTIATE_TEST_SUITE_P(
    TouchRules, TouchRuleTest,
    ::testing::Values(
        RuleCase{"a_half", {"P1"}, 1, "P1", "", ""},
        RuleCase{"b_full", {"P1", "P1"}, 2, "P1", "", ""},
        RuleCase{"b_third_tap_stays_full", {"P1", "P1", "P1"}, 2, "P1", "", ""},
        RuleCase{"c1_reinforce", {"P1", "P2"}, 1, "P1", "P2", ""},
        RuleCase{"c1_no_way", {"P2", "P2", "PA"}, 0, "", "", "There is no way!"},
        RuleCase{"c2_neutral", {"P1", "N"}, 1, "P1", "N", ""},
        RuleCase{"c2_no_way", {"P2", "N"}, 0, "", "", "There is no way!"},
        RuleCase{"c3_enemy", {"P1", "P1", "E"}, 2, "P1", "E", ""},
        RuleCase{"c4_no_way_to_outlanders", {"P1", "O"}, 0, "", "", "There is no way!"},
        RuleCase{"c5_aerial_reinforce", {"PA", "P2"}, 1, "PA", "P2", ""},
        RuleCase{"c6_aerial_neutral", {"PA", "N"}, 1, "PA", "N", ""},
        RuleCase{"c7_aerial_enemy", {"PA", "PA", "E"}, 2, "PA", "E", ""},
        RuleCase{"c8_aerial_outlander", {"PA", "O"}, 1, "PA", "O", ""},
        RuleCase{"neutral_with_nothing_selected", {"N"}, 0, "", "", ""},
        RuleCase{"enemy_with_nothing_selected", {"E"}, 0, "", "", ""},
        RuleCase{"outlander_with_nothing_selected", {"O"}, 0, "", "", ""}),
    [](const ::testing::TestParamInfo<RuleCase>& row) { return std::string(row.param.rule); });

TEST_F(TouchTest, SelectionTakesHalfOrAllOfThePopulation) {
  play(9);
  press(*bases["P1"]);
  EXPECT_TRUE(base("P1").isHalfSelected);
  EXPECT_FALSE(base("P1").isDoubleSelected);
  // Half is rounded down: 9 / 2 gives 4.
  EXPECT_EQ(base("P1").totalSelectedUnit, 4);
  // Its neighbours pulse: P1 reaches P2, N and E.
  EXPECT_TRUE(base("P2").isHighlighted);
  EXPECT_TRUE(base("E").isHighlighted);
  // O is node 5, which P1 does not list.
  EXPECT_FALSE(base("O").isHighlighted);
  // The second tap raises the level to full and takes the count anew, so 4 becomes 9.
  press(*bases["P1"]);
  EXPECT_TRUE(base("P1").isDoubleSelected);
  EXPECT_TRUE(base("P1").isHalfSelected) << "the half flag stays as it was";
  EXPECT_EQ(base("P1").totalSelectedUnit, 9);
}

// Follows the count from the selection to the column: 4 of the 9 units march and 5 remain. Three
// frames are more than the launch needs, and the size check shows that they still bring only one
// column.
TEST_F(TouchTest, HalfSelectionOfNineSendsFour) {
  play(9);
  press(*bases["P1"]);
  press(*bases["E"]);
  frames(3);
  std::vector<Object*> sent = columns();
  ASSERT_EQ(sent.size(), 1u);
  const troopMover& column = *sent[0]->get<troopMover>();
  EXPECT_EQ(column.troopPower, 4);
  EXPECT_TRUE(column.destination.is(bases["E"]));
  EXPECT_TRUE(column.startPoint.is(bases["P1"]));
  EXPECT_EQ(base("P1").baseCurrentPopulation, 5);
}

TEST_F(TouchTest, FullSelectionKeepsTheCountTakenWhenSelected) {
  play(9, 6.0f);  // a unit about every 10 frames
  press(*bases["P1"]);
  press(*bases["P1"]);
  ASSERT_EQ(base("P1").totalSelectedUnit, 9);
  // Read before any growth, so the 9 selected is known to be the whole population at that moment.
  const int32_t atSelection = base("P1").baseCurrentPopulation;
  ASSERT_EQ(atSelection, 9);
  while (base("P1").baseCurrentPopulation < 11) frames(1);
  // By now the base holds at least 11. The column still takes the 9 counted at the second tap,
  // leaving 11 - 9 = 2, or more if another unit is bred in the frames that follow.
  press(*bases["E"]);
  frames(3);
  std::vector<Object*> sent = columns();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->get<troopMover>()->troopPower, 9);
  EXPECT_GE(base("P1").baseCurrentPopulation, 2) << "the grown units stay home";
  EXPECT_FALSE(base("P1").goodRetreatBonus);
}

TEST_F(TouchTest, EnemyBaseWithNothingSelectedMovesTheRingAndLogsItsName) {
  play();
  Object& enemy = *bases["E"];
  press(enemy);
  EXPECT_EQ(selection().selectionLevel, 0);
  EXPECT_TRUE(selection().selectionCircleTarget.is(&enemy));
  // The ring lies a little below the base and towards negative z: with E at (5, 0.2, 2) it goes to
  // (5, 0.15, 1.65). Its x and z scales follow the base's, while its height stays its own.
  const glm::vec3 expected = enemy.position() - glm::vec3(0.0f, 0.05f, 0.35f);
  EXPECT_NEAR(ring->position().x, expected.x, 1e-5f);
  EXPECT_NEAR(ring->position().y, expected.y, 1e-5f);
  EXPECT_NEAR(ring->position().z, expected.z, 1e-5f);
  EXPECT_NEAR(ring->localScale().x, enemy.localScale().x * 1.3f, 1e-5f);
  EXPECT_FLOAT_EQ(ring->localScale().y, 0.25f);
  EXPECT_NEAR(ring->localScale().z, enemy.localScale().z * 0.6f, 1e-5f);
  const std::string prefix = "Tapped base name: " + enemy.name() + " - ";
  bool logged = false;
  // rfind with start 0 can match only at the beginning of the line, so this is a "starts with"
  // test. The text after the dash is left open.
  for (const std::string& line : game.log().lines()) logged = logged || line.rfind(prefix, 0) == 0;
  EXPECT_TRUE(logged) << prefix;
}

// Counterpart of the enemy case: with nothing selected, a neutral base neither takes the ring nor
// gets its name logged.
TEST_F(TouchTest, NeutralBaseWithNothingSelectedLeavesTheRingAlone) {
  play();
  const glm::vec3 before = ring->position();
  press(*bases["N"]);
  EXPECT_EQ(ring->position(), before);
  EXPECT_FALSE(selection().selectionCircleTarget);
  for (const std::string& line : game.log().lines()) EXPECT_EQ(line.rfind("Tapped base name: ", 0), std::string::npos);
}

TEST_F(TouchTest, TapWithSomethingSelectedLeavesTheRingWhereItIs) {
  play();
  press(*bases["P1"]);
  // Read after the first tap, since selecting P1 is what brings the ring there.
  const glm::vec3 atP1 = ring->position();
  press(*bases["P2"]);  // an order: the ring is not moved to the target
  EXPECT_EQ(ring->position(), atP1);
  EXPECT_TRUE(selection().selectionCircleTarget.is(bases["P1"]));
}

TEST_F(TouchTest, TapOnTheDeactivatorClearsEverySelection) {
  play();
  press(*bases["P1"]);
  press(*bases["P1"]);
  // Empties the log so that the count below covers this tap alone. One message is expected for the
  // whole clearing, not one for each base.
  game.log().clear();
  pressAt({100.0f, 100.0f});  // bare ground near the corner
  EXPECT_TRUE(selection().objectTapped.is(ground));
  EXPECT_EQ(selection().selectionLevel, 0);
  EXPECT_FALSE(selection().selectedBase);
  EXPECT_FALSE(selection().selectionCircleTarget);
  for (const MapEntry& entry : kMap) {
    EXPECT_FALSE(base(entry.key).isHalfSelected || base(entry.key).isDoubleSelected || base(entry.key).isHighlighted)
        << entry.key;
  }
  EXPECT_EQ(ring->position(), kRingParked);
  EXPECT_EQ(game.log().countOf("Deselected all bases !"), 1u);
}

// The rock has a collider but neither the base tag nor the ground's, so the tap is recorded while
// the selection, its level and the orders stay as P1 left them.
TEST_F(TouchTest, TapOnAnythingElseReplacesOnlyTheTappedObject) {
  play();
  Object& rock = game.createObject("Rock");
  rock.setPosition({2.5f, 0.5f, -3.5f});
  rock.add<BoxCollider>();
  frames(1);
  press(*bases["P1"]);
  press(rock);
  EXPECT_TRUE(selection().objectTapped.is(&rock));
  EXPECT_EQ(selection().selectionLevel, 1);
  EXPECT_TRUE(selection().selectedBase.is(bases["P1"]));
  EXPECT_TRUE(base("P1").isHalfSelected);
  EXPECT_FALSE(base("P1").canCreateTroops);
}

// A miss differs from a tap on the ground: the ground clears the selection and becomes the tapped
// object, while a miss leaves even the tapped object alone.
TEST_F(TouchTest, TapThatHitsNothingChangesNothing) {
  play();
  press(*bases["P1"]);
  pressAt({1.0f, 1.0f});  // outside the ground
  EXPECT_TRUE(selection().objectTapped.is(bases["P1"]));
  EXPECT_EQ(selection().selectionLevel, 1);
}

TEST_F(TouchTest, ObjectTappedStartsAsTheDeactivator) {
  play();
  EXPECT_TRUE(selection().objectTapped.is(ground));
  EXPECT_TRUE(selection().tapEnabled);
  EXPECT_EQ(selection().baseObjects.size(), kMap.size());
}

// The mouse acts in the frame the button goes down, a finger only in the frame it lifts. The level
// is checked in between to tell the two apart.
TEST_F(TouchTest, TouchActsWhenTheFingerLifts) {
  play();
  const glm::vec2 point = screenPointOf(*bases["P1"]);
  game.input().beginFrame();
  game.input().touchBegan(1, point);
  game.tick(kFrame);
  EXPECT_EQ(selection().selectionLevel, 0);
  game.input().beginFrame();
  game.input().touchEnded(1, point);
  game.tick(kFrame);
  EXPECT_EQ(selection().selectionLevel, 1);
  EXPECT_TRUE(selection().selectedBase.is(bases["P1"]));
}

TEST_F(TouchTest, NoTapIsReadOnceTheBattleIsFinished) {
  play();
  game.shared<gameManager::Shared>().GameIsFinished = true;
  press(*bases["P1"]);
  EXPECT_EQ(selection().selectionLevel, 0);
  // The ground is still the tapped object, so the press was not even recorded, let alone turned
  // into a selection.
  EXPECT_TRUE(selection().objectTapped.is(ground));
}

TEST_F(TouchTest, NoTapIsReadWhileTapsAreDisabled) {
  play();
  selection().tapEnabled = false;
  press(*bases["P1"]);
  EXPECT_EQ(selection().selectionLevel, 0);
}

// The launch must come before the clearing, or the base would lose its order unsent. The frame
// numbers hold only while one kFrame is shorter than 0.02 s and two are not.
TEST_F(TouchTest, OrderIsClearedAfterTheLaunchAndTwoHundredthsOfASecondLater) {
  play(9);
  press(*bases["P1"]);
  press(*bases["E"]);
  // The clock still stands at the frame that read the order, so the waiting time is measured from
  // there. The 1e-9 below absorbs rounding in the summed frame times.
  const double orderedAt = game.clock().preciseTime();
  ASSERT_TRUE(base("P1").canCreateTroops);
  int launchedAt = -1, clearedAt = -1;
  // Stops after five frames, so an order that is never cleared leaves -1 and fails the checks
  // instead of looping on.
  for (int frame = 1; frame <= 5 && clearedAt < 0; ++frame) {
    frames(1);
    if (launchedAt < 0 && !columns().empty()) launchedAt = frame;
    if (clearedAt < 0 && selection().selectionLevel == 0) {
      clearedAt = frame;
      EXPECT_GE(game.clock().preciseTime() - orderedAt, 0.02 - 1e-9);
    }
  }
  EXPECT_EQ(launchedAt, 1) << "the base launches at its next frame step";
  EXPECT_GT(clearedAt, launchedAt);
  EXPECT_EQ(clearedAt, 2) << "the first frame at least 0.02 s after the order";
  EXPECT_FALSE(base("P1").isHalfSelected);
  EXPECT_EQ(ring->position(), kRingParked);
}

TEST_F(TouchTest, OrderCarriesItsOwnSenderAndTarget) {
  play(9);
  press(*bases["P2"]);
  press(*bases["P1"]);
  // A tap read between the order and the launch changes what the input holds.
  selection().objectTapped = bases["N"];
  // Had the launch read the shared selection, the column would go from PA to N. P2 falling from 9
  // to 5 while PA keeps 9 shows that the order's own sender and target were used.
  selection().selectedBase = bases["PA"];
  frames(2);
  std::vector<Object*> sent = columns();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0]->get<troopMover>()->destination.is(bases["P1"]));
  EXPECT_TRUE(sent[0]->get<troopMover>()->startPoint.is(bases["P2"]));
  EXPECT_EQ(base("P2").baseCurrentPopulation, 5);
  EXPECT_EQ(base("PA").baseCurrentPopulation, 9);
}

TEST_F(TouchTest, ClearingWalksEveryBaseAndKeepsTheTappedObject) {
  play();
  press(*bases["P1"]);
  press(*bases["P1"]);
  // Called directly, without a tap, so P1 stays the tapped object. A tap on the ground clears in
  // the same way but replaces that object first.
  globalTouchManager::deactiveSelection(game);
  EXPECT_TRUE(selection().objectTapped.is(bases["P1"]));
  EXPECT_FALSE(base("P1").isDoubleSelected);
  EXPECT_FALSE(base("E").isHighlighted);
  EXPECT_EQ(selection().selectionLevel, 0);
}

}  // namespace
}  // namespace outposts
