/*
 * Fixes the conventions by which pixels, rays, world points and drawing matrices map onto each
 * other. Pixels count from the bottom-left corner, a camera looks along its own +z, and depth is
 * the distance along that direction. Two tests compare rays and screen points with known numbers;
 * later ones send sample cameras through screenPointToRay, worldToScreenPoint and the matrices and
 * expect them to agree. A convention changed in one of these functions therefore has to change in
 * the others too.
 */
#include "platform/CameraMath.h"

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace outposts {
namespace {

// A positive turn about +x tips the view down: 90 degrees takes forward (0, 0, 1) to (0, -1, 0).
// The axis may have any length but zero.
glm::quat about(float degrees, glm::vec3 axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

std::string show(glm::vec3 v) {
  std::ostringstream out;
  out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
  return out.str();
}

std::string show(glm::vec2 v) {
  std::ostringstream out;
  out << '(' << v.x << ", " << v.y << ')';
  return out.str();
}

::testing::AssertionResult vecNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  // Each component is held to the tolerance on its own, and a NaN fails because its comparison is
  // false.
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance))))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << show(actual) << " is not " << show(expected);
}

glm::vec3 forwardOf(const CameraView& camera) { return camera.rotation * glm::vec3(0, 0, 1); }

// Ten units above the ground looking straight down: screen right is +x, screen up is +z.
CameraView topDownOrthographic() {
  CameraView camera;
  camera.position = {0, 10, 0};
  camera.rotation = about(90, {1, 0, 0});
  camera.orthographic = true;
  // Half the height in world units: 1080 pixels show 10 units, which is 108 pixels a unit, and
  // 16:9 makes the half width 8.89.
  camera.orthographicSize = 5;
  camera.screenSize = {1920, 1080};
  return camera;
}

CameraView topDownPerspective() {
  CameraView camera = topDownOrthographic();
  camera.orthographic = false;
  return camera;
}

CameraView yawedPerspective() {  // looks along +x, so screen right is -z
  // Position, field of view, clips and screen size stay at CameraView's defaults, and the expected
  // numbers below depend on them.
  CameraView camera;
  camera.rotation = about(90, {0, 1, 0});
  return camera;
}

// The battle camera's kind of view: off to one side, turned and tilted down.
CameraView battlePerspective() {
  CameraView camera;
  camera.position = {5, 20, -12};
  // The factor on the right applies first: tilt by 50, then turn by 35 about the vertical, which
  // keeps the camera's right level. Swapped, the picture would roll.
  camera.rotation = about(35, {0, 1, 0}) * about(50, {1, 0, 0});
  camera.fieldOfView = 40;
  camera.screenSize = {1080, 1920};  // a phone held upright
  return camera;
}

CameraView isometricOrthographic() {
  CameraView camera;
  camera.position = {-30, 25, -30};
  camera.rotation = about(45, {0, 1, 0}) * about(30, {1, 0, 0});
  camera.orthographic = true;
  camera.orthographicSize = 12;
  camera.nearClip = 1;
  camera.farClip = 200;
  camera.screenSize = {800, 600};
  return camera;
}

struct NamedCamera {
  const char* name;
  CameraView camera;
};

std::vector<NamedCamera> allCameras() {
  return {{"top-down orthographic", topDownOrthographic()},
          {"top-down perspective", topDownPerspective()},
          {"identity perspective", CameraView{}},
          {"yawed perspective", yawedPerspective()},
          {"battle perspective", battlePerspective()},
          {"isometric orthographic", isometricOrthographic()}};
}

TEST(CameraScreenPointToRay, KnownRays) {
  const float w = 16.0f / 9.0f * 5.0f;               // half the top-down view's width
  const float s = 0.5f, c = std::sqrt(3.0f) / 2.0f;  // sin 30, cos 30
  // 16:9 at 60 degrees: the right edge is atan(tan 30 * 16/9) = 45.7 degrees off centre.
  const glm::vec3 rightEdge{0.716258f, 0, 0.697835f};
  const glm::vec3 topRight{0.664364f, 0.373705f, 0.647275f};
  const glm::vec3 yawedRight{0.697835f, 0, -0.716258f};
  const CameraView ortho = topDownOrthographic(), persp, yawed = yawedPerspective();
  const CameraView down = topDownPerspective();
  struct Case {
    const char* name;
    CameraView camera;
    glm::vec2 pixel;
    glm::vec3 origin, direction;
  };
  // Scaling an edge direction by 0.3 / z stretches it until it is 0.3 deep, so the right edge
  // starts at x = 0.308. In the orthographic inner point, pixel 480 of 1920 is halfway to the left
  // edge and 810 of 1080 halfway to the top, hence -w / 2 and 2.5.
  const std::vector<Case> cases = {
      {"orthographic centre", ortho, {960, 540}, {0, 9.7f, 0}, {0, -1, 0}},
      {"orthographic bottom-left", ortho, {0, 0}, {-w, 9.7f, -5}, {0, -1, 0}},
      {"orthographic top-right", ortho, {1920, 1080}, {w, 9.7f, 5}, {0, -1, 0}},
      {"orthographic bottom-right", ortho, {1920, 0}, {w, 9.7f, -5}, {0, -1, 0}},
      {"orthographic inner point", ortho, {480, 810}, {-w / 2, 9.7f, 2.5f}, {0, -1, 0}},
      // Perspective rays start where they cross the near plane, 0.3 ahead.
      {"perspective centre", persp, {640, 360}, {0, 0, 0.3f}, {0, 0, 1}},
      {"perspective top centre", persp, {640, 720}, {0, 0.3f * s / c, 0.3f}, {0, s, c}},
      {"perspective bottom centre", persp, {640, 0}, {0, -0.3f * s / c, 0.3f}, {0, -s, c}},
      {"perspective right centre", persp, {1280, 360}, rightEdge * (0.3f / rightEdge.z), rightEdge},
      {"perspective top-right", persp, {1280, 720}, topRight * (0.3f / topRight.z), topRight},
      {"yawed centre", yawed, {640, 360}, {0.3f, 0, 0}, {1, 0, 0}},
      {"yawed right centre", yawed, {1280, 360}, yawedRight * (0.3f / yawedRight.x), yawedRight},
      {"looking down, top centre", down, {960, 1080}, {0, 9.7f, 0.3f * s / c}, {0, -c, s}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    const Ray ray = screenPointToRay(t.camera, t.pixel);
    EXPECT_TRUE(vecNear(ray.origin, t.origin, 1e-4f));
    EXPECT_TRUE(vecNear(ray.direction, t.direction, 1e-5f));
  }
}

TEST(CameraWorldToScreenPoint, KnownPoints) {
  const float w = 16.0f / 9.0f * 5.0f;
  const float tan30 = std::tan(glm::radians(30.0f));
  const CameraView ortho = topDownOrthographic(), persp, yawed = yawedPerspective();
  struct Case {
    const char* name;
    CameraView camera;
    glm::vec3 world, expected;
  };
  // The third number is depth in world units: raising a point by 3 under the top-down camera
  // changes 10 to 7 and leaves the pixel alone. A shift of 2 is 2 * 108 = 216 pixels, giving 1176.
  // In the yawed view, half the height at depth 10 is 5.77 units over 360 pixels, so one unit is
  // 62.35 pixels and 640 becomes 702.35.
  const std::vector<Case> cases = {
      {"orthographic ground centre", ortho, {0, 0, 0}, {960, 540, 10}},
      {"orthographic top-right corner", ortho, {w, 0, 5}, {1920, 1080, 10}},
      {"orthographic bottom-left, raised", ortho, {-w, 3, -5}, {0, 0, 7}},
      {"orthographic right of centre", ortho, {2, 0, 0}, {1176, 540, 10}},
      {"perspective straight ahead", persp, {0, 0, 10}, {640, 360, 10}},
      {"perspective top edge", persp, {0, 10 * tan30, 10}, {640, 720, 10}},
      {"perspective halfway left", persp, {-2.5f * tan30 * 16 / 9, 0, 5}, {320, 360, 5}},
      {"perspective far away", persp, {0, -900 * tan30, 900}, {640, 0, 900}},
      {"yawed straight ahead", yawed, {10, 0, 0}, {640, 360, 10}},
      {"yawed, a unit towards -z is right", yawed, {10, 0, -1}, {702.35383f, 360, 10}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    EXPECT_TRUE(vecNear(worldToScreenPoint(t.camera, t.world), t.expected, 2e-3f));
  }
}

// Depth is not the distance to the point: (6, -3, 7) is 9.7 away but 6 deep. Behind the camera it
// turns negative, as for a point at height 25 above a camera at 10 that looks down.
TEST(CameraWorldToScreenPoint, DepthIsSignedDistanceAlongForward) {
  const CameraView yawed = yawedPerspective();
  EXPECT_NEAR(worldToScreenPoint(yawed, {-4, 3, 7}).z, -4.0f, 1e-5f);  // behind the camera
  EXPECT_NEAR(worldToScreenPoint(yawed, {6, -3, 7}).z, 6.0f, 1e-5f);
  EXPECT_NEAR(worldToScreenPoint(topDownOrthographic(), {100, 25, -3}).z, -15.0f, 1e-4f);
}

// A pixel's ray, followed to any depth, lands on a point drawn at that very pixel.
TEST(CameraRoundTrip, ScreenToRayToWorldToScreen) {
  for (const auto& [name, camera] : allCameras()) {
    const glm::vec3 forward = forwardOf(camera);
    for (int i = 0; i <= 4; ++i) {
      for (int j = 0; j <= 4; ++j) {
        // A five by five grid over the screen, edges included. Odd columns are shifted off whole
        // pixels, which puts their lowest row at y = -0.21, just outside the screen, where the
        // mapping must still hold.
        const glm::vec2 pixel =
            camera.screenSize * glm::vec2(i, j) / 4.0f + glm::vec2(0.37f, -0.21f) * float(i % 2);
        const Ray ray = screenPointToRay(camera, pixel);
        SCOPED_TRACE(std::string(name) + " at " + show(pixel));
        ASSERT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        ASSERT_NEAR(glm::dot(ray.origin - camera.position, forward), camera.nearClip, 1e-4f);
        if (camera.orthographic) {
          ASSERT_TRUE(vecNear(ray.direction, forward, 1e-5f));
        } else {  // the ray comes out of the camera's position
          ASSERT_TRUE(vecNear(glm::cross(ray.origin - camera.position, ray.direction), glm::vec3(0),
                              1e-5f));
        }
        for (const float depth : {camera.nearClip, 1.0f, 10.0f, 150.0f}) {
          // Depth runs along forward but the ray may slant, so the step is divided by their
          // cosine: 9.7 deeper at 45.7 degrees off centre is 13.9 along the ray.
          const float along = (depth - camera.nearClip) / glm::dot(ray.direction, forward);
          const glm::vec3 screen = worldToScreenPoint(camera, ray.origin + along * ray.direction);
          EXPECT_NEAR(screen.x, pixel.x, 0.02f);
          EXPECT_NEAR(screen.y, pixel.y, 0.02f);
          EXPECT_NEAR(screen.z, depth, 1e-3f * depth);
        }
      }
    }
  }
}

// What the renderer draws must line up with what picking and labels compute.
TEST(CameraMatrices, AgreeWithWorldToScreenPoint) {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> share(0.0f, 1.0f);
  for (const auto& [name, camera] : allCameras()) {
    const glm::mat4 viewProjection = projectionMatrix(camera) * viewMatrix(camera);
    for (int i = 0; i < 200; ++i) {
      const glm::vec2 pixel = glm::vec2(share(rng), share(rng)) * camera.screenSize;
      // The product of two shares leans towards 0, so more points fall near the camera than far
      // off.
      const float depth = glm::mix(camera.nearClip, camera.farClip, share(rng) * share(rng));
      const Ray ray = screenPointToRay(camera, pixel);
      const glm::vec3 world =
          ray.origin +
          ray.direction * ((depth - camera.nearClip) / glm::dot(ray.direction, forwardOf(camera)));
      const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
      SCOPED_TRACE(std::string(name) + ", depth " + std::to_string(depth));
      // Checked before the division below: w must be positive for a point in front of the camera.
      ASSERT_GT(clip.w, 0.0f);
      const glm::vec3 ndc = glm::vec3(clip) / clip.w;
      EXPECT_GE(ndc.z, -1.0f - 1e-4f);
      EXPECT_LE(ndc.z, 1.0f + 1e-4f);
      // Maps -1..1 to 0..size without turning y over, since pixels count from the bottom.
      const glm::vec2 drawn = (glm::vec2(ndc) + 1.0f) * 0.5f * camera.screenSize;
      const glm::vec3 computed = worldToScreenPoint(camera, world);
      EXPECT_NEAR(drawn.x, computed.x, 0.05f);
      EXPECT_NEAR(drawn.y, computed.y, 0.05f);
    }
  }
}

// A camera's own forward is +z but eye space looks down -z, with right and up unchanged. The view
// matrix therefore mirrors z and is not a pure rotation and shift; the plain inverse of the
// camera's placement would fail the forward check.
TEST(CameraMatrices, FollowOpenGLConventions) {
  for (const auto& [name, camera] : allCameras()) {
    SCOPED_TRACE(name);
    const glm::mat4 view = viewMatrix(camera);
    const glm::mat4 projection = projectionMatrix(camera);
    const glm::vec3 forward = forwardOf(camera);
    const glm::vec3 right = camera.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = camera.rotation * glm::vec3(0, 1, 0);
    // Eye space: the camera at the origin, looking down -z, with x right and y up.
    EXPECT_TRUE(vecNear(glm::vec3(view * glm::vec4(camera.position, 1)), {0, 0, 0}, 1e-4f));
    EXPECT_TRUE(
        vecNear(glm::vec3(view * glm::vec4(camera.position + forward, 1)), {0, 0, -1}, 1e-4f));
    EXPECT_TRUE(vecNear(glm::vec3(view * glm::vec4(camera.position + right, 1)), {1, 0, 0}, 1e-4f));
    EXPECT_TRUE(vecNear(glm::vec3(view * glm::vec4(camera.position + up, 1)), {0, 1, 0}, 1e-4f));
    // The near plane lands on depth -1 and the far plane on +1.
    for (const auto& [distance, depth] :
         {std::pair{camera.nearClip, -1.0f}, std::pair{camera.farClip, 1.0f}}) {
      const glm::vec4 clip = projection * view * glm::vec4(camera.position + forward * distance, 1);
      EXPECT_NEAR(clip.z / clip.w, depth, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace outposts
