/*
 * Follows a marching column from launchColumn to its removal, each case in a fresh game. The
 * launch takes the units from the sender at once. The column then starts in its first frame,
 * waits, takes its looks from the sender's kind and its side, and marches along a route or
 * straight to the target. On arrival it logs a line, hands over its units and is removed. Tests
 * advance time with runFrames or runSeconds, and hold an ObjectRef where the column may vanish,
 * since a plain reference would outlive it.
 */
#include "battle/troopMover.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/baseManager.h"

namespace outposts {
namespace {

using namespace fixture;

// The march height of ground columns. Targets and route markers are placed at it too, so the
// distances in the march tests lie in the plane.
constexpr float kGroundY = 0.21f;
constexpr float kAerialY = 0.25f;
// Arrivals are counted by finding this text in the log, so it must match the mover's message
// letter for letter.
const std::string kArrivalLog = " unit inside and have reached to our destinaton base: ";

// Counts lines, not units: a column of 5 that arrives once adds 1.
size_t arrivalsIn(Game& game) {
  size_t n = 0;
  for (const std::string& line : game.log().lines())
    if (line.find(kArrivalLog) != std::string::npos) ++n;
  return n;
}

TEST(SpriteFrameTest, YawPicksTheFrameOfItsTenDegreeSector) {
  // Sectors are ten degrees wide and numbered from 1, with the last one wrapping to 0: 345 gives
  // 34 + 1 = 35, and 350 gives 35 + 1 = 36, which becomes 0. A yaw a hair below an edge counts as
  // the next sector (9.9999 gives 2, 9.99 still gives 1), and -5 is read as 355.
  const struct {
    float yaw;
    int32_t frame;
  } cases[] = {{0.0f, 1},     {9.99f, 1},   {9.9999f, 2}, {10.0f, 2},   {19.5f, 2},  {180.0f, 19},
               {345.0f, 35},  {349.99f, 35}, {350.0f, 0},  {355.0f, 0},  {359.9999f, 1}, {-5.0f, 0}};
  for (const auto& c : cases) EXPECT_EQ(spriteFrameForYaw(c.yaw, 6, 6), c.frame) << "yaw " << c.yaw;
}

TEST(SpriteFrameTest, FrameOffsetCountsRowsFromTheTop) {
  const float s = 1.0f / 6.0f;
  // Texture offsets grow upwards while frames are counted from the top row, hence the subtraction
  // from 1. Frame 7 is column 1 of row 1, so its offset is (1/6, 1 - 2/6).
  const struct {
    int32_t frame;
    glm::vec2 offset;
  } cases[] = {{0, {0.0f, 1.0f - s}}, {5, {5 * s, 1.0f - s}}, {6, {0.0f, 1.0f - 2 * s}},
               {7, {s, 1.0f - 2 * s}}, {35, {5 * s, 1.0f - 6 * s}}};
  for (const auto& c : cases) {
    const glm::vec2 offset = spriteOffsetForFrame(c.frame, 6, 6);
    EXPECT_NEAR(offset.x, c.offset.x, 1e-6f) << "frame " << c.frame;
    EXPECT_NEAR(offset.y, c.offset.y, 1e-6f) << "frame " << c.frame;
  }
}

TEST(TroopLaunchTest, NameSpeedKindAndRouteFollowTheSender) {
  const struct {
    baseType senderKind;
    troopSide side;
    const char* prefix;
    float speed;
    troopType kind;
  } cases[] = {
      {baseType::ground, troopSide::player, "PlayerGroundTroop_", 1.0f, troopType::ground},
      {baseType::aerial, troopSide::player, "PlayerAerialTroop_", 2.0f, troopType::aerial},
      {baseType::ground, troopSide::enemy, "EnemyGroundTroop_", 1.0f, troopType::ground},
      {baseType::aerial, troopSide::enemy, "EnemyAerialTroop_", 2.0f, troopType::aerial},
      {baseType::ground, troopSide::outlander, "OutlanderGroundTroop_", 1.0f, troopType::ground},
      {baseType::aerial, troopSide::outlander, "OutlanderAerialTroop_", 2.0f, troopType::aerial},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    Game game;
    // The sender's own side is enemy in every case. Name and side of the column must therefore
    // come from the side passed to the launch, and only kind and speed from the base.
    Object& sender = addBase(game, baseSide::enemy, c.senderKind, 1, 0, 20, 1, {2}, {3, 0.5f, -2});
    Object& target = addBase(game, baseSide::neutral, baseType::ground, 2, 0, 0, 1, {}, {8, 0, 0});
    // Turned on purpose, so that the check for a yaw of zero can tell a column without rotation
    // from one that copied its sender.
    sender.setEulerAngles({0, 45, 0});
    // The route is there in all six cases, which shows that an aerial column leaves it unused even
    // when one exists.
    Object& route = addPath(game, sender, 1, 2, {{5, kGroundY, 0}});
    troopMover* mover = launchColumn(game, baseOf(sender).troops, sender, target, c.side, 12);
    ASSERT_NE(mover, nullptr);
    Object& column = mover->object();
    ASSERT_EQ(column.name().rfind(c.prefix, 0), 0u) << column.name();
    // The digits after the prefix are parsed as the column's number. stoi throws if none follow,
    // which also fails the test.
    const int number = std::stoi(column.name().substr(std::string(c.prefix).size()));
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 10000);
    EXPECT_EQ(column.position(), sender.position());
    EXPECT_NEAR(column.yaw(), 0.0f, 1e-4f);  // no rotation, whatever the sender's
    EXPECT_FLOAT_EQ(mover->speed, c.speed);
    EXPECT_EQ(mover->troopAppliance, c.kind);
    EXPECT_EQ(mover->troopAlliance, c.side);
    EXPECT_EQ(mover->troopPower, 12);
    EXPECT_TRUE(mover->destination.is(&target));
    EXPECT_TRUE(mover->startPoint.is(&sender));
    EXPECT_EQ(mover->pathToFollow.is(&route), c.kind == troopType::ground);
    EXPECT_EQ(baseOf(sender).baseCurrentPopulation, 8);
  }
}

TEST(TroopLaunchTest, MissingTemplateLaunchesNothing) {
  Game game;
  Object& sender = addBase(game, baseSide::enemy, baseType::ground, 1, 0, 20);
  Object& target = addBase(game, baseSide::neutral, baseType::ground, 2, 0, 0);
  EXPECT_EQ(launchColumn(game, Prefab{}, sender, target, troopSide::enemy, 5), nullptr);
  // The units are still all there, so a launch that cannot make a column has to give up before it
  // takes anything from the base.
  EXPECT_EQ(baseOf(sender).baseCurrentPopulation, 20);
}

// Every side's launch: the column carries exactly what left the base, never more than it
// held, and the base never goes below empty.
TEST(TroopLaunchTest, LaunchTakesAtMostWhatTheSenderHolds) {
  // The number asked for is held between 0 and what the base has: 10 from 3 gives 3, -4 gives 0,
  // and INT32_MAX from 5 gives 5 without overflowing.
  const struct {
    int32_t held;
    int32_t asked;
    int32_t carried;
  } cases[] = {{20, 12, 12}, {20, 20, 20}, {3, 10, 3}, {0, 5, 0}, {7, -4, 0}, {5, INT32_MAX, 5}};
  for (troopSide side : {troopSide::player, troopSide::enemy, troopSide::outlander}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "side " << static_cast<int>(side) << ", held " << c.held << ", asked "
                                      << c.asked);
      Game game;
      Object& sender = addBase(game, baseSide::enemy, baseType::ground, 1, 0, c.held);
      Object& target = addBase(game, baseSide::neutral, baseType::ground, 2, 0, 0, 1, {}, {4, 0, 0});
      troopMover* mover = launchColumn(game, baseOf(sender).troops, sender, target, side, c.asked);
      // Carrying nothing is no failure here: a launch from an empty base still returns a column,
      // which is then removed when it starts.
      ASSERT_NE(mover, nullptr);
      EXPECT_EQ(mover->troopPower, c.carried);
      EXPECT_EQ(baseOf(sender).baseCurrentPopulation, c.held - c.carried);
    }
  }
}

TEST(TroopLaunchTest, ASenderThatIsNoBaseLaunchesNothing) {
  Game game;
  Object& sender = game.createObject("not a base");
  Object& target = addBase(game, baseSide::neutral, baseType::ground, 2, 0, 0);
  // The template is a working one, so the null can only be due to the sender. The search by tag
  // then makes sure that no half-made column was left in the scene.
  EXPECT_EQ(launchColumn(game, makeColumnTemplate(), sender, target, troopSide::enemy, 5), nullptr);
  EXPECT_TRUE(game.findAllWithTag("Troop").empty());
}

// A sender at the origin and a target base along +x at column height.
struct MarchFixture {
  // Must stay the first member: the two bases below are created in it while the fixture is being
  // built.
  Game game;
  Object& sender = addBase(game, baseSide::captured, baseType::ground, 1, 0, 50, 1, {2});
  Object& target = addBase(game, baseSide::captured, baseType::ground, 2, 0, 0, 1, {}, {2, kGroundY, 0});
  troopMover& launch(int32_t units) {
    return *launchColumn(game, baseOf(sender).troops, sender, target, troopSide::player, units);
  }
};

TEST(TroopStartTest, MovesAfterTheStartWaitAndItsDelay) {
  // The fixed wait lies between 0.04 and 0.06 s, and a column's own delay is added to it: with 0.3
  // it stands still past 0.34 s and is on its way by 0.37 s.
  const struct {
    float startDelay;
    double still;
    double moving;
  } cases[] = {{0.0f, 0.04, 0.06}, {0.3f, 0.34, 0.37}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startDelay);
    MarchFixture f;
    troopMover& mover = f.launch(5);
    // Set before the first frame, because that is when the column starts its wait.
    mover.startDelay = c.startDelay;
    runFrames(f.game, 1);  // the column starts in this frame
    const double started = f.game.clock().preciseTime();
    // Looks one frame ahead, so the last check inside still falls before the end of the wait.
    while (f.game.clock().preciseTime() + kFrame < started + c.still) {
      runFrames(f.game, 1);
      EXPECT_FALSE(mover.activeToMove) << f.game.clock().preciseTime() - started;
    }
    EXPECT_EQ(mover.object().position(), f.sender.position());
    runSeconds(f.game, c.moving - c.still);
    EXPECT_TRUE(mover.activeToMove);
    runFrames(f.game, 2);
    EXPECT_GT(mover.object().position().x, 0.0f);
  }
}

TEST(TroopInitTest, KindAndSideSetBodyEffectsAndIndicator) {
  const struct {
    baseType senderKind;
    troopSide side;
    const char* material;
    float scale;
    Color colour;
  } cases[] = {
      {baseType::ground, troopSide::player, "troop/tank", 1.15f, {0.5f, 0.5f, 0.5f, 1.0f}},
      {baseType::aerial, troopSide::enemy, "troop/plane", 0.85f, {1.0f, 0.0f, 0.0f, 1.0f}},
      {baseType::ground, troopSide::outlander, "troop/tank", 1.15f, {1.0f, 0.6f, 0.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.material);
    Game game;
    Object& sender = addBase(game, baseSide::enemy, c.senderKind, 1, 0, 50);
    // Thirty units away, so the column is still marching when its looks are checked.
    Object& target = addBase(game, baseSide::neutral, baseType::ground, 2, 0, 0, 1, {}, {0, 0, 30});
    troopMover& mover = *launchColumn(game, baseOf(sender).troops, sender, target, c.side, 17);
    Object& body = *mover.troopBody.get();
    // Read before the first frame, because starting multiplies the scale. Later only the product
    // of the two factors could be seen.
    const float templateScale = body.localScale().x;
    runSeconds(game, 0.1);
    EXPECT_EQ(body.get<Renderer>()->material.name, c.material);
    EXPECT_EQ(body.get<Renderer>()->material.color, c.colour);
    EXPECT_FLOAT_EQ(body.localScale().x, templateScale * c.scale);
    // The factor doubles as the kind: 1.15 is ground, which smokes, and 0.85 is aerial, which
    // draws the two trails instead.
    const bool ground = c.scale > 1.0f;
    EXPECT_EQ(mover.smokeFX->activeSelf(), ground);
    EXPECT_EQ(mover.trailFX_L->activeSelf(), !ground);
    EXPECT_EQ(mover.trailFX_R->activeSelf(), !ground);
    EXPECT_EQ(mover.troopNumberIndicator->get<TextMesh>()->text, "17");
    EXPECT_NEAR(mover.object().position().y, ground ? kGroundY : kAerialY, 1e-6f);
  }
}

TEST(TroopMarchTest, RouteWithoutMarkersLogsAndSwitchesTheColumnOff) {
  MarchFixture f;
  addPath(f.game, f.sender, 1, 2, {});
  troopMover& mover = f.launch(5);
  runSeconds(f.game, 0.5);
  EXPECT_TRUE(f.game.log().contains("No waypoints on " + mover.object().name()));
  EXPECT_FALSE(mover.enabled());
  EXPECT_EQ(mover.object().position(), f.sender.position());
  // Longer than a straight march to the target would take, so the column has not fallen back to
  // going without its route. It stays in the scene, switched off, with its units undelivered.
  runSeconds(f.game, 3.0);
  EXPECT_EQ(arrivalsIn(f.game), 0u);
  EXPECT_FALSE(mover.object().isRemoved());
}

TEST(TroopMarchTest, GroundColumnArrivesAtTheLastWaypointNotAtTheBase) {
  MarchFixture f;
  // About 1.4 units from the target base, far enough to tell an arrival at the last marker from
  // one at the base itself.
  const glm::vec3 last{1.0f, kGroundY, 1.0f};
  addPath(f.game, f.sender, 1, 2, {{0.5f, kGroundY, 0.0f}, {0.5f, kGroundY, 1.0f}, last});
  troopMover& mover = f.launch(5);
  // Turns false once the column is removed, which ends the loop and makes the later checks
  // possible.
  ObjectRef column = &mover.object();
  const float waypointRadius = mover.waypointRadius;  // the mover goes with its column
  glm::vec3 lastSeen{0.0f};
  // One fixed step a frame: the last position seen is one step of 0.02 before the arrival.
  for (int i = 0; i < 1000 && column; ++i) {
    runFrames(f.game, 1, 0.02);
    if (column) lastSeen = column->position();
  }
  EXPECT_EQ(arrivalsIn(f.game), 1u);
  // At speed 1 a step of 0.02 s covers 0.02 units, so the position seen last may lie that far
  // outside the radius. The remaining 0.001 is slack for rounding.
  EXPECT_LE(glm::distance(lastSeen, last), waypointRadius + 0.021f);
  EXPECT_GT(glm::distance(lastSeen, f.target.position()), 1.0f);
  EXPECT_EQ(baseOf(f.target).baseCurrentPopulation, 5);
  EXPECT_FALSE(column);
}

TEST(TroopMarchTest, ColumnWithoutRouteGoesStraightAndArrivesOnce) {
  MarchFixture f;
  troopMover& mover = f.launch(4);
  ObjectRef column = &mover.object();
  // Long frames: several fixed steps per frame after the arrival must not arrive again.
  for (int i = 0; i < 60 && column; ++i) {
    // A frame of 0.1 s holds about five fixed steps of 0.02 s, so steps can still be due in the
    // frame in which the column arrives.
    runFrames(f.game, 1, 0.1);
    if (column) {
      EXPECT_NEAR(column->position().z, 0.0f, 1e-5f);
    }
  }
  EXPECT_FALSE(column);
  EXPECT_EQ(arrivalsIn(f.game), 1u);
  EXPECT_EQ(baseOf(f.target).baseCurrentPopulation, 4);
}

TEST(TroopMarchTest, HeadingOfTenDegreesShowsFrameTwo) {
  MarchFixture f;
  // Without this the column marches but its sprite is not turned, and the index below would not
  // follow the heading.
  f.game.setFramesShown(true);
  const float a = glm::radians(10.0f);
  // Yaw is measured from +z towards +x, so sine goes to x and cosine to z. Twenty units keep the
  // column on the road for the two seconds of the test.
  f.target.setPosition(glm::vec3(std::sin(a), 0.0f, std::cos(a)) * 20.0f + glm::vec3(0, kGroundY, 0));
  troopMover& mover = f.launch(5);
  runSeconds(f.game, 2.0);
  EXPECT_EQ(mover.index, 2);
  const glm::vec2 offset = mover.troopBody->get<Renderer>()->material.textureOffset;
  EXPECT_EQ(offset, spriteOffsetForFrame(2, 6, 6));
  EXPECT_EQ(mover.troopBody->get<Renderer>()->material.textureScale, glm::vec2(1.0f / 6.0f));
}

// The sprite's facing is only seen: unseen steps leave it, the march itself goes on the
// same, and the first frame drawn again (paused, without a fixed step) shows the heading.
TEST(TroopMarchTest, AnUnseenColumnMarchesTheSameAndFacesWhenSeenAgain) {
  const float a = glm::radians(100.0f);
  const glm::vec3 away = glm::vec3(std::sin(a), 0.0f, std::cos(a)) * 20.0f + glm::vec3(0, kGroundY, 0);
  // Two games with the same bases, launch and running time that differ only in whether frames are
  // shown. Positions and headings can therefore be compared exactly.
  MarchFixture seen, unseen;
  seen.game.setFramesShown(true);
  seen.target.setPosition(away);
  unseen.target.setPosition(away);
  troopMover& watched = seen.launch(5);
  troopMover& mover = unseen.launch(5);
  // Taken before any frame runs, to prove later that the unseen column's sheet was not touched.
  const glm::vec2 untouched = mover.troopBody->get<Renderer>()->material.textureOffset;
  runSeconds(seen.game, 1.0);
  runSeconds(unseen.game, 1.0);
  EXPECT_EQ(mover.object().position(), watched.object().position()) << "the march does not depend on being seen";
  EXPECT_EQ(mover.currentHeading, watched.currentHeading);
  EXPECT_EQ(mover.troopBody->get<Renderer>()->material.textureOffset, untouched) << "nobody sees the sheet";
  // A heading of 100 degrees gives 100 / 10 + 1 = 11.
  ASSERT_EQ(watched.index, 11);

  unseen.game.setFramesShown(true);
  unseen.game.clock().setTimeScale(0.0f);  // a frame without a fixed step: its update catches up
  unseen.game.tick(kFrame);
  EXPECT_EQ(mover.index, 11);
  EXPECT_EQ(mover.troopBody->get<Renderer>()->material.textureOffset, spriteOffsetForFrame(11, 6, 6));
}

TEST(TroopMarchTest, ColumnWithoutUnitsIsRemovedWithoutArriving) {
  MarchFixture f;
  f.target.setPosition(f.sender.position());  // it would arrive at its first step
  // An empty column is a valid launch and gives a real object; it goes in its first frame, before
  // any step could count as an arrival.
  troopMover& mover = f.launch(0);
  ObjectRef column = &mover.object();
  runFrames(f.game, 1);
  EXPECT_FALSE(column);
  EXPECT_EQ(arrivalsIn(f.game), 0u);
}

}  // namespace
}  // namespace outposts
