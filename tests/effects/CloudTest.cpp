/*
 * Checks when clouds are made, where they start and how they drift away. The maker's tests run a
 * game holding nothing but the maker, so its random draws can be worked out from the seed, and
 * note each cloud in the frame it first shows. The mover's tests place a single cloud by hand and
 * follow it frame by frame until it is removed. Both rely on a fixed frame length, which also sets
 * how exact the checked times can be.
 */
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "effects/CloudMover.h"
#include "effects/FXCreator.h"
#include "platform/Game.h"
#include "platform/Random.h"

namespace outposts {
namespace {

using effects_test::runFor;

constexpr double kFrame = 0.05;

// Plain copies, so a record stays good after its cloud has drifted off and been removed.
struct CloudSeen {
  ObjectId id;
  double at;       // game time of the frame it appeared in
  glm::vec3 where; // its position in that frame
  float yaw;
};

// A bare game with only the cloud maker, so that its draws are the first of the seed.
struct CloudScene {
  // The chance and the templates are set before the first frame runs, in time for the maker's
  // first draw. The second template tags what it builds, so that any use of it can be noticed.
  explicit CloudScene(uint64_t seed, float chance = 0.3f) : game(config(seed)) {
    Object& holder = game.createObject("FXCreator");
    maker = &holder.add<FXCreator>();
    maker->cloudFxCreationChance = chance;
    maker->cloudFX = {Prefab{"cloud", [](Object& root) { root.add<CloudMover>(); }},
                      Prefab{"second", [](Object& root) { root.setTag("SecondTemplate"); }}};
  }
  static GameConfig config(uint64_t seed) {
    GameConfig c;
    c.seed = seed;
    return c;
  }
  // Every cloud that appears within `seconds`, in order of appearance.
  std::vector<CloudSeen> watch(double seconds) {
    std::vector<CloudSeen> seen;
    runFor(game, seconds, kFrame, [&] {
      for (const auto& o : game.objects()) {
        // The maker's clouds are known by this name, not by that of their template, which is
        // "cloud".
        if (o->name() != "CloudFX" || o->isRemoved()) continue;
        bool known = false;
        for (const CloudSeen& s : seen) known = known || s.id == o->id();
        // Taken in the frame the cloud appears, before it has drifted; the test of the starting
        // edges compares this position exactly.
        if (!known) seen.push_back({o->id(), game.clock().preciseTime(), o->position(), o->yaw()});
      }
      EXPECT_EQ(game.findWithTag("SecondTemplate"), nullptr) << "only the first template is used";
    });
    return seen;
  }
  Game game;
  FXCreator* maker = nullptr;
};

// A fresh generator with the same seed gives the number the maker will draw first. This holds only
// while nothing else in the scene draws before it.
float firstDrawOf(uint64_t seed) { return Random(seed).fraction(); }

// Clouds need a draw strictly above the chance. The neighbouring float on each side of the draw
// pins down that limit, equality included.
TEST(CloudMakerTest, FirstDrawAtOrBelowTheChanceMeansNoCloudsForTheWholeScene) {
  const uint64_t seed = 11;
  const float draw = firstDrawOf(seed);
  const struct {
    const char* what;
    float chance;
    bool clouds;
  } cases[] = {
      {"draw equal to the chance", draw, false},
      {"chance above the draw", std::nextafter(draw, 2.0f), false},
      {"chance just below the draw", std::nextafter(draw, -1.0f), true},
      {"chance 0", 0.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CloudScene scene(seed, c.chance);
    // A first cloud comes after 19 seconds at the latest, so 200 without one means none will come.
    const std::vector<CloudSeen> seen = scene.watch(200.0);
    EXPECT_EQ(!seen.empty(), c.clouds);
    EXPECT_EQ(scene.maker->cloudCreationDelay > 0.0f, c.clouds) << "the pause is only drawn for clouds";
  }
}

TEST(CloudMakerTest, SeedsWithALowFirstDrawNeverMakeClouds) {
  int quiet = 0;
  for (uint64_t seed = 1; seed <= 40 && quiet < 3; ++seed) {
    if (firstDrawOf(seed) > 0.3f) continue;
    ++quiet;
    CloudScene scene(seed);
    EXPECT_TRUE(scene.watch(150.0).empty()) << "seed " << seed;
    EXPECT_FALSE(scene.maker->canCreateCloud) << "seed " << seed;
    EXPECT_EQ(scene.maker->cloudCreationDelay, 0.0f) << "seed " << seed;
  }
  // Keeps the test from passing without having tried a single seed.
  EXPECT_GT(quiet, 0) << "no seed of the first forty draws 0.3 or less";
}

TEST(CloudMakerTest, CloudsFollowAFirstPauseThenOneFixedPause) {
  std::vector<float> delays;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    CloudScene scene(seed, -1.0f);  // every first draw passes
    // Long enough for three clouds even with the longest pauses: 19 seconds, then twice 59 * 1.2,
    // makes about 161.
    const std::vector<CloudSeen> seen = scene.watch(260.0);
    ASSERT_GE(seen.size(), 3u);

    const float delay = scene.maker->cloudCreationDelay;
    EXPECT_EQ(delay, std::floor(delay)) << "a whole number of seconds";
    EXPECT_GE(delay, 30.0f);
    EXPECT_LE(delay, 59.0f);
    delays.push_back(delay);

    // The first pause is a whole number of seconds from 5 to 19 (plus the frame it ends in).
    const double first = seen.front().at;
    EXPECT_GE(first, 5.0);
    EXPECT_LE(first, 19.0 + 3 * kFrame);
    // A pause can end only on a frame, so a few frames of 0.05 seconds are allowed around the
    // whole second.
    EXPECT_NEAR(first, std::round(first), 3 * kFrame);

    for (size_t i = 1; i < seen.size(); ++i)
      EXPECT_NEAR(seen[i].at - seen[i - 1].at, delay * 1.2, 3 * kFrame) << "between clouds " << i - 1 << " and " << i;
  }
  bool differ = false;
  for (float d : delays) differ = differ || d != delays.front();
  EXPECT_TRUE(differ) << "the pause is drawn per scene";
}

TEST(CloudMakerTest, CloudsStartAtEitherEdgeTurnedHalfWayRound) {
  // Each of the eight scenes makes at least three clouds in its 200 seconds, so both edges have
  // plenty of chances to come up.
  int right = 0, left = 0;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    CloudScene scene(seed, -1.0f);
    for (const CloudSeen& s : scene.watch(200.0)) {
      const bool atRight = s.where == FXCreator::kRightStart;
      const bool atLeft = s.where == FXCreator::kLeftStart;
      EXPECT_TRUE(atRight || atLeft) << s.where.x << ", " << s.where.y << ", " << s.where.z;
      right += atRight;
      left += atLeft;
      EXPECT_NEAR(s.yaw, 180.0f, 1e-3f);
    }
  }
  EXPECT_GT(right, 0);
  EXPECT_GT(left, 0);
}

TEST(CloudMakerTest, WithoutTemplatesNothingIsMadeAndNothingFails) {
  CloudScene scene(3, -1.0f);
  scene.maker->cloudFX.clear();
  const size_t before = scene.game.objectCount();
  // Even the longest first pause and the longest delay after it end within 90 seconds, so clouds
  // would have been due by now.
  runFor(scene.game, 120.0);
  EXPECT_EQ(scene.game.objectCount(), before);
  EXPECT_GT(scene.maker->cloudCreationDelay, 0.0f) << "the timing runs on regardless";
}

// --- The drift ------------------------------------------------------------------------

TEST(CloudMoverTest, DriftsTowardsTheFarSideAndGoesPastTwentyFive) {
  const struct {
    float startX;
    float dir;
  } cases[] = {{15.0f, -1.0f}, {-15.0f, 1.0f}, {0.0f, -1.0f}, {-0.01f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startX);
    Game game;
    Object& cloud = game.createObject("CloudFX");
    // Placed before the mover is added, because the mover picks its direction from where the cloud
    // stands at that moment. From x = 0 it goes left, from just below 0 it goes right.
    cloud.setPosition({c.startX, 0.6f, -3.0f});
    CloudMover& mover = cloud.add<CloudMover>();
    EXPECT_EQ(mover.dir, c.dir);
    EXPECT_EQ(mover.speed, std::floor(mover.speed));
    EXPECT_GE(mover.speed, 2.0f);
    EXPECT_LE(mover.speed, 11.0f);
    const float speed = mover.speed;  // the mover goes with the cloud

    // Turns false once the cloud is removed, so it is tested after each frame and before the cloud
    // is read again.
    ObjectRef ref = &cloud;
    glm::vec3 last = cloud.position();
    int frames = 0;
    // The bound only stops a cloud that is never removed. The slowest one, at speed 2, moves 0.01
    // a frame and needs some 4000 frames for the longest way.
    while (ref && frames < 100000) {
      game.tick(kFrame);
      ++frames;
      if (!ref) break;
      const glm::vec3 now = ref->position();
      const glm::vec3 step = now - last;
      // With speed 2 this is 0.1, so a frame moves the cloud 0.01 along x and 0.0035 along z.
      const float scale = static_cast<float>(kFrame) * speed;
      ASSERT_NEAR(step.x, c.dir * 0.1f * scale, 1e-4f);
      ASSERT_NEAR(step.y, 0.0f, 1e-6f);
      ASSERT_NEAR(step.z, 0.035f * scale, 1e-4f);
      ASSERT_LE(std::abs(now.x), CloudMover::kRemovalX + 1e-3f) << "still there past the edge";
      last = now;
    }
    EXPECT_FALSE(ref) << "never removed";
    // It went in the frame after the last one seen inside the edge.
    EXPECT_GT(std::abs(last.x + c.dir * 0.1f * static_cast<float>(kFrame) * speed), CloudMover::kRemovalX);
  }
}

TEST(CloudMoverTest, StandsStillWhileTheGameIsPaused) {
  Game game;
  Object& cloud = game.createObject("CloudFX");
  cloud.setPosition({15.0f, 0.6f, -3.5f});
  cloud.add<CloudMover>();
  game.clock().setTimeScale(0.0f);
  for (int i = 0; i < 100; ++i) game.tick(kFrame);
  // Compared exactly: five seconds' worth of frames at time scale 0 must add nothing at all.
  EXPECT_EQ(cloud.position(), glm::vec3(15.0f, 0.6f, -3.5f));
}

}  // namespace
}  // namespace outposts
