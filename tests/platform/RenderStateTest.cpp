/*
 * Tests which camera counts as the main one, how a camera's transform, lens and screen size become
 * a view and picking rays, and how colours are converted and blended. The camera tests build a
 * fresh Game, add objects and cameras to it and query it, with a tick in between where the answer
 * must hold across a frame. Expected positions are worked out by hand from the transforms, so they
 * pin the directions of the axes as well as the distances.
 */
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {
namespace {

constexpr float kEps = 1e-3f;

void expectNear(glm::vec3 actual, glm::vec3 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// --- Camera::main ---

struct CameraSetup {
  bool tagged = false;
  bool enabled = true;
  bool active = true;
  // Turns off a parent and leaves the camera's own object switched on, so the case shows that the
  // parent's state counts too.
  bool parentInactive = false;
};

struct MainCameraCase {
  const char* name;
  std::vector<CameraSetup> cameras;  // created in this order
  int expected;                     // index into cameras; -1 for none
};

TEST(RenderCameraTest, MainPicksTaggedThenFirstUsableInCreationOrder) {
  const MainCameraCase cases[] = {
      {"no cameras", {}, -1},
      {"untagged only: the first", {{}, {}}, 0},
      {"tagged wins over an earlier untagged", {{}, {.tagged = true}}, 1},
      {"first of two tagged", {{}, {.tagged = true}, {.tagged = true}}, 1},
      {"disabled tagged: the first untagged", {{.tagged = true, .enabled = false}, {}, {}}, 1},
      {"inactive tagged: the first untagged", {{}, {.tagged = true, .active = false}}, 0},
      {"tagged under an inactive parent is skipped",
       {{.tagged = true, .parentInactive = true}, {.tagged = true}}, 1},
      {"disabled first untagged: the next", {{.enabled = false}, {}}, 1},
      {"nothing usable", {{.enabled = false}, {.tagged = true, .active = false}}, -1},
  };
  for (const MainCameraCase& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    // An object without a camera, made first, so that the search has to pass over it; the expected
    // index counts cameras, not objects.
    game.createObject("scenery");
    std::vector<Camera*> cameras;
    for (size_t i = 0; i < c.cameras.size(); ++i) {
      const CameraSetup& setup = c.cameras[i];
      Object* parent = nullptr;
      if (setup.parentInactive) {
        parent = &game.createObject("rig " + std::to_string(i));
        parent->setActive(false);
      }
      Object& o = game.createObject("camera " + std::to_string(i), parent);
      if (setup.tagged) o.setTag("MainCamera");
      Camera& camera = o.add<Camera>();
      camera.setEnabled(setup.enabled);
      if (!setup.active) o.setActive(false);
      cameras.push_back(&camera);
    }
    // Before the first frame as well as after it: awake()/start() code looks for it.
    Camera* const expected = c.expected < 0 ? nullptr : cameras[static_cast<size_t>(c.expected)];
    EXPECT_EQ(Camera::main(game), expected);
    game.tick(1.0 / 60);
    EXPECT_EQ(Camera::main(game), expected);
  }
}

TEST(RenderCameraTest, MainFallsBackOnceTheTaggedCameraIsRemoved) {
  Game game;
  // Made first, so creation order alone would pick it; the tag on the second object has to
  // outweigh that.
  Camera& minimap = game.createObject("minimap").add<Camera>();
  Object& mainObject = game.createObject("main");
  mainObject.setTag("MainCamera");
  Camera& main = mainObject.add<Camera>();
  game.tick(1.0 / 60);
  ASSERT_EQ(Camera::main(game), &main);

  // The reference to the main camera is not used from here on. The lookup is repeated after a
  // whole frame, which leaves open what it returns between the removal and the tick.
  game.remove(mainObject);
  game.tick(1.0 / 60);
  EXPECT_EQ(Camera::main(game), &minimap);
}

// --- Camera views and rays ---

Camera& topDownCamera(Game& game) {
  // At 1920 x 1080 a half-height of 5 gives a half-width of 5 * 16 / 9 = 8.888889, the x of the
  // corner rays. The quarter turn about x takes forward from +z to -y and up from +y to +z, so
  // moving up the screen moves along +z in the world.
  game.screen().width = 1920;
  game.screen().height = 1080;
  Object& o = game.createObject("camera");
  o.setPosition({0.0f, 10.0f, 0.0f});
  o.setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
  Camera& camera = o.add<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 5.0f;
  return camera;
}

TEST(RenderCameraTest, TopDownOrthographicRaysPointStraightDown) {
  Game game;
  const Camera& camera = topDownCamera(game);
  // Pixel (1440, 270) is three quarters across and a quarter up: x = (2 * 0.75 - 1) * 8.888889 =
  // 4.444444 and z = (2 * 0.25 - 1) * 5 = -2.5.
  struct {
    glm::vec2 pixel;
    float x, z;
  } const cases[] = {
      {{960.0f, 540.0f}, 0.0f, 0.0f},
      {{0.0f, 0.0f}, -8.888889f, -5.0f},
      {{1920.0f, 1080.0f}, 8.888889f, 5.0f},
      {{1440.0f, 270.0f}, 4.444444f, -2.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixel.x << "," << c.pixel.y);
    const Ray ray = camera.screenPointToRay(c.pixel);
    expectNear(ray.direction, {0.0f, -1.0f, 0.0f});
    expectNear(ray.origin, {c.x, 10.0f - camera.nearClip, c.z});
  }
}

TEST(RenderCameraTest, WorldToScreenPointInvertsThePickingRay) {
  Game game;
  const Camera& camera = topDownCamera(game);
  const glm::vec3 ground(3.0f, 0.0f, -2.0f);
  const glm::vec3 screen = camera.worldToScreenPoint(ground);
  EXPECT_NEAR(screen.z, 10.0f, kEps);  // its depth below the camera
  const Ray ray = camera.screenPointToRay({screen.x, screen.y});
  // How far along the ray it reaches the height of the ground point; direction.y is -1 here, so t
  // comes out as 10 - nearClip.
  const float t = (ground.y - ray.origin.y) / ray.direction.y;
  expectNear(ray.origin + ray.direction * t, ground);
}

TEST(RenderCameraTest, ViewFollowsTheWorldTransformLensAndScreen) {
  Game game;
  game.screen().width = 800;
  game.screen().height = 600;
  Object& rig = game.createObject("rig");
  rig.setPosition({5.0f, 0.0f, 0.0f});
  rig.setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
  Object& o = game.createObject("camera", &rig);
  o.setLocalPosition({0.0f, 2.0f, -4.0f});
  Camera& camera = o.add<Camera>();
  camera.fieldOfView = 45.0f;
  camera.nearClip = 1.0f;
  camera.farClip = 200.0f;

  const CameraView view = camera.view();
  // The rig turns the local (0, 2, -4) by 90° about y to (-4, 2, 0), then moves it.
  expectNear(view.position, {1.0f, 2.0f, 0.0f});
  expectNear(view.rotation * glm::vec3(0.0f, 0.0f, 1.0f), {1.0f, 0.0f, 0.0f});
  EXPECT_FALSE(view.orthographic);
  EXPECT_EQ(view.fieldOfView, 45.0f);
  EXPECT_EQ(view.nearClip, 1.0f);
  EXPECT_EQ(view.farClip, 200.0f);
  EXPECT_EQ(view.screenSize, glm::vec2(800.0f, 600.0f));

  // The screen's centre looks along the forward, from the near plane.
  const Ray centre = camera.screenPointToRay({400.0f, 300.0f});
  expectNear(centre.direction, {1.0f, 0.0f, 0.0f});
  expectNear(centre.origin, {2.0f, 2.0f, 0.0f});

  // No tick comes between, so the view has to take the screen size at the moment of the call, not
  // one kept since the last frame.
  game.screen().width = 1000;
  EXPECT_EQ(camera.view().screenSize, glm::vec2(1000.0f, 600.0f));
}

// --- Colours ---

TEST(RenderColorTest, FromBytesScalesAndClampsEachChannel) {
  // A channel is value / 255 held to 0 to 1: 51 gives 0.2, 300 gives 1 and -5 gives 0.
  struct {
    int r, g, b, a;
    Color expected;
  } const cases[] = {
      {255, 0, 51, 255, {1.0f, 0.0f, 0.2f, 1.0f}},
      {300, -5, 255, 0, {1.0f, 0.0f, 1.0f, 0.0f}},
      {102, 204, 0, 153, {0.4f, 0.8f, 0.0f, 0.6f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << " " << c.g << " " << c.b << " " << c.a);
    const Color color = Color::fromBytes(c.r, c.g, c.b, c.a);
    EXPECT_NEAR(color.r, c.expected.r, 1e-6f);
    EXPECT_NEAR(color.g, c.expected.g, 1e-6f);
    EXPECT_NEAR(color.b, c.expected.b, 1e-6f);
    EXPECT_NEAR(color.a, c.expected.a, 1e-6f);
  }
  EXPECT_EQ(Color::fromBytes(10, 20, 30).a, 1.0f);
}

TEST(RenderColorTest, LerpHitsBothEndsExactlyAndClampsOvershoot) {
  const Color from{0.1f, 0.7f, 0.3f, 0.9f};
  const Color to{0.6f, 0.2f, 0.8f, 0.0f};
  // Compared without tolerance: plain from + (to - from) * t can miss the far end by a rounding
  // step, and a t outside 0 to 1 must land on an end, not beyond it.
  EXPECT_EQ(lerp(from, to, 0.0f), from);
  EXPECT_EQ(lerp(from, to, 1.0f), to);
  EXPECT_EQ(lerp(from, to, 1.5f), to);
  EXPECT_EQ(lerp(from, to, -2.0f), from);
  const Color half = lerp(from, to, 0.5f);
  EXPECT_NEAR(half.r, 0.35f, 1e-6f);
  EXPECT_NEAR(half.g, 0.45f, 1e-6f);
  EXPECT_NEAR(half.b, 0.55f, 1e-6f);
  EXPECT_NEAR(half.a, 0.45f, 1e-6f);
  EXPECT_EQ(to.withAlpha(0.25f), (Color{0.6f, 0.2f, 0.8f, 0.25f}));
}

}  // namespace
}  // namespace outposts
