// The touch scheme's on-screen joystick: its sensitivity curve, the inversion by the
// preference "camera", the knob following a drag within its ring and springing back, and
// the camera panned by the axis values.
#include "castle/Joystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "castle/CastleState.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "scenes/SceneList.h"

namespace outposts {
namespace {

// A movespeed of 16 makes one frame worth 16 * 0.0625 = 1 unit of travel for a full axis value, so
// the panning test can compare positions closely.
constexpr double kFrame = 0.0625;  // exact in float: sums of frames are exact too

// The curve takes the share of the range beyond the dead zone, clamps it to 1, squares it and
// gives it back its sign. For 0.575 with a dead zone of 0.15 that is 0.425 / 0.85 = 0.5, squared
// 0.25. A value on the edge of the dead zone still yields 0, and a dead zone of 1 leaves no range
// at all, so 0.99 yields 0 too.
TEST(JoystickCurve, ShapesEachAxisBySignAndASquareRisePastTheDeadZone) {
  struct Case {
    float v, deadZone, expected;
  };
  const std::vector<Case> cases{
      {0.0f, 0.15f, 0.0f},      {0.1f, 0.15f, 0.0f},     {0.15f, 0.15f, 0.0f},   {-0.15f, 0.15f, 0.0f},
      {0.575f, 0.15f, 0.25f},   {-0.575f, 0.15f, -0.25f}, {0.5f, 0.15f, 0.1695502f}, {1.0f, 0.15f, 1.0f},
      {-1.0f, 0.15f, -1.0f},    {1.5f, 0.15f, 1.0f},     {-3.0f, 0.15f, -1.0f},  {0.5f, 0.0f, 0.25f},
      {-0.2f, 0.0f, -0.04f},    {0.9f, 0.5f, 0.64f},     {0.99f, 1.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Joystick::shaped(c.v, c.deadZone), c.expected, 1e-6f) << "v " << c.v << " dead zone " << c.deadZone;
}

constexpr glm::vec2 kCentre{200.0f, 300.0f};
// The farthest the knob's centre may go from kCentre: at 50 px the edge of the knob touches the
// edge of the ring.
constexpr float kTravel = 75.0f - 25.0f;  // ring radius less knob radius

// A camera looking at the field from behind and above, a ring of 150 px at kCentre with a
// 50 px knob, and the stick on an object of its own; one frame has run.
Joystick& addStick(Game& game) {
  Object& cam = addTopDownCamera(game);
  cam.setPosition({0.0f, 20.0f, -30.0f});
  cam.setEulerAngles({40.0f, 0.0f, 0.0f});
  UIImage& base = game.createObject("Joystick").add<UIImage>();
  // Both anchors in the lower left corner make anchoredPosition a plain screen position, so the
  // ring's centre comes out at kCentre.
  base.anchorMin = base.anchorMax = {0.0f, 0.0f};
  base.anchoredPosition = kCentre;
  base.sizeDelta = {150.0f, 150.0f};
  UIImage& k = game.createObject("Joystick knob", &base.object()).add<UIImage>();
  k.sizeDelta = {50.0f, 50.0f};
  // The knob lies over the middle of the ring, where the tests press; it must not take the press
  // that is meant for the ring beneath it.
  k.raycastTarget = false;
  Joystick& stick = game.createObject("Stick").add<Joystick>();
  stick.ring = ObjectRef(&base.object());
  stick.knob = ObjectRef(&k.object());
  game.tick(kFrame);
  return stick;
}

// The pointer moves before the button goes down, so the press lands at the given point and not
// where the pointer was last. The button then stays down over later frames until a release is
// sent.
void press(Game& game, glm::vec2 at) {
  game.input().beginFrame();
  game.input().mouseMoved(at);
  game.input().mouseButtonDown(MouseButton::Primary);
  game.tick(kFrame);
}

// Leaves the button as it is: after press this is a drag, after letGo a mere hover.
void moveTo(Game& game, glm::vec2 at) {
  game.input().beginFrame();
  game.input().mouseMoved(at);
  game.tick(kFrame);
}

class JoystickTest : public testing::Test {
 protected:
  // Runs after the member initialisers, so addStick has already ticked once without the key. The
  // value 1 keeps the sign of the stick; a test of the inversion stores another value itself.
  void SetUp() override { game.prefs().setInt("camera", 1); }

  void frame() { game.tick(kFrame); }
  // The qualified name is needed: inside the class the one-argument member hides the free function
  // of the same name.
  void press(glm::vec2 at) { outposts::press(game, at); }
  void moveTo(glm::vec2 at) { outposts::moveTo(game, at); }
  void letGo() {
    game.input().beginFrame();
    game.input().mouseButtonUp(MouseButton::Primary);
    frame();
  }
  // Measured from the rectangle on the screen, so it checks where the knob is drawn and not what
  // the stick believes.
  glm::vec2 knobOffset() { return stick->knob->get<UIRect>()->screenRect().center() - kCentre; }
  Object& camera() { return Camera::main(game)->object(); }

  // Must stay declared before stick, whose initialiser builds the scene in this game; members are
  // initialised in the order of their declaration.
  Game game;
  Joystick* stick = &addStick(game);
};

TEST_F(JoystickTest, TheKnobFollowsTheDragWithinItsRingAndSpringsBack) {
  ASSERT_FLOAT_EQ(stick->travel(), kTravel);
  struct Case {
    glm::vec2 pointer;  // from the ring's centre
    glm::vec2 knob;     // where the knob's centre goes, from the ring's centre
  };
  const float d = kTravel / std::sqrt(2.0f);
  // A drag within 50 px moves the knob one to one; a longer one keeps its direction and is cut to
  // length 50. The pointer at (60, 80) is 100 px out, so it is halved to (30, 40), while (30, 40)
  // itself is exactly 50 px out and stays. The diagonal ends at 50 / sqrt(2), about 35.36, on each
  // axis.
  const std::vector<Case> cases{
      {{20.0f, 0.0f}, {20.0f, 0.0f}},      {{0.0f, -30.0f}, {0.0f, -30.0f}},  {{30.0f, 40.0f}, {30.0f, 40.0f}},
      {{400.0f, 0.0f}, {kTravel, 0.0f}},   {{0.0f, 90.0f}, {0.0f, kTravel}},  {{-300.0f, -300.0f}, {-d, -d}},
      {{60.0f, 80.0f}, {30.0f, 40.0f}},
  };
  for (const Case& c : cases) {
    press(kCentre);
    ASSERT_TRUE(stick->held());
    moveTo(kCentre + c.pointer);
    EXPECT_NEAR(glm::distance(knobOffset(), c.knob), 0.0f, 1e-3f) << c.pointer.x << " " << c.pointer.y;
    EXPECT_NEAR(glm::distance(stick->stick(), c.knob / kTravel), 0.0f, 1e-5f);
    EXPECT_LE(glm::length(knobOffset()), kTravel + 1e-3f) << "the knob stays inside its ring";
    letGo();
    EXPECT_FALSE(stick->held());
    // An exact comparison after the single frame of letGo: the knob is put back at once, with no
    // gliding over several frames.
    EXPECT_EQ(knobOffset(), glm::vec2(0.0f)) << "back to the centre";
    EXPECT_EQ(stick->stick(), glm::vec2(0.0f));
  }
}

// The castle's stick is built in points: on a screen of density 2, a ring of 75 points is
// 150 px across at kCentre with a knob of 50 px, and the knob still stops at the ring's edge.
TEST(JoystickInPoints, TheKnobStaysInItsRingOnADenseScreen) {
  Game game;
  game.prefs().setInt("camera", 1);
  game.screen().dpiScale = 2.0f;
  addTopDownCamera(game);
  UIImage& base = game.createObject("Joystick").add<UIImage>();
  base.anchorMin = base.anchorMax = {0.0f, 0.0f};
  // Half of kCentre in points is kCentre in pixels at density 2, so the pixel constants of the
  // other tests hold here as well.
  base.anchoredPosition = kCentre / 2.0f;
  base.sizeDelta = {75.0f, 75.0f};
  base.units = UIRect::Units::Points;
  UIImage& k = game.createObject("Joystick knob", &base.object()).add<UIImage>();
  k.sizeDelta = {25.0f, 25.0f};
  k.units = UIRect::Units::Points;
  k.raycastTarget = false;
  Joystick& stick = game.createObject("Stick").add<Joystick>();
  stick.ring = ObjectRef(&base.object());
  stick.knob = ObjectRef(&k.object());
  game.tick(kFrame);
  // The travel is in pixels even for a ring sized in points: (75 - 25) / 2 = 25 points, times 2 is
  // 50 px. Were it left in points, the knob would stop halfway.
  ASSERT_FLOAT_EQ(stick.travel(), kTravel);
  press(game, kCentre);
  moveTo(game, kCentre + glm::vec2(400.0f, 0.0f));
  EXPECT_NEAR(glm::distance(k.screenRect().center(), kCentre + glm::vec2(kTravel, 0.0f)), 0.0f, 1e-3f);
  EXPECT_NEAR(stick.stick().x, 1.0f, 1e-5f);
}

TEST_F(JoystickTest, ATouchHoldsTheStickUntilItEnds) {
  game.input().beginFrame();
  game.input().touchBegan(4, kCentre + glm::vec2(10.0f, 0.0f));
  frame();
  ASSERT_TRUE(stick->held());
  game.input().beginFrame();
  game.input().touchBegan(5, {900.0f, 400.0f});  // a second finger elsewhere changes nothing
  // Finger 4 has left the ring, 200 px above its centre, yet it keeps the stick, and the knob is
  // held at the full 50 px.
  game.input().touchMoved(4, kCentre + glm::vec2(0.0f, 200.0f));
  frame();
  EXPECT_NEAR(glm::distance(knobOffset(), glm::vec2(0.0f, kTravel)), 0.0f, 1e-3f);
  game.input().beginFrame();
  game.input().touchEnded(5, {900.0f, 400.0f});
  frame();
  EXPECT_TRUE(stick->held()) << "the other finger's release is not the stick's";
  game.input().beginFrame();
  game.input().touchEnded(4, kCentre + glm::vec2(0.0f, 200.0f));
  frame();
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(knobOffset(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, OnlyAPressOnTheUncoveredRingGrabsIt) {
  struct Case {
    const char* what;
    glm::vec2 at;
  };
  // The ring's box reaches 75 px each way; its corner lies outside the round base.
  for (const Case& c : {Case{"beside the ring", kCentre + glm::vec2(90.0f, 0.0f)},
                        Case{"in the box's corner", kCentre + glm::vec2(70.0f, 70.0f)}}) {
    press(c.at);
    EXPECT_FALSE(stick->held()) << c.what;
    moveTo(kCentre);
    EXPECT_FALSE(stick->held()) << c.what << ": sliding onto it later does not grab it";
    letGo();
  }
  // With anchors spanning the screen and no size added, the panel covers everything. It is not
  // removed again, so this check has to come after the loop.
  UIImage& cover = game.createObject("Menu").add<UIImage>();
  cover.anchorMin = {0.0f, 0.0f};
  cover.anchorMax = {1.0f, 1.0f};
  cover.sizeDelta = {0.0f, 0.0f};
  press(kCentre);
  EXPECT_FALSE(stick->held()) << "a panel over the stick keeps the press";
  letGo();
}

TEST_F(JoystickTest, AxesAreTheShapedStickNegatedUnlessCameraIsOne) {
  struct Case {
    int camera;  // the stored value
    float sign;
  };
  const glm::vec2 push{40.0f, -25.0f};
  const glm::vec2 shapedPush{Joystick::shaped(push.x / kTravel, stick->deadZone),
                             Joystick::shaped(push.y / kTravel, stick->deadZone)};
  // A component inside the dead zone would be 0 with either sign, and the inversion would go
  // unnoticed. The push is (0.8, -0.5) of the travel, so the stick's dead zone has to be below
  // 0.5.
  ASSERT_NE(shapedPush.x, 0.0f);
  ASSERT_NE(shapedPush.y, 0.0f);
  // The 7 shows that the test is for exactly 1 and not for any value but 0. The preference changes
  // between presses on the same stick, so it may not be read just once at the start.
  for (const Case& c : {Case{1, 1.0f}, Case{0, -1.0f}, Case{7, -1.0f}}) {
    game.prefs().setInt("camera", c.camera);
    press(kCentre);
    moveTo(kCentre + push);
    EXPECT_NEAR(glm::distance(stick->axes(), c.sign * shapedPush), 0.0f, 1e-6f) << "camera " << c.camera;
    letGo();
    EXPECT_EQ(stick->axes(), glm::vec2(0.0f));
  }
  Game fresh;  // its store has never held "camera": a missing key reads 0
  Joystick& other = addStick(fresh);
  outposts::press(fresh, kCentre);
  outposts::moveTo(fresh, kCentre + push);
  // Asked after the stick has been used, so it also shows that reading the preference does not
  // store a default.
  ASSERT_FALSE(fresh.prefs().hasKey("camera"));
  EXPECT_NEAR(glm::distance(other.axes(), -shapedPush), 0.0f, 1e-6f);
}

TEST_F(JoystickTest, TheCameraPansAlongItsOwnAxesByTheAxisValues) {
  game.shared<CamControllerState>().movespeed = 16.0f;
  for (int turned : {1, 0}) {
    game.prefs().setInt("camera", turned);
    press(kCentre);
    // An offset of (15, 40) is about 42.7 px long, inside the ring, so neither axis is altered by
    // the limit.
    moveTo(kCentre + glm::vec2(kTravel * 0.3f, kTravel * 0.8f));
    const glm::vec2 axes = stick->axes();
    ASSERT_NE(axes.x, 0.0f);
    // Taken after the first frame of the drag, which may already have panned; the eight frames
    // below are measured from here.
    const glm::vec3 from = camera().position();
    const glm::vec3 right = camera().right(), forward = camera().forward();
    constexpr int kFrames = 8;
    for (int i = 0; i < kFrames; ++i) moveTo(kCentre + glm::vec2(kTravel * 0.3f, kTravel * 0.8f));
    // Eight frames of 1/16 s at speed 16 give 8 units per unit of axis. Forward is the camera's
    // tilted view direction, not its shadow on the ground, so the height changes too.
    const glm::vec3 expected =
        from + (right * axes.x + forward * axes.y) * 16.0f * static_cast<float>(kFrame) * static_cast<float>(kFrames);
    EXPECT_NEAR(glm::distance(camera().position(), expected), 0.0f, 1e-4f) << "camera " << turned;
    // The right vector is perpendicular to forward, so this projection holds the share of the
    // vertical axis alone.
    const float ahead = glm::dot(camera().position() - from, forward);
    EXPECT_GT(turned == 1 ? ahead : -ahead, 0.0f) << "pushed up, it goes ahead, or back when inverted";
    letGo();
    const glm::vec3 stopped = camera().position();
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(camera().position(), stopped) << "released, it stays";
  }
}

TEST_F(JoystickTest, AHiddenStickLetsGoAndPansNothing) {
  press(kCentre);
  moveTo(kCentre + glm::vec2(kTravel, 0.0f));
  ASSERT_TRUE(stick->held());
  // Hidden while the button is still down, so the stick has to let go without any release event.
  stick->ring->setActive(false);
  const glm::vec3 from = camera().position();
  moveTo(kCentre + glm::vec2(kTravel, 0.0f));
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(camera().position(), from);
  stick->ring->setActive(true);
  // The button has been down all along, so there is no fresh press here, though the pointer is
  // within the ring's box.
  moveTo(kCentre + glm::vec2(kTravel, 0.0f));
  EXPECT_FALSE(stick->held()) << "shown again, it waits for a new press";
  EXPECT_EQ(knobOffset(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace outposts
