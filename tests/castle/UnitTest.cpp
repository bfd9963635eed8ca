// Castle battle units: the nearest search and its ties, continuous damage, death with its
// bounty and the kill count, the reach of minAttackDistance, the health display, move
// orders, and standing still while the game is paused.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CastleFixture.h"
#include "castle/CastleState.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/UI.h"

namespace outposts {
namespace {

using castlefixture::addCastlePart;
using castlefixture::addUnit;
using castlefixture::battleGround;
using castlefixture::runFrames;
using castlefixture::runSeconds;
using castlefixture::Side;
using castlefixture::UnitStats;
using castlefixture::unitOf;

// A unit that neither walks nor hurts: a target to be hit.
UnitStats dummy(float lives = 1000.0f) {
  // With 0 damage it takes no lives, with 0 speed it stays on its spot, and a reach of 0 leaves it
  // no opponent at a distance. Fields not set here, such as addGold, keep the defaults of
  // UnitStats, so a test that needs others changes them on the returned value.
  UnitStats s;
  s.lives = lives;
  s.damage = 0.0f;
  s.speed = 0.0f;
  s.minAttackDistance = 0.0f;
  return s;
}

TEST(CastleUnitNearest, TakesTheStrictlyNearestAndKeepsTheFirstOnATie) {
  Game game;
  struct Case {
    const char* name;
    std::vector<glm::vec3> candidates;
    int expected;  // index into candidates; -1 for none
  };
  // Worked distances from the origin: in the tie after a farther one they are 9, 2 and 2, so index
  // 1 wins because an equal distance does not replace an earlier find. In the vertical case they
  // are 3, 4 and about 2.83. If height were left out, the second candidate would be at 0 and would
  // win instead of the third.
  const std::vector<Case> cases = {
      {"none", {}, -1},
      {"one", {{5, 0, 0}}, 0},
      {"nearer later", {{5, 0, 0}, {0, 0, 3}}, 1},
      {"tie keeps first", {{4, 0, 0}, {0, 0, -4}}, 0},
      {"tie after a farther one", {{9, 0, 0}, {0, 0, 2}, {-2, 0, 0}}, 1},
      {"vertical distance counts", {{3, 0, 0}, {0, 4, 0}, {2, 0, 2}}, 2},
  };
  for (const Case& c : cases) {
    std::vector<Object*> objects;
    // Objects are pushed in the order of the candidates, so the expected index fits both lists.
    // The objects of earlier cases stay in the same game, which does not matter because the search
    // looks only at the list it is given.
    for (glm::vec3 p : c.candidates) {
      Object& o = game.createObject("candidate");
      o.setPosition(p);
      objects.push_back(&o);
    }
    Object* nearest = Character::findNearest(objects, glm::vec3(0.0f));
    EXPECT_EQ(nearest, c.expected < 0 ? nullptr : objects[static_cast<size_t>(c.expected)]) << c.name;
  }
}

// The two parts lie 20 away on opposite sides and the two enemies 6 away on opposite sides, so
// distance cannot decide and only the order of creation can. The enemies are dummies with speed 0,
// which keeps the tie exact during the frame that is run.
TEST(CastleUnitNearest, TargetsAndCastlePartsTieToTheFirstCreated) {
  Game game;
  battleGround(game);
  Object& firstPart = addCastlePart(game, Side::Enemy, {0, 0, 20}, 100.0f);
  addCastlePart(game, Side::Enemy, {0, 0, -20}, 100.0f);
  Object& knight = addUnit(game, Side::Player, {0, 0, 0});
  Object& firstEnemy = addUnit(game, Side::Enemy, {6, 0, 0}, dummy());
  addUnit(game, Side::Enemy, {-6, 0, 0}, dummy());
  // The castle is already known before the first frame, while the current target is read only
  // after one frame has run.
  EXPECT_EQ(unitOf(knight).castle(), &firstPart);
  runFrames(game, 1);
  EXPECT_TRUE(unitOf(knight).currentTarget.is(&firstEnemy));
  EXPECT_EQ(unitOf(knight).enemies().size(), 2u);
}

// At 1.2 apart the two stand close enough to hurt each other from the first frame, so the loss is
// simply damage times elapsed time. The case with 0 knight damage shows that one side's loss does
// not depend on the other side hitting back.
TEST(CastleUnitFight, LivesFallByDamageTimesFrameTimeOnBothSides) {
  struct Case {
    float knightDamage, enemyDamage;
  };
  for (const Case c : {Case{10.0f, 10.0f}, Case{25.0f, 4.0f}, Case{0.0f, 7.5f}}) {
    Game game;
    battleGround(game);
    UnitStats k;
    k.damage = c.knightDamage;
    UnitStats e;
    e.damage = c.enemyDamage;
    Object& knight = addUnit(game, Side::Player, {0, 0, 0}, k);
    Object& enemy = addUnit(game, Side::Enemy, {1.2f, 0, 0}, e);
    const int frames = 120;
    // Both units must outlive these frames because their lives are read afterwards. With 100
    // lives, 25 damage and death below 1, the run has to stay under 99 / 25 = 3.96 seconds of game
    // time.
    runFrames(game, frames);
    const float seconds = static_cast<float>(frames * castlefixture::kFrame);
    EXPECT_NEAR(unitOf(knight).lives, 100.0f - seconds * c.enemyDamage, 1e-3f) << c.enemyDamage;
    EXPECT_NEAR(unitOf(enemy).lives, 100.0f - seconds * c.knightDamage, 1e-3f) << c.knightDamage;
  }
}

TEST(CastleUnitFight, TheOutcomeDependsOnBothDamageAndLives) {
  struct Case {
    float knightLives, knightDamage, enemyLives, enemyDamage;
    bool knightSurvives;
  };
  // The time to fall is roughly lives over the opponent's damage. In the first case the enemy
  // lasts 100 / 20 = 5 seconds and the knight 100 / 10 = 10. In the last the knight lasts 300 / 20
  // = 15 and the enemy 100 / 10 = 10. The 40 seconds run below are enough for each of them.
  const std::vector<Case> cases = {
      {100, 20, 100, 10, true},   // the harder hitter wins an even match
      {100, 10, 100, 20, false},
      {300, 10, 100, 20, true},   // more lives outlast a harder hitter
  };
  for (const Case& c : cases) {
    Game game;
    battleGround(game);
    UnitStats k;
    k.lives = c.knightLives;
    k.damage = c.knightDamage;
    UnitStats e;
    e.lives = c.enemyLives;
    e.damage = c.enemyDamage;
    // One of the two leaves the game during the fight, so they are held by ObjectRef, which turns
    // false once its object is gone. A plain reference would dangle.
    ObjectRef knight = &addUnit(game, Side::Player, {0, 0, 0}, k);
    ObjectRef enemy = &addUnit(game, Side::Enemy, {1.2f, 0, 0}, e);
    runSeconds(game, 40.0);
    EXPECT_EQ(static_cast<bool>(knight), c.knightSurvives);
    EXPECT_EQ(static_cast<bool>(enemy), !c.knightSurvives);
  }
}

// The units stand 6 apart, beyond the knight's reach of 5 but within the enemy's 20, so only the
// enemy may strike. The castle part gives the knight somewhere to walk while it ignores the enemy.
TEST(CastleUnitFight, AnOpponentBeyondMinAttackDistanceIsIgnored) {
  Game game;
  battleGround(game);
  addCastlePart(game, Side::Enemy, {0, 0, 25}, 1000.0f);
  UnitStats shortSighted;
  shortSighted.minAttackDistance = 5.0f;
  Object& knight = addUnit(game, Side::Player, {0, 0, 0}, shortSighted);
  UnitStats longReach = dummy();
  longReach.damage = 10.0f;
  longReach.minAttackDistance = 20.0f;
  Object& enemy = addUnit(game, Side::Enemy, {-6, 0, 0}, longReach);
  NavAgent& enemyAgent = *enemy.get<NavAgent>();
  enemyAgent.stoppingDistance = 20.0f;  // it hits the knight from where it stands
  runFrames(game, 10);
  // The knight is hit but walks on towards the castle part.
  EXPECT_LT(unitOf(knight).lives, 100.0f);
  // The part lies along +z and the enemy along -x, so a growing z shows a march on the castle and
  // not a step towards the enemy.
  EXPECT_GT(knight.position().z, 0.1f);
  EXPECT_EQ(knight.get<Animator>()->currentClip(), "Running");
  EXPECT_EQ(unitOf(enemy).lives, 1000.0f);
}

TEST(CastleUnitDeath, BelowOneLifeTheUnitGoesAndPaysItsBounty) {
  struct Case {
    Side side;
    float lives;
    int bounty;
    int kills;
  };
  const std::vector<Case> cases = {
      {Side::Enemy, 0.5f, 30, 1},    // between 0 and 1: dies, lives are not rounded
      {Side::Player, 0.99f, 20, 0},  // the player's own units pay too, but are no kills
      {Side::Enemy, -3.0f, 5, 1},
  };
  for (const Case& c : cases) {
    Game game;
    battleGround(game);
    // The death effect is looked up as a child of this object, so it has to exist before the unit
    // dies.
    Object& manager = game.createObject("Manager");
    // Starting from 100 shows that the bounty is added to the gold and does not replace it: a
    // bounty of 30 must give 130.
    game.shared<CharacterState>().gold = 100;
    UnitStats s = dummy(c.lives);
    s.addGold = c.bounty;
    ObjectRef unit = &addUnit(game, c.side, {3, 0, 4}, s);
    runFrames(game, 1);
    EXPECT_FALSE(unit);
    EXPECT_EQ(game.shared<CharacterState>().gold, 100 + c.bounty);
    EXPECT_EQ(game.shared<ManagerState>().enemiesKilled, c.kills);
    Object* effect = manager.findChild("Die effect");
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->position().y - 0.0f, 2.0f, 0.3f);  // raised by 2 above the unit
    EXPECT_NEAR(effect->position().x, 3.0f, 0.01f);
  }
}

// The boundary itself: exactly 1.0 is still alive, so the comparison with one life is strict.
TEST(CastleUnitDeath, AUnitAtOneLifeOrMoreLives) {
  Game game;
  battleGround(game);
  ObjectRef unit = &addUnit(game, Side::Enemy, {0, 0, 0}, dummy(1.0f));
  runFrames(game, 3);
  EXPECT_TRUE(unit);
  EXPECT_EQ(game.shared<ManagerState>().enemiesKilled, 0);
}

TEST(CastleUnitDeath, KillsAndBountiesAddUpOverAFight) {
  Game game;
  battleGround(game);
  game.shared<CharacterState>().gold = 0;
  UnitStats strong;
  strong.damage = 200.0f;
  strong.lives = 1000.0f;
  addUnit(game, Side::Player, {0, 0, 0}, strong);
  // Places three enemies 1.2 from the knight, at +x, -x and +z; the one with x 0 is moved along z
  // so that it does not stand inside the knight. At 200 damage each 50 lives last 0.25 seconds, so
  // even one after another they fall well within the 3 seconds.
  for (float x : {1.2f, -1.2f, 0.0f}) {
    UnitStats e = dummy(50.0f);
    e.addGold = 15;
    addUnit(game, Side::Enemy, {x, 0, x == 0.0f ? 1.2f : 0.0f}, e);
  }
  runSeconds(game, 3.0);
  EXPECT_EQ(game.findAllWithTag("Enemy").size(), 0u);
  EXPECT_EQ(game.shared<ManagerState>().enemiesKilled, 3);
  EXPECT_EQ(game.shared<CharacterState>().gold, 45);
}

TEST(CastleUnitHealth, TheDisplayShowsFromTheFirstHitOn) {
  Game game;
  battleGround(game);
  Object& hit = addUnit(game, Side::Enemy, {1.2f, 0, 0}, dummy());
  Object& untouched = addUnit(game, Side::Enemy, {-20, 0, 0}, dummy());
  UnitStats k;
  k.damage = 100.0f;
  // A reach of 5 takes in the enemy at 1.2 but not the one 20 away, whose display must therefore
  // stay hidden.
  k.minAttackDistance = 5.0f;
  Object& knight = addUnit(game, Side::Player, {0, 0, 0}, k);
  EXPECT_FALSE(hit.findChild("Health")->activeSelf());
  runFrames(game, 2);
  EXPECT_TRUE(hit.findChild("Health")->activeSelf());
  EXPECT_FALSE(untouched.findChild("Health")->activeSelf());
  // The bar shows the lives the unit had when its own frame began.
  const float lives = unitOf(hit).lives;
  runFrames(game, 1);
  // If the unit were no longer losing lives, the bar would match both the old and the new value
  // and the next check would prove nothing about which one it shows.
  ASSERT_LT(unitOf(hit).lives, lives);
  EXPECT_FLOAT_EQ(hit.findChild("Health/Healthbar")->get<UISlider>()->value(), lives);
  EXPECT_FLOAT_EQ(hit.findChild("Health/Healthbar")->get<UISlider>()->maxValue, 1000.0f);
  // It stays once shown, even after the knight has gone.
  game.remove(knight);
  runFrames(game, 3);
  EXPECT_TRUE(hit.findChild("Health")->activeSelf());
}

TEST(CastleUnitPause, NothingMovesOrIsHurtAtTimeScaleZero) {
  Game game;
  battleGround(game);
  addCastlePart(game, Side::Enemy, {0, 0, 25}, 1000.0f);
  Object& marcher = addUnit(game, Side::Player, {-10, 0, 0});
  Object& fighter = addUnit(game, Side::Player, {10, 0, 0});
  Object& enemy = addUnit(game, Side::Enemy, {11.2f, 0, 0});
  runFrames(game, 30);  // under way and fighting
  // Makes sure that the marcher was really moving before the pause, or its standing still
  // afterwards would mean nothing.
  ASSERT_GT(marcher.position().z, 0.5f);
  game.clock().setTimeScale(0.0f);
  const glm::vec3 at = marcher.position();
  const float fighterLives = unitOf(fighter).lives, enemyLives = unitOf(enemy).lives;
  runFrames(game, 300);
  // Exact comparison is intended here and for the lives: at time scale 0 a frame adds no game
  // time, so not even a rounding error may build up over the 300 frames.
  EXPECT_EQ(marcher.position(), at);
  EXPECT_EQ(unitOf(fighter).lives, fighterLives);
  EXPECT_EQ(unitOf(enemy).lives, enemyLives);
  game.clock().setTimeScale(1.0f);
  runFrames(game, 10);
  EXPECT_GT(marcher.position().z, at.z);
  EXPECT_LT(unitOf(enemy).lives, enemyLives);
}

// A camera straight above the origin, for clicks on the battle ground.
void overheadCamera(Game& game) {
  Object& cam = game.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.setPosition({0, 40, 0});
  // The up vector is +z because the camera looks straight down; the usual +y would be parallel to
  // the view direction and leave the orientation undefined.
  cam.lookAt({0, 0, 0}, {0, 0, 1});
  cam.add<Camera>();
}

// Presses at the screen point of a world position and runs one frame, so the order has been
// handled when this returns. The release is only queued for the caller's next frame. The ASSERT
// leaves this helper but not the calling test.
void rightClickAt(Game& game, glm::vec3 world) {
  const auto screen = game.physics().worldToScreenPoint(world);
  ASSERT_TRUE(screen.has_value());
  game.input().beginFrame();
  game.input().mouseMoved(*screen);
  game.input().mouseButtonDown(MouseButton::Secondary);
  game.tick(castlefixture::kFrame);
  game.input().beginFrame();
  game.input().mouseButtonUp(MouseButton::Secondary);
}

TEST(CastleUnitOrder, ASelectedUnitWalksToTheClickedPointAndTheOrderEndsThere) {
  Game game;
  battleGround(game);
  overheadCamera(game);
  addCastlePart(game, Side::Enemy, {0, 0, 25}, 1000.0f);
  Object& marker = game.createObject("target");
  marker.setActive(false);
  CharacterState& command = game.shared<CharacterState>();
  command.target = &marker;
  command.selectionMode = true;
  Object& chosen = addUnit(game, Side::Player, {0, 0, 0});
  Object& other = addUnit(game, Side::Player, {3, 0, 0});
  unitOf(chosen).selected = true;
  runFrames(game, 1);
  EXPECT_TRUE(chosen.findChild("selected object")->activeSelf());
  EXPECT_FALSE(other.findChild("selected object")->activeSelf());

  // The point lies away from the castle part at z 25, so the march alone could not bring the unit
  // there. It is about 13.4 from the start, which makes the walk long enough to measure.
  const glm::vec3 point{-12, 0, -6};
  rightClickAt(game, point);
  EXPECT_TRUE(unitOf(chosen).goingToClickedPos());
  EXPECT_FALSE(unitOf(other).goingToClickedPos());
  EXPECT_NEAR(command.clickedPos.x, point.x, 0.05f);
  EXPECT_NEAR(command.clickedPos.z, point.z, 0.05f);
  EXPECT_TRUE(marker.activeSelf());
  EXPECT_NEAR(marker.position().x, point.x, 0.05f);

  int frames = 0;
  // The limit of 600 frames ends the loop when the order does not finish; the check after it then
  // fails and the test does not hang.
  while (unitOf(chosen).goingToClickedPos() && frames < 600) {
    game.tick(castlefixture::kFrame);
    ++frames;
  }
  EXPECT_FALSE(unitOf(chosen).goingToClickedPos());
  EXPECT_GT(frames, 60);  // it walked there first
  // The agent may stop 1.5 short of the point, and 1.0 more is allowed as slack.
  EXPECT_LT(glm::distance(chosen.position(), command.clickedPos), 1.5f + 1.0f);
  EXPECT_FLOAT_EQ(chosen.get<NavAgent>()->stoppingDistance, 1.5f);
  EXPECT_GT(other.position().z, 5.0f);  // the other one marched on
  // With the order done it takes up the march on the castle again.
  const float before = glm::distance(chosen.position(), glm::vec3(0, 0, 25));
  runSeconds(game, 2.5);
  EXPECT_LT(glm::distance(chosen.position(), glm::vec3(0, 0, 25)), before - 3.0f);
}

TEST(CastleUnitOrder, InTheTouchSchemeATouchGivesTheOrderWhereItBegins) {
  struct Case {
    const char* what;
    bool moveMode;  // the touch scheme's "move" mode on
    bool ordered;
  };
  for (const Case c : {Case{"move mode", true, true}, Case{"deploy mode", false, false}}) {
    SCOPED_TRACE(c.what);
    Game game;
    battleGround(game);
    overheadCamera(game);
    game.createObject("Mobile");
    Object& marker = game.createObject("target");
    marker.setActive(false);
    CharacterState& command = game.shared<CharacterState>();
    command.target = &marker;
    command.selectionMode = true;
    game.shared<MobileState>().selectionModeMove = c.moveMode;
    Object& chosen = addUnit(game, Side::Player, {0, 0, 0});
    unitOf(chosen).selected = true;
    runFrames(game, 1);
    const glm::vec3 point{-10, 0, -8};
    const auto screen = game.physics().worldToScreenPoint(point);
    ASSERT_TRUE(screen.has_value());
    // With the mouse far from the touch, an order that read the mouse position would give a
    // clickedPos that fails the checks below.
    game.input().mouseMoved({5.0f, 5.0f});  // the mouse stays elsewhere
    game.input().beginFrame();
    game.input().touchBegan(1, *screen);
    game.tick(castlefixture::kFrame);
    game.input().beginFrame();
    game.input().touchEnded(1, *screen);
    game.tick(castlefixture::kFrame);
    EXPECT_EQ(unitOf(chosen).goingToClickedPos(), c.ordered);
    if (c.ordered) {
      EXPECT_NEAR(command.clickedPos.x, point.x, 0.05f);
      EXPECT_NEAR(command.clickedPos.z, point.z, 0.05f);
      EXPECT_TRUE(marker.activeSelf());
    }
  }
}

TEST(CastleUnitOrder, SwitchingSelectionModeOffEndsEveryOrder) {
  Game game;
  battleGround(game);
  overheadCamera(game);
  CharacterState& command = game.shared<CharacterState>();
  command.selectionMode = true;
  std::vector<Object*> units = {&addUnit(game, Side::Player, {0, 0, 0}), &addUnit(game, Side::Player, {2, 0, 0})};
  for (Object* u : units) unitOf(*u).selected = true;
  runFrames(game, 1);
  rightClickAt(game, {-20, 0, -20});
  for (Object* u : units) EXPECT_TRUE(unitOf(*u).goingToClickedPos());
  // The point is about 28 away, so after five frames the units are still under way. This rules out
  // arrival as the reason for the orders ending below.
  runFrames(game, 5);
  for (Object* u : units) EXPECT_TRUE(unitOf(*u).goingToClickedPos());
  command.selectionMode = false;
  runFrames(game, 1);
  for (Object* u : units) {
    EXPECT_FALSE(unitOf(*u).goingToClickedPos());
    EXPECT_FLOAT_EQ(u->get<NavAgent>()->stoppingDistance, unitOf(*u).defaultStoppingDistance());
  }
}

TEST(CastleUnitOrder, AClickOffTheBattleGroundOrAnUnselectedUnitGivesNoOrder) {
  Game game;
  battleGround(game);
  overheadCamera(game);
  game.shared<CharacterState>().selectionMode = true;
  Object& rock = game.createObject("Rock");
  rock.setPosition({8, 1, 8});
  rock.add<BoxCollider>().size = {2, 2, 2};
  Object& selected = addUnit(game, Side::Player, {0, 0, 0});
  Object& idle = addUnit(game, Side::Player, {2, 0, 0});
  unitOf(selected).selected = true;
  runFrames(game, 1);
  // The rock is centred at height 1 and is 2 high, so its top is at y 2 and the click lands on the
  // rock instead of the ground.
  rightClickAt(game, {8, 2, 8});
  EXPECT_FALSE(unitOf(selected).goingToClickedPos());
  // The same unit obeys a click on open ground, which shows that the rock, and not the setup, held
  // back the first order.
  rightClickAt(game, {-8, 0, 8});
  EXPECT_TRUE(unitOf(selected).goingToClickedPos());
  EXPECT_FALSE(unitOf(idle).goingToClickedPos());
}

}  // namespace
}  // namespace outposts
