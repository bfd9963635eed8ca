// The castle battle's short-lived marks: the move-order marker that fades each time it is
// put down, and the rising bounty text.
#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "effects/MarkerFade.h"
#include "effects/RisingText.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {
namespace {

using effects_test::runFor;

// --- The move marker -----------------------------------------------------------------

struct MarkerScene {
  // The marker starts hidden and the fade sits on a separate object. One frame passes in that
  // state, so each test begins with a fade that is already running and has nothing to show.
  MarkerScene() {
    Object& m = game.createObject("target");
    m.setLocalScale({5.0f, 1.0f, 5.0f});
    m.add<Renderer>().material.color = Color{1.0f, 0.9f, 0.25f, 0.8f};
    m.setActive(false);
    marker = &m;
    fade = &game.createObject("Move marker fade").add<MarkerFade>();
    fade->marker = ObjectRef(marker);
    game.tick(0.05);
  }
  // What a unit does when an order points at `at`.
  void putDown(glm::vec3 at) {
    // Only the marker is touched, never the fade. The component has to notice a new order by
    // itself, from the position or from the marker being shown again.
    marker->setPosition(at);
    marker->setActive(true);
  }
  float alpha() const { return marker->get<Renderer>()->material.color.a; }

  Game game;
  Object* marker = nullptr;
  MarkerFade* fade = nullptr;
};

// Follows one order through its life. The first frame counts as age zero, so the marker is looked
// at when 0, 0.8 and 1.6 s old: large and strong, settled but fading, then hidden.
TEST(MoveMarker, ShowsLargeAndStrongThenShrinksFadesAndGoes) {
  MarkerScene s;
  s.putDown({3.0f, 0.0f, 4.0f});
  s.game.tick(0.05);
  EXPECT_TRUE(s.marker->activeSelf());
  EXPECT_NEAR(s.alpha(), 0.8f, 1e-3f) << "at full strength when put down";
  EXPECT_GT(s.marker->localScale().x, 5.0f) << "it starts larger than its own size";
  runFor(s.game, 0.8);
  EXPECT_FLOAT_EQ(s.marker->localScale().x, 5.0f) << "and settles to its own size";
  EXPECT_FLOAT_EQ(s.marker->localScale().y, 1.0f);
  EXPECT_LT(s.alpha(), 0.8f) << "fading";
  EXPECT_GT(s.alpha(), 0.0f);
  runFor(s.game, 0.8);
  EXPECT_FALSE(s.marker->activeSelf()) << "gone after its lifetime";
}

// The marker is checked a full second after the second order. In the first case it had already
// shown for about a second, so without a restart its life would have run out by then.
TEST(MoveMarker, ANewOrderStartsItAfresh) {
  struct Case {
    const char* what;
    bool hiddenFirst;  // faded out before the next order
    glm::vec3 next;
  };
  // The two cases leave the fade different signs. In the first the marker is active throughout and
  // only its position changes; in the second the position is the same and only the renewed
  // activation tells of an order.
  for (const Case& c : {Case{"moved while showing", false, {-2.0f, 0.0f, 1.0f}},
                        Case{"the same point after it faded", true, {3.0f, 0.0f, 4.0f}}}) {
    MarkerScene s;
    s.putDown({3.0f, 0.0f, 4.0f});
    runFor(s.game, c.hiddenFirst ? 2.0 : 1.0);
    ASSERT_EQ(s.marker->activeSelf(), !c.hiddenFirst) << c.what;
    s.putDown(c.next);
    // The frame in which the fade notices the order; its age is set back to zero there and has not
    // yet begun to grow.
    s.game.tick(0.05);
    EXPECT_NEAR(s.alpha(), 0.8f, 1e-3f) << c.what;
    EXPECT_NEAR(s.fade->age(), 0.0f, 1e-6f) << c.what;
    runFor(s.game, 1.0);
    EXPECT_TRUE(s.marker->activeSelf()) << c.what << ": the new order has its own lifetime";
  }
}

TEST(MoveMarker, StandsStillWhileTheGameIsPaused) {
  MarkerScene s;
  s.putDown({0.0f, 0.0f, 0.0f});
  runFor(s.game, 0.5);
  const float before = s.alpha();
  s.game.clock().setTimeScale(0.0f);
  // Plain ticks are needed here: runFor() waits for game time, which stands still at a time scale
  // of zero, and would never end. A hundred frames of 0.05 s are five seconds of real time, far
  // beyond the marker's life.
  for (int i = 0; i < 100; ++i) s.game.tick(0.05);
  EXPECT_TRUE(s.marker->activeSelf());
  EXPECT_FLOAT_EQ(s.alpha(), before);
}

// --- The rising text -------------------------------------------------------------------

TEST(RisingText, RisesFacingTheCameraFadesAndIsRemoved) {
  Game game;
  Object& cam = game.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.setPosition({0.0f, 40.0f, -50.0f});
  // The camera is pitched, so a text that kept its default rotation would fail the comparison
  // below.
  cam.setEulerAngles({48.0f, 0.0f, 0.0f});
  cam.add<Camera>();
  Object& text = game.createObject("Bounty text");
  text.setPosition({2.0f, 6.0f, 3.0f});
  TextMesh& words = text.add<TextMesh>();
  words.text = "+20";
  words.color = Color{1.0f, 0.85f, 0.25f, 1.0f};
  RisingText& rising = text.add<RisingText>();
  // A reference that turns null when the object goes. The plain references to the text and its
  // components must not be used after the last run, so the removal is checked through this one.
  const ObjectRef held(&text);
  game.tick(0.05);
  EXPECT_EQ(text.rotation(), cam.rotation()) << "turned to be read by the camera";
  EXPECT_FLOAT_EQ(words.color.a, 1.0f) << "at full strength at first";
  runFor(game, 0.6);
  // The expected height comes from the component's own speed and age, so the check holds for any
  // speed. The next line adds that the text really climbs, by more than one unit in this time.
  EXPECT_NEAR(text.position().y, 6.0f + rising.riseSpeed * rising.age(), 1e-4f);
  EXPECT_GT(text.position().y, 7.0f);
  EXPECT_FLOAT_EQ(text.position().x, 2.0f) << "straight up";
  EXPECT_FLOAT_EQ(text.position().z, 3.0f);
  EXPECT_LT(words.color.a, 1.0f);
  EXPECT_GT(words.color.a, 0.0f);
  // Brings the text to 1.25 s in all, past the end of its life.
  runFor(game, 0.6);
  EXPECT_EQ(held.get(), nullptr) << "removed after its lifetime";
}

}  // namespace
}  // namespace outposts
