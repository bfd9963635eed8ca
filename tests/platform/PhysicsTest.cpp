// Ray casts through the main camera, rigid bodies in the fixed step, trigger contacts.
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Physics.h"
#include "scenes/SceneList.h"

namespace outposts {
namespace {

// A frame is shorter than the 0.02 s fixed step that the expected values below are built on, so a
// single tick may run no step. The step counts follow from that: 30 ticks are 0.5 s or 25 steps,
// 60 ticks are 1 s or 50 steps.
constexpr double kFrame = 1.0 / 60.0;

Camera& topDownCamera(Game& game) { return *addTopDownCamera(game).get<Camera>(); }

// Stands 10 up and 10 back from the origin, so the view slants down at 45 degrees. The position is
// set before lookAt because the direction to the origin depends on it.
Camera& perspectiveCamera(Game& game) {
  Object& o = game.createObject("Main Camera");
  o.setTag("MainCamera");
  o.setPosition({0, 10, -10});
  o.lookAt({0, 0, 0});
  Camera& c = o.add<Camera>();
  c.orthographic = false;
  c.fieldOfView = 60;
  return c;
}

// The size is in the object's own space, so scaling or turning the returned object afterwards
// changes what the box covers in the world.
Object& boxAt(Game& game, const std::string& name, glm::vec3 p, glm::vec3 size) {
  Object& o = game.createObject(name);
  o.setPosition(p);
  o.add<BoxCollider>().size = size;
  return o;
}

Object& sphereAt(Game& game, const std::string& name, glm::vec3 p, float radius) {
  Object& o = game.createObject(name);
  o.setPosition(p);
  o.add<SphereCollider>().radius = radius;
  return o;
}

Object& capsuleAt(Game& game, const std::string& name, glm::vec3 p, float radius, float height) {
  Object& o = game.createObject(name);
  o.setPosition(p);
  auto& c = o.add<CapsuleCollider>();
  c.radius = radius;
  c.height = height;
  return o;
}

// Three overlapping colliders stacked under one screen point: the ray must pick the
// nearest to the camera, whichever was created first, through either kind of camera.
TEST(Raycast, PicksTheNearestOfOverlappingCollidersThroughBothCameraKinds) {
  for (bool orthographic : {true, false}) {
    Game game;
    orthographic ? topDownCamera(game) : perspectiveCamera(game);
    boxAt(game, "ground", {0, 0, 0}, {8, 0.1f, 8});
    capsuleAt(game, "capsule", {0, 0.5f, 0}, 0.5f, 2.0f);  // top at y = 1.5
    sphereAt(game, "sphere", {0, 1.0f, 0}, 0.8f);           // top at y = 1.8
    game.tick(kFrame);
    // Casting back through the pixel of the sphere's centre sends the ray through (0, 1, 0) in
    // both projections. The later casts reuse this pixel, as the capsule and the ground lie on the
    // same ray.
    auto target = game.physics().worldToScreenPoint({0, 1.0f, 0});
    ASSERT_TRUE(target);
    auto hit = game.physics().raycastFromScreen(*target);
    ASSERT_TRUE(hit) << (orthographic ? "orthographic" : "perspective");
    EXPECT_EQ(hit->object->name(), "sphere") << (orthographic ? "orthographic" : "perspective");
    // Looking straight down, the ray meets the sphere at its pole, y = 1.0 + 0.8 = 1.8, with the
    // normal pointing up. The slanted perspective ray enters through the sphere's side, so these
    // numbers don't hold there.
    if (orthographic) {
      EXPECT_NEAR(hit->point.y, 1.8f, 1e-4f);
      EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    }

    // No tick runs between this change and the next cast, so the cast must see the active state as
    // it is now, not as it was at the last step.
    game.find("sphere")->setActive(false);
    hit = game.physics().raycastFromScreen(*target);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "capsule") << "inactive objects are not hit";
    game.find("capsule")->get<CapsuleCollider>()->setEnabled(false);
    hit = game.physics().raycastFromScreen(*target);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "ground") << "switched-off colliders are not hit";
    auto miss = game.physics().raycastFromScreen({1.0f, 1.0f});
    if (orthographic) {
      EXPECT_FALSE(miss) << "beside the ground, nothing";
    }
  }
}

TEST(Raycast, ScaledAndRotatedCollidersAndTies) {
  Game game;
  topDownCamera(game);
  Object& wide = boxAt(game, "wide", {3, 0, 0}, {1, 1, 1});
  wide.setLocalScale({4, 1, 1});  // spans x 1 to 5
  // Unturned, this box would span x from -5 to -1. Turned by 90 degrees it reaches 2 along z and
  // only 0.25 along x from its centre, so (-3, 0, 1.9) hits and (-4.9, 0, 0) misses.
  Object& turned = boxAt(game, "turned", {-3, 0, 0}, {4, 1, 0.5f});
  turned.setEulerAngles({0, 90, 0});  // now long along z
  // Two equal boxes in one place are equally far from the camera; the tie must go to the one
  // created first.
  boxAt(game, "first", {0, 0, 3}, {1, 1, 1});
  boxAt(game, "second", {0, 0, 3}, {1, 1, 1});
  game.tick(kFrame);
  struct Case {
    glm::vec3 world;
    const char* expected;  // nullptr: no hit
  };
  const Case cases[] = {
      {{4.8f, 0, 0}, "wide"},    {{5.2f, 0, 0}, nullptr},  {{-3, 0, 1.9f}, "turned"},
      {{-4.9f, 0, 0}, nullptr},  {{0, 0, 3}, "first"},     {{0, 0, -3}, nullptr},
  };
  for (const Case& c : cases) {
    auto point = game.physics().worldToScreenPoint(c.world);
    ASSERT_TRUE(point);
    auto hit = game.physics().raycastFromScreen(*point);
    if (!c.expected) {
      EXPECT_FALSE(hit) << c.world.x << "," << c.world.z;
    } else {
      ASSERT_TRUE(hit) << c.expected;
      EXPECT_EQ(hit->object->name(), c.expected);
    }
  }
}

TEST(Raycast, NoCameraNoRay) {
  Game game;
  boxAt(game, "b", {0, 0, 0}, {1, 1, 1});
  EXPECT_FALSE(game.physics().raycastFromScreen({640, 360}));
}

TEST(RigidBody, IntegratesInTheFixedStepWithForceModes) {
  struct Case {
    const char* what;
    ForceMode mode;
    float mass;
    bool gravity;
    bool kinematic;
    float drag;
    glm::vec3 push;
    float expectedVelocityX;  // after the first fixed step
  };
  // With a step of 0.02 s: force gives 100 / 2 * 0.02 = 1, acceleration leaves out the mass and
  // gives 100 * 0.02 = 2, and drag leaves 10 * (1 - 5 * 0.02) = 9. The kinematic case has gravity
  // on as well.
  const Case cases[] = {
      {"impulse divides by mass", ForceMode::Impulse, 2.0f, false, false, 0.0f, {4, 0, 0}, 2.0f},
      {"velocity change ignores mass", ForceMode::VelocityChange, 2.0f, false, false, 0.0f, {4, 0, 0}, 4.0f},
      {"force over one step", ForceMode::Force, 2.0f, false, false, 0.0f, {100, 0, 0}, 1.0f},
      {"acceleration over one step", ForceMode::Acceleration, 2.0f, false, false, 0.0f, {100, 0, 0}, 2.0f},
      {"drag takes its share", ForceMode::VelocityChange, 1.0f, false, false, 5.0f, {10, 0, 0}, 9.0f},
      {"kinematic bodies ignore forces", ForceMode::Impulse, 1.0f, true, true, 0.0f, {4, 0, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    Game game;
    Object& o = game.createObject("body");
    auto& body = o.add<RigidBody>();
    body.mass = c.mass;
    body.useGravity = c.gravity;
    body.isKinematic = c.kinematic;
    body.drag = c.drag;
    // Two frames add up to 0.033 s, enough for one step but not two. The push falls between them,
    // so it must be kept until that step.
    game.tick(kFrame);  // 1/60 s: no fixed step yet
    body.addForce(c.push, c.mode);
    game.tick(kFrame);  // one fixed step
    EXPECT_NEAR(body.velocity.x, c.expectedVelocityX, 1e-4f) << c.what;
    // The position moves by the velocity already updated in this step: an impulse of 4 on mass 2
    // gives 2 * 0.02 = 0.04. Moving before the velocity update would leave the body at 0.
    EXPECT_NEAR(o.position().x, c.expectedVelocityX * 0.02f, 1e-5f) << c.what;
  }
  Game game;
  Object& falling = game.createObject("falling");
  auto& body = falling.add<RigidBody>();
  for (int i = 0; i < 60; ++i) game.tick(kFrame);  // 50 fixed steps = 1 s
  EXPECT_NEAR(body.velocity.y, -9.81f, 1e-3f);
  game.clock().setTimeScale(0.0f);
  // The body still carries its falling speed, so a single step taken in the ten frames would break
  // the exact comparison.
  glm::vec3 frozen = falling.position();
  for (int i = 0; i < 10; ++i) game.tick(kFrame);
  EXPECT_EQ(falling.position(), frozen) << "time scale 0 stops the bodies";
}

class contactCounter : public Component {
 public:
  void onTriggerEnter(Collider& other) override { hits.push_back(other.object().name()); }
  std::vector<std::string> hits;
};

TEST(Triggers, EnterIsCalledOncePerContactOnBothSides) {
  Game game;
  Object& arrow = game.createObject("arrow");
  arrow.setPosition({-3, 0, 0});
  auto& body = arrow.add<RigidBody>();
  body.useGravity = false;
  body.velocity = {10, 0, 0};  // 0.2 units a fixed step
  arrow.add<SphereCollider>().radius = 0.1f;
  auto& arrowHits = arrow.add<contactCounter>();

  Object& target = game.createObject("target");
  // The box reaches from -0.5 to 0.5, so the arrow of radius 0.1 overlaps it over several steps of
  // 0.2. One recorded name per side therefore shows that a lasting contact is reported once.
  auto& trigger = target.add<BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {1, 1, 1};
  auto& targetHits = target.add<contactCounter>();

  Object& wall = game.createObject("static wall");  // no body, no trigger: never a contact
  wall.setPosition({3, 0, 0});
  wall.add<BoxCollider>();

  // The arrow travels 25 * 0.2 = 5 units, from x = -3 to 2, and so has left the box by the end.
  for (int i = 0; i < 30; ++i) game.tick(kFrame);  // 25 steps: passes through the target
  EXPECT_EQ(targetHits.hits, std::vector<std::string>{"arrow"});
  EXPECT_EQ(arrowHits.hits, std::vector<std::string>{"target"});

  arrow.setPosition({0, 0, 0});  // back inside: a new contact after it had left
  body.velocity = {0, 0, 0};
  // With no speed the arrow stays inside for more than one step, yet the count may grow by one
  // only.
  for (int i = 0; i < 3; ++i) game.tick(kFrame);
  EXPECT_EQ(targetHits.hits.size(), 2u);
}

}  // namespace
}  // namespace outposts
