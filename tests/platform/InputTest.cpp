/*
 * Checks how Input turns raw device calls into what a frame can read: edges that last one frame,
 * held states that last until the release, a wheel sum, and touches with their phases. The tests
 * call beginFrame(), feed device events and read the result; the next beginFrame() clears the
 * edges, drops finished touches and leaves held things as they are. Key names are checked against
 * key codes in both directions, because keys can be asked for by either.
 */
#include "platform/Input.h"

#include <cctype>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace outposts {
namespace {

constexpr MouseButton kButtons[] = {MouseButton::Primary, MouseButton::Secondary,
                                    MouseButton::Middle};

// Walks each button through four frames: pressed, still held, released, at rest. The down and up
// edges are each seen in one frame, and held is already false in the frame of the release.
TEST(InputTest, MouseEdgesLastOneFrameAndHeldLastsUntilUp) {
  for (MouseButton button : kButtons) {
    SCOPED_TRACE(static_cast<int>(button));
    Input input;
    input.beginFrame();
    input.mouseButtonDown(button);
    EXPECT_TRUE(input.mouseDown(button));
    EXPECT_TRUE(input.mouseHeld(button));
    EXPECT_FALSE(input.mouseUp(button));
    // The buttons must not share state, so pressing one leaves the other two up.
    for (MouseButton other : kButtons) {
      if (other != button) {
        EXPECT_FALSE(input.mouseHeld(other));
      }
    }

    input.beginFrame();
    EXPECT_FALSE(input.mouseDown(button));
    EXPECT_TRUE(input.mouseHeld(button));

    input.beginFrame();
    input.mouseButtonUp(button);
    EXPECT_TRUE(input.mouseUp(button));
    EXPECT_FALSE(input.mouseHeld(button));

    input.beginFrame();
    EXPECT_FALSE(input.mouseUp(button));
    EXPECT_FALSE(input.mouseHeld(button));
  }
}

// A fast click can begin and end between two frames. Held is then never seen as true, so code that
// looks only at held would miss the click; both edges stay readable until the next beginFrame().
TEST(InputTest, MouseDownAndUpInOneFrameKeepBothEdges) {
  Input input;
  input.beginFrame();
  input.mouseButtonDown(MouseButton::Primary);
  input.mouseButtonUp(MouseButton::Primary);
  EXPECT_TRUE(input.mouseDown(MouseButton::Primary));
  EXPECT_TRUE(input.mouseUp(MouseButton::Primary));
  EXPECT_FALSE(input.mouseHeld(MouseButton::Primary));
}

// An edge marks a change of state and not a call. A release of a button that is up changes
// nothing, and neither does a second press of one that is down.
TEST(InputTest, MouseDownWhileHeldIsNoNewEdgeAndUpWithoutDownIsNone) {
  Input input;
  input.beginFrame();
  input.mouseButtonUp(MouseButton::Secondary);
  EXPECT_FALSE(input.mouseUp(MouseButton::Secondary));

  // The ignored release just before does not keep this press from counting: the button is held in
  // the next frame.
  input.mouseButtonDown(MouseButton::Secondary);
  input.beginFrame();
  input.mouseButtonDown(MouseButton::Secondary);
  EXPECT_FALSE(input.mouseDown(MouseButton::Secondary));
  EXPECT_TRUE(input.mouseHeld(MouseButton::Secondary));
}

// The wheel is a sum for one frame, 1.5 - 0.5 = 1.0, and starts again from 0. The pointer is a
// place, so it keeps its last value when no move arrives.
TEST(InputTest, PointerStaysAndWheelAddsUpWithinAFrame) {
  Input input;
  input.beginFrame();
  input.mouseMoved({12.0f, 34.0f});
  input.wheel(1.5f);
  input.wheel(-0.5f);
  EXPECT_FLOAT_EQ(input.wheelDelta(), 1.0f);

  input.beginFrame();
  EXPECT_FLOAT_EQ(input.wheelDelta(), 0.0f);
  EXPECT_EQ(input.mousePosition(), glm::vec2(12.0f, 34.0f));
}

TEST(InputTest, KeysReadTheSameByCodeAndByName) {
  Input input;
  input.beginFrame();
  input.keyDown(Key::LeftShift);
  EXPECT_TRUE(input.keyPressed(Key::LeftShift));
  EXPECT_TRUE(input.keyPressed("left shift"));
  EXPECT_TRUE(input.keyHeld("left shift"));
  // The left and right keys are kept apart, and there is no shared "shift".
  EXPECT_FALSE(input.keyHeld("right shift"));
  EXPECT_TRUE(input.anyKeyPressed());

  input.beginFrame();
  EXPECT_FALSE(input.keyPressed("left shift"));
  EXPECT_TRUE(input.keyHeld(Key::LeftShift));
  // anyKeyPressed() looks at edges: the shift key is still held here and yet does not count.
  EXPECT_FALSE(input.anyKeyPressed());

  input.keyDown(Key::LeftShift);  // auto-repeat
  EXPECT_FALSE(input.keyPressed(Key::LeftShift));

  input.beginFrame();
  input.keyUp(Key::LeftShift);
  EXPECT_TRUE(input.keyReleased("left shift"));
  EXPECT_FALSE(input.keyHeld(Key::LeftShift));

  input.beginFrame();
  EXPECT_FALSE(input.keyReleased(Key::LeftShift));
}

// The same rules as for mouse buttons: a release without a press is no edge, and a tap within one
// frame keeps both of its edges.
TEST(InputTest, KeyDownAndUpInOneFrameKeepBothEdgesAndUpWithoutDownIsNone) {
  Input input;
  input.beginFrame();
  input.keyUp(Key::Space);
  EXPECT_FALSE(input.keyReleased(Key::Space));

  input.keyDown(Key::Space);
  input.keyUp(Key::Space);
  EXPECT_TRUE(input.keyPressed(Key::Space));
  EXPECT_TRUE(input.keyReleased(Key::Space));
  EXPECT_FALSE(input.keyHeld(Key::Space));
}

// A name that is no key is looked up as Key::Unknown. If that code could be pressed, a misspelt
// name would read as held whenever a device sent a key it has no code for.
TEST(InputTest, UnknownKeyIsNeverDown) {
  Input input;
  input.beginFrame();
  input.keyDown(Key::Unknown);
  EXPECT_FALSE(input.keyHeld("no such key"));
  EXPECT_FALSE(input.keyPressed(Key::Unknown));
  EXPECT_FALSE(input.anyKeyPressed());
}

// Checks both directions on a sample with fixed spellings. The test over all keys further down
// would not notice a name that was changed consistently in both.
TEST(InputTest, KnownKeyNames) {
  const struct {
    const char* name;
    Key key;
  } cases[] = {
      {"a", Key::A},           {"z", Key::Z},
      {"0", Key::Num0},        {"9", Key::Num9},
      {"escape", Key::Escape}, {"space", Key::Space},
      {"return", Key::Return}, {"backspace", Key::Backspace},
      {"delete", Key::Delete}, {"right", Key::Right},
      {"left shift", Key::LeftShift}, {"right alt", Key::RightAlt},
      {"left ctrl", Key::LeftCtrl},   {"f1", Key::F1},
      {"f10", Key::F10},       {"f12", Key::F12},
      {"period", Key::Period}, {"colon", Key::Colon},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keyFromName(c.name), c.key);
    EXPECT_EQ(keyName(c.key), c.name);
  }
  // The keys added last keep the numbers a replay file holds for the others.
  EXPECT_EQ(static_cast<int>(Key::F12), 64);
  // New keys go after the last one, before Count; one put in the middle would move these numbers.
  EXPECT_EQ(static_cast<int>(Key::Period), 65);
  EXPECT_EQ(static_cast<int>(Key::Colon), 66);
}

// The match is exact: case, a doubled space and a leading space all matter. The function keys run
// from f1 to f12, and "enter" is not taken as another word for "return".
TEST(InputTest, NamesThatAreNoKey) {
  for (const char* name : {"", "A", "Escape", "shift", "left  shift", "f13", "f0", " a", "enter"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(keyFromName(name), Key::Unknown);
  }
}

TEST(InputTest, EveryKeyHasAUniqueLowerCaseNameThatLeadsBack) {
  std::set<std::string> seen;
  // Unknown and Count are left out at either end, as neither is a key.
  for (int i = static_cast<int>(Key::Unknown) + 1; i < static_cast<int>(Key::Count); ++i) {
    const auto key = static_cast<Key>(i);
    const std::string name(keyName(key));
    SCOPED_TRACE(name);
    EXPECT_FALSE(name.empty());
    // isupper() is undefined for negative values, hence the cast from a char that may be signed.
    for (char ch : name) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(ch)));
    // insert() gives false for a name already in the set, so this is where two keys with one name
    // are caught.
    EXPECT_TRUE(seen.insert(name).second);
    EXPECT_EQ(keyFromName(name), key);
  }
}

// An ended touch stays in the list with its last position for the rest of that frame, so that
// readers can see the end, and leaves at the next beginFrame().
TEST(InputTest, TouchGoesFromBeganThroughStationaryAndMovedToEndedAndAway) {
  Input input;
  input.beginFrame();
  input.touchBegan(7, {1.0f, 2.0f});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).id, 7);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);

  input.beginFrame();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);

  input.beginFrame();
  input.touchMoved(7, {3.0f, 4.0f});
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.touch(0).position, glm::vec2(3.0f, 4.0f));

  input.beginFrame();
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.touch(0).position, glm::vec2(3.0f, 4.0f));

  input.beginFrame();
  input.touchEnded(7, {5.0f, 6.0f});
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.touch(0).position, glm::vec2(5.0f, 6.0f));

  input.beginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

// Began wins over Moved, so a reader does not miss the start of a touch that moves at once, though
// the position is the new one. Ended wins over Began, so a tap within one frame shows as Ended
// alone.
TEST(InputTest, TouchThatBeganThisFrameStaysBeganWhenMovedAndShowsEndedWhenEnded) {
  Input input;
  input.beginFrame();
  input.touchBegan(1, {0.0f, 0.0f});
  input.touchMoved(1, {8.0f, 9.0f});
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.touch(0).position, glm::vec2(8.0f, 9.0f));

  input.touchEnded(1, {10.0f, 11.0f});
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.touch(0).position, glm::vec2(10.0f, 11.0f));

  input.beginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputTest, TouchesAreKeptApartByIdAndCanceledOnesGo) {
  Input input;
  input.beginFrame();
  input.touchBegan(1, {1.0f, 1.0f});
  input.touchBegan(2, {2.0f, 2.0f});
  input.beginFrame();
  input.touchMoved(2, {20.0f, 20.0f});
  input.touchCanceled(1);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Canceled);
  // A cancel brings no position, so the touch keeps the one it had.
  EXPECT_EQ(input.touch(0).position, glm::vec2(1.0f, 1.0f));
  EXPECT_EQ(input.touch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(input.touch(1).position, glm::vec2(20.0f, 20.0f));

  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  // With touch 1 gone, touch 2 moves from index 1 to 0. A finger must be followed by its id, not
  // by its index.
  EXPECT_EQ(input.touch(0).id, 2);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
}

TEST(InputTest, ReleaseAllLetsGoOfEverythingHeldOnce) {
  Input input;
  input.beginFrame();
  input.keyDown(Key::W);
  input.mouseButtonDown(MouseButton::Primary);
  input.touchBegan(3, {5.0f, 5.0f});
  // Ends the press edges, so that the key, the button and the touch are merely held when
  // everything is let go.
  input.beginFrame();

  input.releaseAll();
  EXPECT_TRUE(input.keyReleased(Key::W));
  EXPECT_FALSE(input.keyHeld(Key::W));
  EXPECT_FALSE(input.keyReleased(Key::S));  // was never down
  EXPECT_TRUE(input.mouseUp(MouseButton::Primary));
  EXPECT_FALSE(input.mouseHeld(MouseButton::Primary));
  EXPECT_FALSE(input.mouseUp(MouseButton::Secondary));
  ASSERT_EQ(input.touchCount(), 1);
  // The canceled touch is still listed in this frame, as one the device itself cancels would be.
  EXPECT_EQ(input.touch(0).phase, TouchPhase::Canceled);

  // The device's own late releases must not read as a second release.
  input.beginFrame();
  input.keyUp(Key::W);
  input.mouseButtonUp(MouseButton::Primary);
  // The id is no longer known, and an end for an unknown touch adds none.
  input.touchEnded(3, {6.0f, 6.0f});
  EXPECT_FALSE(input.keyReleased(Key::W));
  EXPECT_FALSE(input.mouseUp(MouseButton::Primary));
  EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
}  // namespace outposts
