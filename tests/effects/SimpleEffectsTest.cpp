// The small per-frame effects: sprite sheets, the scan line, the follower and the colour
// reset.
#include <cmath>

#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "effects/AnimatedTextureUV.h"
#include "effects/ScanLineMover.h"
#include "effects/followTarget.h"
#include "effects/resetMaterialColor.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {
namespace {

using effects_test::runFor;

// --- Sprite sheets ----------------------------------------------------------------------

// A sheet is turned only while frames are drawn.
void drawn(Game& game) {
  // The drawer paints nothing; having one set is enough for the game to count as drawn, so no
  // window is needed.
  game.setDrawer([](Game&) {});
}

// The expected index is floor(time × fps) modulo tilesX × tilesY. At 1.65 s and 10 fps that is
// frame 16, which on a sheet of 4 × 4 is index 0 again.
struct SheetCase {
  int tilesX, tilesY;
  float fps;
  double time;  // game time of the frame looked at, mid-way through a sheet frame
  int index;
  // The size is one tile as a share of the sheet. The offset is column × width and 1 − height −
  // row × height: index 5 on a 4 × 4 sheet is column 1, row 1, which gives 0.25 and 1 − 0.25 −
  // 0.25 = 0.5.
  glm::vec2 size, offset;
};

// Offsets count rows from the top of the sheet: row 0 has v offset 1 − height.
const SheetCase kSheetCases[] = {
    {4, 4, 10.0f, 0.05, 0, {0.25f, 0.25f}, {0.0f, 0.75f}},
    {4, 4, 10.0f, 0.35, 3, {0.25f, 0.25f}, {0.75f, 0.75f}},
    {4, 4, 10.0f, 0.55, 5, {0.25f, 0.25f}, {0.25f, 0.5f}},
    {4, 4, 10.0f, 1.55, 15, {0.25f, 0.25f}, {0.75f, 0.0f}},
    {4, 4, 10.0f, 1.65, 0, {0.25f, 0.25f}, {0.0f, 0.75f}},   // the sheet loops every 1.6 s
    {4, 4, 10.0f, 2.15, 5, {0.25f, 0.25f}, {0.25f, 0.5f}},
    {3, 2, 5.0f, 0.9, 4, {1.0f / 3.0f, 0.5f}, {1.0f / 3.0f, 0.0f}},  // wider than tall
    {2, 3, 4.0f, 1.1, 4, {0.5f, 1.0f / 3.0f}, {0.0f, 0.0f}},         // taller than wide
    {1, 1, 10.0f, 3.05, 0, {1.0f, 1.0f}, {0.0f, 0.0f}},              // a single picture
};

// Every case has its own game, so the clock starts at zero and the time in the table is the time
// since the start.
TEST(SpriteSheetTest, FrameOfTheGameTimeRunsAlongRowsFromTheTop) {
  for (const SheetCase& c : kSheetCases) {
    SCOPED_TRACE(testing::Message() << c.tilesX << "x" << c.tilesY << " at " << c.fps << " fps, t " << c.time);
    Game game;
    drawn(game);
    Object& sheet = game.createObject("sheet");
    Renderer& renderer = sheet.add<Renderer>();
    AnimatedTextureUV& uv = sheet.add<AnimatedTextureUV>();
    uv.uvAnimationTileX = c.tilesX;
    uv.uvAnimationTileY = c.tilesY;
    uv.framesPerSecond = c.fps;
    runFor(game, c.time, 0.05);
    // runFor() stops at the first frame at or after the time asked for. A case whose time is not a
    // multiple of 0.05 would overshoot, and this stops the test before the index is judged at the
    // wrong moment.
    ASSERT_NEAR(game.clock().preciseTime(), c.time, 1e-6);
    EXPECT_EQ(uv.index, c.index);
    // The column is the remainder and the row the quotient of the index by the tiles across. The
    // sheets that are not square would expose a division by the tiles down.
    EXPECT_FLOAT_EQ(uv.uIndex, static_cast<float>(c.index % c.tilesX));
    EXPECT_FLOAT_EQ(uv.vIndex, static_cast<float>(c.index / c.tilesX));
    EXPECT_NEAR(renderer.material.textureScale.x, c.size.x, 1e-6f);
    EXPECT_NEAR(renderer.material.textureScale.y, c.size.y, 1e-6f);
    EXPECT_NEAR(renderer.material.textureOffset.x, c.offset.x, 1e-6f);
    EXPECT_NEAR(renderer.material.textureOffset.y, c.offset.y, 1e-6f);
  }
}

TEST(SpriteSheetTest, DefaultsToTenFramesASecondAndFollowsScaledTime) {
  Game game;
  drawn(game);
  Object& sheet = game.createObject("sheet");
  Renderer& renderer = sheet.add<Renderer>();
  AnimatedTextureUV& uv = sheet.add<AnimatedTextureUV>();
  EXPECT_FLOAT_EQ(uv.framesPerSecond, 10.0f);
  uv.uvAnimationTileX = 4;
  uv.uvAnimationTileY = 4;
  game.clock().setTimeScale(0.5f);
  // Eleven ticks of 0.1 s at half speed make 0.55 s, hence frame 5; counted in real time it would
  // be frame 11.
  for (int i = 0; i < 11; ++i) game.tick(0.1);  // 0.55 s of game time
  EXPECT_EQ(uv.index, 5);
  game.clock().setTimeScale(0.0f);
  // Three seconds of real time pass, worth thirty frames of the sheet if the pause were ignored.
  for (int i = 0; i < 30; ++i) game.tick(0.1);
  EXPECT_EQ(uv.index, 5) << "a paused game holds its frame";
  EXPECT_NEAR(renderer.material.textureOffset.y, 0.5f, 1e-6f);
}

// Zero tiles across make zero frames, where the remainder and the tile width would both divide by
// zero. The component has to leave the material as it found it.
TEST(SpriteSheetTest, ASheetWithoutFramesLeavesTheMaterialAlone) {
  Game game;
  drawn(game);
  Object& sheet = game.createObject("sheet");
  Renderer& renderer = sheet.add<Renderer>();
  // An offset that no tile of a four-row sheet could have, so any write to it would be noticed.
  renderer.material.textureOffset = {0.3f, 0.4f};
  AnimatedTextureUV& uv = sheet.add<AnimatedTextureUV>();
  uv.uvAnimationTileX = 0;
  uv.uvAnimationTileY = 4;
  runFor(game, 1.0);
  EXPECT_EQ(renderer.material.textureOffset, glm::vec2(0.3f, 0.4f));
  EXPECT_EQ(renderer.material.textureScale, glm::vec2(1.0f));
}

// Without a drawer the sheet must not touch the material, but game time goes on. When drawing
// begins, the frame has to come from the clock and not from a count of the frames drawn.
TEST(SpriteSheetTest, AHeadlessGameLeavesTheSheetAlone) {
  Game game;
  Object& sheet = game.createObject("sheet");
  Renderer& renderer = sheet.add<Renderer>();
  renderer.material.textureOffset = {0.3f, 0.4f};
  AnimatedTextureUV& uv = sheet.add<AnimatedTextureUV>();
  uv.uvAnimationTileX = 4;
  uv.uvAnimationTileY = 4;
  runFor(game, 0.55);
  EXPECT_EQ(renderer.material.textureOffset, glm::vec2(0.3f, 0.4f));
  drawn(game);
  game.tick(0.05);
  // 0.55 s undrawn and one drawn frame of 0.05 s make 0.6 s, which at ten frames a second is index
  // 6.
  EXPECT_EQ(uv.index, 6) << "drawn again, it shows the frame of the game time";
  EXPECT_NEAR(renderer.material.textureOffset.y, 0.5f, 1e-6f);
}

// --- The scan line ------------------------------------------------------------------------

TEST(ScanLineTest, SweepsDownAndStartsOverAtTheTop) {
  Game game;
  Object& line = game.createObject("scanLine");
  // The odd x and y let the end of the test see that the sweep changes z alone.
  line.setPosition({1.5f, 0.7f, 7.5f});
  line.add<ScanLineMover>();

  runFor(game, 1.0, 0.05);
  EXPECT_NEAR(line.position().z, 7.5f - 0.95f, 1e-4f);

  // Time how long until it jumps back up, and check where it jumps to.
  double jumpedAt = -1.0;
  // The height seen on the frame before. The line only moves down, so a larger z than this one
  // means that it has started over.
  float before = line.position().z;
  // The callback looks at the line after every frame, so the limits are checked all along the
  // sweep and not just at its ends. Twenty seconds are enough for one whole sweep, which takes
  // about 15.8.
  runFor(game, 20.0, 0.05, [&] {
    const float z = line.position().z;
    // Only the first restart is recorded; the time of a later one would count more than a single
    // sweep.
    if (jumpedAt < 0.0 && z > before) {
      jumpedAt = game.clock().preciseTime();
      EXPECT_FLOAT_EQ(z, 7.5f);
    }
    EXPECT_GE(z, -7.5f);
    EXPECT_LE(z, 7.5f);
    before = z;
  });
  ASSERT_GT(jumpedAt, 0.0) << "the line never started over";
  // The sweep takes 15 / 0.95 = 15.79 s. The jump can only fall on a frame, so the tolerance is a
  // little more than one frame of 0.05 s.
  EXPECT_NEAR(jumpedAt, 15.0 / 0.95, 0.06) << "a sweep of 15 units at 0.95 a second";
  EXPECT_FLOAT_EQ(line.position().x, 1.5f);
  EXPECT_FLOAT_EQ(line.position().y, 0.7f);
}

// Under a parent the line sweeps its parent's own z, turned and scaled with it.
TEST(ScanLineTest, SweepsItsParentsOwnZ) {
  // The parent is both turned and shrunk, so a line moved in world space would fail. After 2 s the
  // local z is 7.5 − 1.9 = 5.6, which at half scale lies 2.8 from the centre along the world's x.
  Game game;
  Object& panel = game.createObject("panel");
  panel.setPosition({0.0f, 5.0f, 0.0f});
  panel.setLocalEulerAngles({0.0f, 90.0f, 0.0f});
  panel.setLocalScale(glm::vec3(0.5f));
  Object& line = game.createObject("scanLine", &panel);
  line.setLocalPosition({0.0f, 0.0f, 7.5f});
  line.add<ScanLineMover>();
  runFor(game, 2.0, 0.05);
  EXPECT_NEAR(line.localPosition().z, 7.5f - 2.0f * 0.95f, 1e-4f);
  EXPECT_FLOAT_EQ(line.localPosition().x, 0.0f);
  // The panel is turned a quarter: its z runs along the world's x.
  EXPECT_NEAR(std::abs(line.position().x), 0.5f * (7.5f - 2.0f * 0.95f), 1e-3f);
  EXPECT_NEAR(line.position().z, 0.0f, 1e-3f);
}

// --- The follower -------------------------------------------------------------------------

TEST(FollowTargetTest, KeepsItsOffsetFromTheMovingTargetAndStaysWhenItGoes) {
  Game game;
  Object& leader = game.createObject("leader");
  Object& follower = game.createObject("follower");
  followTarget& follow = follower.add<followTarget>();
  EXPECT_EQ(follow.offset, glm::vec3(0.0f));
  follow.targetToFollow = &leader;
  follow.offset = {0.0f, 0.5f, -1.0f};

  // The points change all three axes, so an axis that the follower ignored would show.
  const glm::vec3 route[] = {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 1.0f}, {-3.0f, 1.0f, 4.0f}};
  for (const glm::vec3& at : route) {
    leader.setPosition(at);
    game.tick(0.02);
    // Compared exactly and after a single frame: the follower takes its place at once, without
    // easing towards it or lagging a frame behind.
    EXPECT_EQ(follower.position(), at + follow.offset);
  }
  game.remove(leader);
  // Two frames, so the follower also runs on a frame that begins with its target gone. It must
  // keep its last place, (−3, 1.5, 3), and not fall back to its offset from the origin.
  game.tick(0.02);
  game.tick(0.02);
  EXPECT_EQ(follower.position(), route[2] + follow.offset);
}

// --- The colour reset ---------------------------------------------------------------------

TEST(EffectColourResetTest, StartTurnsTheOwnMaterialOpaqueWhite) {
  Game game;
  Object& o = game.createObject("tinted");
  Renderer& renderer = o.add<Renderer>();
  renderer.material.color = Color{0.8f, 0.1f, 0.1f, 0.25f};
  // Adding the component changes nothing yet; the colour is turned white on the first frame. A
  // tint set up before that frame is therefore lost.
  o.add<resetMaterialColor>();
  EXPECT_NE(renderer.material.color, Color{}) << "nothing changes before the first frame";
  game.tick(0.02);
  EXPECT_EQ(renderer.material.color, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
  renderer.material.color = Color{1.0f, 0.2f, 0.1f, 0.6f};  // a flash tints it again
  // Called directly and with no tick afterwards, so the reset has to work at once and more than
  // once in the object's life.
  o.get<resetMaterialColor>()->reset();
  EXPECT_EQ(renderer.material.color, (Color{1.0f, 1.0f, 1.0f, 1.0f})) << "and the reset takes it back";
}

}  // namespace
}  // namespace outposts
