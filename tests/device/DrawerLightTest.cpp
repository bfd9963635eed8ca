// Point and spot lights as GlDrawer draws them: a lit ground plane seen from above, drawn by
// OpenGL ES into an offscreen picture and read back. The drawing needs a display, so each
// test runs itself again under xvfb-run (skipped where that is not installed); the run under
// the display does the drawing and the checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "DrawnFrame.h"
#include "UnderDisplay.h"
#include "device/GlDrawer.h"
#include "device/GlReadback.h"
#include "device/Window.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {
namespace {

constexpr const char* kUnderDisplay = "OUTPOSTS_LIGHT_TEST_UNDER_DISPLAY";
constexpr int kSide = 160;  // pixels; the camera sees x and z from -5 to 5: 16 pixels a unit

// A grey ground of 10 x 10 units under a top-down orthographic camera, and a picture of it,
// kSide pixels tall and `width` wide.
class LitGround {
 public:
  explicit LitGround(int width = kSide) : width_(width) {
    game_.screen().width = width;
    game_.screen().height = kSide;
    Camera& lens = testdisplay::addTopDownCamera(game_, Color{0.0f, 0.0f, 0.0f, 1.0f});
    lens.viewport = {0.0f, 0.0f, static_cast<float>(kSide) / static_cast<float>(width), 1.0f};
    Object& ground = game_.createObject("Ground");
    ground.setLocalScale({10.0f, 1.0f, 10.0f});
    ground.add<Renderer>().material.color = Color{0.8f, 0.8f, 0.8f, 1.0f};
    game_.renderSettings().ambientLight = Color{0.2f, 0.2f, 0.2f, 1.0f};
  }

  Game& game() { return game_; }

  Light& addLight(Light::Type type, glm::vec3 position, glm::vec3 lookAt) {
    Object& o = game_.createObject("Light");
    o.setPosition(position);
    if (lookAt != position) o.lookAt(lookAt, glm::vec3(0.0f, 0.0f, 1.0f));
    Light& light = o.add<Light>();
    light.type = type;
    light.range = 12.0f;
    light.spotAngle = 30.0f;
    return light;
  }

  // A second top-down camera drawing after the main one into the kSide square right of it,
  // centred over (x, z) and seeing `size` units either way.
  void addSecondCamera(float x, float z, float size) {
    Object& o = game_.createObject("Second Camera");
    o.setPosition({x, 10.0f, z});
    o.setEulerAngles({90.0f, 0.0f, 0.0f});
    Camera& lens = o.add<Camera>();
    lens.orthographic = true;
    lens.orthographicSize = size;
    lens.depth = 1;
    const float share = static_cast<float>(kSide) / static_cast<float>(width_);
    lens.viewport = {share, 0.0f, share, 1.0f};
    second_ = {x, z, size};
  }

  // Draws one frame; false when there is no display or no GL.
  bool draw() { return testdisplay::drawFrame(game_, width_, kSide, pixels_); }

  // The red channel where the main camera shows the world point (x, 0, z).
  int redAt(float x, float z) const { return redIn(0, {0.0f, 0.0f, 5.0f}, x, z); }
  // The same where the second camera shows it.
  int secondRedAt(float x, float z) const { return redIn(kSide, second_, x, z); }

 private:
  // In the square from column `left` that a camera centred over (centre.x, centre.y),
  // seeing centre.z units either way, draws into.
  int redIn(int left, glm::vec3 centre, float x, float z) const {
    const float perUnit = kSide / (2.0f * centre.z);
    const int column = left + static_cast<int>((x - centre.x + centre.z) * perUnit);
    const int row = static_cast<int>((centre.y + centre.z - z) * perUnit);  // rows from the top; +z is up
    return pixels_[(static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)) * 4];
  }

  Game game_;
  int width_;
  glm::vec3 second_{0.0f};  // the second camera's centre (x, z) and half size
  std::vector<uint8_t> pixels_;
};

TEST(DrawerLights, SpotLightBrightensTheGroundInItsConeOnly) {
  RUN_UNDER_DISPLAY("DrawerLights.SpotLightBrightensTheGroundInItsConeOnly");
  LitGround scene;
  // Four units above (2, 0, 1), pointing straight down: a 30-degree cone lights a disc of
  // radius about 1.07 there.
  scene.addLight(Light::Type::Spot, {2.0f, 4.0f, 1.0f}, {2.0f, 0.0f, 1.0f});
  ASSERT_TRUE(scene.draw());
  const int lit = scene.redAt(2.0f, 1.0f);
  const int outside = scene.redAt(-2.0f, -1.0f);
  const int besideCone = scene.redAt(2.0f + 2.0f, 1.0f);  // in range, but out of the cone
  // Ambient alone: 0.8 * 0.2 of 255.
  EXPECT_NEAR(outside, 41, 4);
  EXPECT_NEAR(besideCone, 41, 4);
  EXPECT_GT(lit, outside + 60) << "the spot's patch is not lit";
  EXPECT_LE(lit, 205) << "light beyond white";  // at most the ground's own colour
}

TEST(DrawerLights, SpotLightFollowsItsObjectsForward) {
  RUN_UNDER_DISPLAY("DrawerLights.SpotLightFollowsItsObjectsForward");
  LitGround scene;
  // Above (-2, 0, 0), aimed at (1, 0, 0): the patch lies under where it points, not under it.
  scene.addLight(Light::Type::Spot, {-2.0f, 4.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  ASSERT_TRUE(scene.draw());
  EXPECT_GT(scene.redAt(1.0f, 0.0f), scene.redAt(-2.0f, 0.0f) + 40);
  EXPECT_NEAR(scene.redAt(-2.0f, 0.0f), 41, 4);
}

TEST(DrawerLights, PointLightFadesWithDistanceAndEndsAtItsRange) {
  RUN_UNDER_DISPLAY("DrawerLights.PointLightFadesWithDistanceAndEndsAtItsRange");
  LitGround scene;
  Light& light = scene.addLight(Light::Type::Point, {-3.0f, 1.0f, 0.0f}, {-3.0f, 1.0f, 0.0f});
  light.range = 5.0f;
  light.color = Color{1.0f, 0.5f, 0.5f, 1.0f};
  ASSERT_TRUE(scene.draw());
  const int under = scene.redAt(-3.0f, 0.0f), near = scene.redAt(-1.5f, 0.0f), far = scene.redAt(3.0f, 0.0f);
  EXPECT_GT(under, near + 10);
  EXPECT_GT(near, far + 10);
  EXPECT_NEAR(far, 41, 4) << "lit beyond its range";
}

TEST(DrawerLights, OnlyTheNearestPointLightsToTheCameraShine) {
  RUN_UNDER_DISPLAY("DrawerLights.OnlyTheNearestPointLightsToTheCameraShine");
  LitGround scene;
  // The farthest from the camera (at (0, 10, 0)) of the five, made first.
  Light& farOne = scene.addLight(Light::Type::Point, {4.0f, 1.0f, -4.0f}, {4.0f, 1.0f, -4.0f});
  farOne.range = 2.0f;
  std::vector<Light*> nearOnes;
  for (float x : {-4.0f, -1.5f, 1.0f, 3.5f}) {  // lit patches 2 units in radius, apart
    nearOnes.push_back(&scene.addLight(Light::Type::Point, {x, 1.0f, 2.0f}, {x, 1.0f, 2.0f}));
    nearOnes.back()->range = 2.0f;
  }
  ASSERT_EQ(GlDrawer::kMostLights, 4) << "the scene below counts on four at most";
  ASSERT_TRUE(scene.draw());
  for (float x : {-4.0f, -1.5f, 1.0f, 3.5f}) EXPECT_GT(scene.redAt(x, 2.0f), 70) << x;
  EXPECT_NEAR(scene.redAt(4.0f, -4.0f), 41, 4) << "a fifth light shines";
  // With one of the near ones off, the far one is among the nearest four.
  nearOnes[0]->setEnabled(false);
  ASSERT_TRUE(scene.draw());
  EXPECT_GT(scene.redAt(4.0f, -4.0f), 70);
  EXPECT_NEAR(scene.redAt(-4.0f, 2.0f), 41, 4);
}

// The lights are gathered once a frame, but each camera shines the four nearest to itself.
TEST(DrawerLights, EachCameraShinesTheLightsNearestToItself) {
  RUN_UNDER_DISPLAY("DrawerLights.EachCameraShinesTheLightsNearestToItself");
  LitGround scene(2 * kSide);
  // Seen from (4, 10, -4), the light over (4, -4) is the nearest of the five and the one over
  // (-4, 2) the farthest; seen from (0, 10, 0), the other way round.
  scene.addSecondCamera(4.0f, -4.0f, 10.0f);
  for (glm::vec3 at : {glm::vec3(4.0f, 1.0f, -4.0f), glm::vec3(-4.0f, 1.0f, 2.0f), glm::vec3(-1.5f, 1.0f, 2.0f),
                       glm::vec3(1.0f, 1.0f, 2.0f), glm::vec3(3.5f, 1.0f, 2.0f)})
    scene.addLight(Light::Type::Point, at, at).range = 2.0f;
  ASSERT_TRUE(scene.draw());
  for (float x : {-4.0f, -1.5f, 1.0f, 3.5f}) EXPECT_GT(scene.redAt(x, 2.0f), 70) << "main camera, light over " << x;
  EXPECT_NEAR(scene.redAt(4.0f, -4.0f), 41, 4) << "the main camera shines its fifth-nearest light";
  EXPECT_GT(scene.secondRedAt(4.0f, -4.0f), 70) << "the second camera misses its nearest light";
  for (float x : {-1.5f, 1.0f, 3.5f}) EXPECT_GT(scene.secondRedAt(x, 2.0f), 70) << "second camera, light over " << x;
  EXPECT_NEAR(scene.secondRedAt(-4.0f, 2.0f), 41, 4) << "the second camera shines its fifth-nearest light";
}

}  // namespace
}  // namespace outposts
