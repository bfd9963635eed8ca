// Castle parts: attackers wearing them down, breaking into the fracture model (turned by
// the part's yaw except for the gate and part "1"), and the attackers turning to the next
// part, or walking on to the last one's place when none is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CastleFixture.h"
#include "platform/Animation.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"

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

// A broken model: a root and two rigid-body pieces.
Prefab fractureModel() {
  // The pieces start 1 m above the root and have rigid bodies, so they can fall once the model
  // appears.
  return Prefab{"Fracture", [](Object& root) {
                  for (float x : {-0.5f, 0.5f}) {
                    Object& piece = root.game().createObject("Piece", &root);
                    piece.setLocalPosition({x, 1.0f, 0.0f});
                    piece.add<RigidBody>();
                  }
                }};
}

// The unit's reach is the part's size plus its own castleStoppingDistance: 2 + 1.5 = 3.5 m. The
// part is 3 m away, so the siege starts without a step.
TEST(CastlePartSiege, AnAttackerInReachHaltsAndTakesLivesContinuously) {
  Game game;
  battleGround(game);
  Object& part = addCastlePart(game, Side::Enemy, {0, 0, 3}, 500.0f, 2.0f);
  UnitStats s;
  s.damage = 12.0f;
  s.castleStoppingDistance = 1.5f;
  Object& knight = addUnit(game, Side::Player, {0, 0, 0}, s);
  runFrames(game, 60);
  // 60 frames of 1/60 s make 1 s, and damage counts per second: 500 - 12 = 488. The tolerance
  // absorbs the rounding of 60 small subtractions.
  EXPECT_NEAR(part.get<Castle>()->lives, 500.0f - 12.0f * 1.0f, 1e-2f);
  EXPECT_TRUE(knight.get<NavAgent>()->isStopped());
  EXPECT_EQ(knight.get<Animator>()->currentClip(), "Attacking");
  EXPECT_NEAR(knight.position().z, 0.0f, 0.05f);  // it never moved: already in reach
}

TEST(CastlePartSiege, AnAttackerOutOfReachMarchesUntilItIsInReach) {
  Game game;
  battleGround(game);
  Object& part = addCastlePart(game, Side::Player, {0, 0, -15}, 500.0f, 2.0f);
  UnitStats s;
  s.castleStoppingDistance = 1.0f;
  Object& enemy = addUnit(game, Side::Enemy, {0, 0, 0}, s);
  // In 10 frames, a sixth of a second, a unit with speed 4 covers at most 0.67 m of its way, so
  // the part must still be whole.
  runFrames(game, 10);
  EXPECT_EQ(enemy.get<Animator>()->currentClip(), "Running");
  EXPECT_EQ(part.get<Castle>()->lives, 500.0f);
  // The reach is 2 + 1 = 3 m, which leaves 12 m to walk: about 3 s at speed 4, and the rest of the
  // time for the attack.
  runSeconds(game, 6.0);
  EXPECT_LE(glm::distance(enemy.position(), part.position()), 3.0f + 0.01f);
  EXPECT_LT(part.get<Castle>()->lives, 500.0f);
  EXPECT_EQ(enemy.get<Animator>()->currentClip(), "Attacking");
}

// The parts start with 0 lives, so they break in the first frame without an attacker. Each case
// has a yaw other than 0, so that a turned model differs from an unturned one.
TEST(CastlePartBreak, APartOutOfLivesIsReplacedByItsFractureModel) {
  struct Case {
    std::string name;
    float yaw;
    bool keepsYaw;
  };
  const std::vector<Case> cases = {
      {"Tower", 90.0f, true},
      {"Wall", 30.0f, true},
      {"Castle gate", 90.0f, false},
      {"1", 45.0f, false},
  };
  for (const Case& c : cases) {
    Game game;
    Object& part = addCastlePart(game, Side::Enemy, {4, 0, 7}, 0.0f, 2.0f, c.name);
    part.setEulerAngles({0.0f, c.yaw, 0.0f});
    part.get<Castle>()->fracture = fractureModel();
    // Taken before the frame runs, as `part` can't be used once the object is gone; the ObjectRef
    // then tests false.
    ObjectRef ref = &part;
    runFrames(game, 1);
    EXPECT_FALSE(ref) << c.name;
    EXPECT_TRUE(game.findAllWithTag("Enemy Castle").empty());
    Object* broken = game.find("Fracture");
    ASSERT_NE(broken, nullptr) << c.name;
    EXPECT_EQ(broken->position(), glm::vec3(4, 0, 7));
    EXPECT_NEAR(broken->yaw(), c.keepsYaw ? c.yaw : 0.0f, 0.01f) << c.name;
  }
}

// Reads a castle part in the late update of every frame: the part is gone once its frame
// is over, so what it held in its last frame can only be seen from inside that frame.
class PartWatcher : public Component {
 public:
  ObjectRef part;
  // A value no broken part should hold: if it is still -1 after the frame, the watcher never saw
  // the part.
  float lives = -1.0f;
  bool broken = false;
  void lateUpdate() override {
    // Empties once the part is gone, so the fields keep what was read last.
    if (Object* o = part.get()) {
      lives = o->get<Castle>()->lives;
      broken = o->get<Castle>()->broken();
    }
  }
};

// Starting at -40 shows that the lives are raised to exactly 0 and not merely left below it.
TEST(CastlePartBreak, LivesStopAtZeroAndThePiecesFall) {
  Game game;
  Object& part = addCastlePart(game, Side::Player, {0, 0, 0}, -40.0f);
  part.get<Castle>()->fracture = fractureModel();
  PartWatcher& watcher = game.createObject("Watcher").add<PartWatcher>();
  watcher.part = &part;
  runFrames(game, 1);
  EXPECT_EQ(watcher.lives, 0.0f);
  EXPECT_TRUE(watcher.broken);
  Object* piece = game.find("Fracture")->child(0);
  const float startHeight = piece->position().y;
  // Half a second of free fall under earth's gravity is about 1.2 m, well over the 0.5 m asked
  // for. This game has no ground to stop the pieces.
  runFrames(game, 30);
  EXPECT_LT(piece->position().y, startHeight - 0.5f);
}

TEST(CastlePartBreak, APartWithoutFractureJustGoes) {
  Game game;
  ObjectRef part = &addCastlePart(game, Side::Player, {0, 0, 0}, 0.0f);
  ObjectRef alive = &addCastlePart(game, Side::Player, {5, 0, 0}, 0.5f);
  runFrames(game, 1);
  EXPECT_FALSE(part);
  EXPECT_TRUE(alive);  // above 0 it stands, however few lives it has
  EXPECT_EQ(game.find("Fracture"), nullptr);
}

// From the first attacker the parts are 3 m, about 14.4 m and about 28.3 m away, so the order is
// clear. Both attackers have the near tower within their reach of 3 m from the start.
TEST(CastlePartBreak, TheAttackersTurnToTheNearestRemainingPart) {
  Game game;
  battleGround(game);
  Object& near = addCastlePart(game, Side::Enemy, {0, 0, 3}, 20.0f, 2.0f, "Near tower");
  Object& far = addCastlePart(game, Side::Enemy, {-12, 0, 8}, 500.0f, 2.0f, "Far wall");
  Object& farther = addCastlePart(game, Side::Enemy, {20, 0, 20}, 500.0f, 2.0f, "Farther wall");
  UnitStats s;
  s.damage = 50.0f;
  std::vector<Object*> attackers = {&addUnit(game, Side::Player, {0, 0, 0}, s),
                                    &addUnit(game, Side::Player, {1.5f, 0, 0.5f}, s)};
  // No frame has run yet: the units have their target as soon as they are added.
  for (Object* a : attackers) EXPECT_EQ(unitOf(*a).castle(), &near);
  ObjectRef nearRef = &near;
  // Two attackers at 50 a second take the tower's 20 lives in about 0.2 s.
  runSeconds(game, 1.0);
  ASSERT_FALSE(nearRef);
  runFrames(game, 1);
  for (Object* a : attackers) {
    EXPECT_EQ(unitOf(*a).castle(), &far);
    EXPECT_EQ(unitOf(*a).castleAttackPosition, far.position());
    EXPECT_FALSE(a->get<NavAgent>()->isStopped());
  }
  // The first attacker has some 11.4 m to go before the far wall is in reach, about 3 s at speed
  // 4. The farther wall must stay untouched, which shows that they chose by distance.
  runSeconds(game, 6.0);
  EXPECT_LT(far.get<Castle>()->lives, 500.0f);
  EXPECT_EQ(farther.get<Castle>()->lives, 500.0f);
}

// The reach is 1 + 4 = 5 m and the part 6 m away, so the knight walks about 1 m and breaks its
// single life almost at once, still far from the part's place.
TEST(CastlePartBreak, WithNoPartLeftTheUnitWalksToTheLastOneAndKeepsRunning) {
  Game game;
  battleGround(game);
  Object& last = addCastlePart(game, Side::Enemy, {6, 0, 0}, 1.0f, 1.0f);
  // A copy, because the part is gone by the time it is compared.
  const glm::vec3 where = last.position();
  UnitStats s;
  s.damage = 100.0f;
  s.castleStoppingDistance = 4.0f;
  Object& knight = addUnit(game, Side::Player, {0, 0, 0}, s);
  runSeconds(game, 1.5);
  ASSERT_TRUE(game.findAllWithTag("Enemy Castle").empty());
  runSeconds(game, 4.0);
  EXPECT_EQ(unitOf(knight).castle(), nullptr);
  EXPECT_EQ(unitOf(knight).castleAttackPosition, where);
  // Less than the 5 m it attacked from, so it did walk on. It need not arrive exactly: the agent's
  // stoppingDistance is 1.5 m.
  EXPECT_LT(glm::distance(knight.position(), where), 2.0f);
  EXPECT_EQ(knight.get<Animator>()->currentClip(), "Running");
}

}  // namespace
}  // namespace outposts
