/*
 * Sets up small games with a few interface elements and checks where their rectangles land, which
 * of them a pointer hits, and how buttons, sliders and dropdowns answer. Layout tests write the
 * fields and read screenRect() straight away, with no tick between. Click and drag tests go
 * through Input: a frame is begun, its events are fed, and the tick acts on them, so results are
 * read after the frame returns. Listeners append what they hear to a vector, which shows both that
 * a notice came and that no extra one did. The origin is the lower left and y grows upward.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/UI.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60;

// Compared field by field with a tolerance of a few float steps, since fractions and densities are
// multiplied in. A failure is reported inside this helper, so tests that loop over cases name the
// case with SCOPED_TRACE.
void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.width, expected.width);
  EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// One frame with the input that `events` gives it, as the device would feed it.
void frame(Game& game, const std::function<void(Input&)>& events = {}) {
  // The order matters: events fed between beginFrame() and tick() belong to the frame this tick
  // handles, and the tests check their effect as soon as frame() returns.
  game.input().beginFrame();
  // The default argument is an empty std::function, which would throw if called; it stands for a
  // frame with no new input, such as a button being held.
  if (events) events(game.input());
  game.tick(kFrame);
}

// A press and a release in two separate frames. The second does not move the pointer, so the
// release falls on the same point as the press.
void clickAt(Game& game, glm::vec2 point) {
  frame(game, [&](Input& in) {
    in.mouseMoved(point);
    in.mouseButtonDown(MouseButton::Primary);
  });
  frame(game, [](Input& in) { in.mouseButtonUp(MouseButton::Primary); });
}

// With anchors and pivot all at zero, `place` is simply the rectangle measured from the lower-left
// corner of the parent's rectangle, or of the screen if there is none. The result does not depend
// on the screen's size, which is why the pointer tests never set one.
template <class T>
T& element(Game& game, const std::string& name, Rect place, Object* parent = nullptr) {
  T& e = game.createObject(name, parent).add<T>();
  e.anchorMin = e.anchorMax = e.pivot = glm::vec2(0.0f);
  e.anchoredPosition = {place.x, place.y};
  e.sizeDelta = {place.width, place.height};
  return e;
}

// --- Layout ---

struct LayoutCase {
  const char* name;
  // Anchors and pivot are fractions of the frame and of the element itself; position and size are
  // pixels here, as the density is left alone.
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;
};

// Size is the anchors' span of the frame plus sizeDelta; the pivot point lies at the pivot's
// fraction of that span, moved by anchoredPosition. Last case: the width is half of 800 plus 0 =
// 400 and the height 0 + 20; the pivot point is x = 200 + 10 = 210, y = 300 - 10 = 290. As the
// pivot is the top-left corner, the lower edge is at 290 - 20 = 270.
TEST(UILayoutTest, RectsFollowAnchorsPivotAndSizeOnTheScreen) {
  const LayoutCase cases[] = {
      {"defaults: centred 100 x 100", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100},
       {350, 250, 100, 100}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}, {10, 20, 50, 30}},
      {"top-right corner, pivot at its own top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10},
       {100, 40}, {690, 550, 100, 40}},
      {"point anchor, pivot away from the anchor", {0.5f, 1}, {0.5f, 1}, {0, 0}, {0, -50},
       {80, 20}, {400, 550, 80, 20}},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 800, 600}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40},
       {10, 20, 780, 560}},
      {"bottom bar stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-10, 50},
       {5, 5, 790, 50}},
      {"part stretch with a corner pivot", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 1}, {10, -10},
       {0, 20}, {210, 270, 400, 20}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    game.screen().width = 800;
    game.screen().height = 600;
    UIRect& rect = game.createObject("element").add<UIRect>();
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.anchoredPosition;
    rect.sizeDelta = c.sizeDelta;
    // No tick has run: the rectangle must follow from the fields as they stand.
    expectRect(rect.screenRect(), c.expected);
  }
}

TEST(UILayoutTest, ChildrenLayOutInTheirParentsRect) {
  Game game;
  game.screen().width = 800;
  game.screen().height = 600;
  UIImage& panel = element<UIImage>(game, "panel", {100, 100, 200, 100});

  UIRect& fill = game.createObject("fill", &panel.object()).add<UIRect>();
  // The pivot keeps its default, the centre, so the -10 is shared by both sides: 200 - 10 = 190
  // wide, starting 5 in from the panel's 100.
  fill.anchorMin = {0, 0};
  fill.anchorMax = {1, 1};
  fill.sizeDelta = {-10, -10};

  UIButton& close = game.createObject("close", &panel.object()).add<UIButton>();
  // Anchor and pivot are both the top-right corner, so the button hangs inside the panel's corner
  // (300, 200) and starts at (280, 180).
  close.anchorMin = close.anchorMax = close.pivot = {1, 1};
  close.sizeDelta = {20, 20};

  // A grandchild in the button, centred on it.
  UIText& cross = game.createObject("cross", &close.object()).add<UIText>();
  // Default anchors and pivot are the centre, so the size alone is enough: the button's centre
  // (290, 190) less 5 each way gives (285, 185).
  cross.sizeDelta = {10, 10};

  expectRect(fill.screenRect(), {105, 105, 190, 90});
  expectRect(close.screenRect(), {280, 180, 20, 20});
  expectRect(cross.screenRect(), {285, 185, 10, 10});

  // A moved parent carries its children at once.
  panel.anchoredPosition = {0, 0};
  // The panel's top-right corner is now (200, 100), so the button starts at (180, 80). Nothing but
  // the panel was touched, so children may not keep a rectangle worked out earlier.
  expectRect(close.screenRect(), {180, 80, 20, 20});
  expectRect(cross.screenRect(), {185, 85, 10, 10});
}

// The bar's parent has a position but no rectangle. If the position counted, the bar would start
// at x = 50 instead of 0.
TEST(UILayoutTest, AParentWithoutARectLeavesTheScreenAsTheFrame) {
  Game game;
  game.screen().width = 800;
  game.screen().height = 600;
  Object& group = game.createObject("group");
  group.setPosition({50.0f, 50.0f, 0.0f});  // transforms do not place elements
  UIRect& rect = game.createObject("bar", &group).add<UIRect>();
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 1};
  rect.sizeDelta = {0, 40};
  expectRect(rect.screenRect(), {0, 560, 800, 40});

  // A resized screen shows in the next screenRect(): the bar takes the new width and its lower
  // edge moves to 768 - 40 = 728.
  game.screen().width = 1024;
  game.screen().height = 768;
  expectRect(rect.screenRect(), {0, 728, 1024, 40});
}

// Points are the screen's dpiScale pixels; anchors stay fractions. At density 1 points and
// pixels are one; at density 3 a button keeps its place relative to its anchor, three times
// as far and as large, and a child in points inside a parent in points does the same.
TEST(UILayoutTest, ElementsInPointsGrowWithTheDensity) {
  struct Case {
    float density;
    UIRect::Units units;
    Rect button, caption, bar;
  } const cases[] = {
      {1.0f, UIRect::Units::Points, {690, 10, 100, 40}, {695, 15, 90, 30}, {0, 560, 800, 40}},
      {3.0f, UIRect::Units::Points, {470, 30, 300, 120}, {485, 45, 270, 90}, {0, 480, 800, 120}},
      {3.0f, UIRect::Units::Pixels, {690, 10, 100, 40}, {695, 15, 90, 30}, {0, 560, 800, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "density " << c.density
                                    << (c.units == UIRect::Units::Points ? " points" : " pixels"));
    Game game;
    game.screen().width = 800;
    game.screen().height = 600;
    game.screen().dpiScale = c.density;
    // A bottom-right button, 10 from each edge, with a caption 5 in from its sides.
    UIButton& button = game.createObject("button").add<UIButton>();
    // With the pivot in the anchored corner, the offset is the gap to the screen's edges. At
    // density 3 the gap is 30 and the size 300 x 120, so x = 800 - 30 - 300 = 470.
    button.anchorMin = button.anchorMax = button.pivot = {1, 0};
    button.anchoredPosition = {-10, 10};
    button.sizeDelta = {100, 40};
    button.units = c.units;
    UIText& caption = game.createObject("caption", &button.object()).add<UIText>();
    caption.anchorMin = {0, 0};
    caption.anchorMax = {1, 1};
    // The margin is scaled too: at density 3 the caption is 300 - 30 = 270 wide and 120 - 30 = 90
    // high, 15 in from each side of the button.
    caption.sizeDelta = {-10, -10};
    caption.units = c.units;
    // A bar across the top, 40 tall.
    UIRect& bar = game.createObject("bar").add<UIRect>();
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.pivot = {0.5f, 1};
    // Only the height is in units; the width comes from the anchors and stays 800 at every
    // density. Three times 40 puts the lower edge at 600 - 120 = 480.
    bar.sizeDelta = {0, 40};
    // In pixels the density has no effect, so the third case expects the same rectangles as the
    // first.
    bar.units = c.units;
    expectRect(button.screenRect(), c.button);
    expectRect(caption.screenRect(), c.caption);
    expectRect(bar.screenRect(), c.bar);
  }
}

// Inside means 10 <= x < 40 and 20 <= y < 60. Because the upper edges are left out, two elements
// side by side never both hold a point on their common border.
TEST(UILayoutTest, RectsHoldTheirLowerEdgesButNotTheUpperOnes) {
  const Rect rect{10, 20, 30, 40};
  struct {
    glm::vec2 point;
    bool inside;
  } const cases[] = {
      {{10, 20}, true},   {{39.9f, 59.9f}, true}, {{25, 40}, true},  {{40, 40}, false},
      {{25, 60}, false},  {{9.9f, 40}, false},    {{25, 19.9f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(rect.contains(c.point), c.inside);
  }
}

// --- Pointer over the interface ---

TEST(UIPointerTest, OnlyActiveEnabledRaycastTargetsCount) {
  struct Case {
    const char* name;
    // Changes one thing about the panel or its parent; each case starts again from a new game, so
    // changes do not add up.
    std::function<void(UIImage&, Object& parent)> change;
    bool over;
  };
  const Case cases[] = {
      {"as made", [](UIImage&, Object&) {}, true},
      {"object inactive", [](UIImage& e, Object&) { e.object().setActive(false); }, false},
      {"parent inactive", [](UIImage&, Object& parent) { parent.setActive(false); }, false},
      {"component disabled", [](UIImage& e, Object&) { e.setEnabled(false); }, false},
      {"not a raycast target", [](UIImage& e, Object&) { e.raycastTarget = false; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    Object& parent = game.createObject("canvas");
    UIImage& image = element<UIImage>(game, "panel", {100, 100, 50, 50}, &parent);
    c.change(image, parent);
    game.tick(kFrame);
    EXPECT_EQ(game.ui().pointerOverElement({120, 120}), c.over);
    // The panel ends at x = 150, so this point misses it in every case, also where the panel
    // counts.
    EXPECT_FALSE(game.ui().pointerOverElement({160, 120}));
  }
}

// (60, 60) lies in both images, (10, 10) only in the back one, and (300, 300) in neither, which
// gives null and not some nearest element.
TEST(UIPointerTest, ElementAtGivesTheLatestCreatedOfOverlappingOnes) {
  Game game;
  UIImage& back = element<UIImage>(game, "back", {0, 0, 200, 200});
  UIImage& front = element<UIImage>(game, "front", {50, 50, 50, 50});
  game.tick(kFrame);
  EXPECT_EQ(game.ui().elementAt({60, 60}), &front);
  EXPECT_EQ(game.ui().elementAt({10, 10}), &back);
  EXPECT_EQ(game.ui().elementAt({300, 300}), nullptr);
}

// --- Clicks ---

struct Clicks {
  std::vector<std::string> heard;
  void listen(UIButton& button) {
    // The handler keeps the address of this recorder and of the button, so both must stay where
    // they are for as long as the button can be clicked.
    button.addListener([this, &button] { heard.push_back(button.object().name()); });
  }
};

TEST(UIClickTest, AButtonClicksOnReleaseOnly) {
  Game game;
  UIButton& button = element<UIButton>(game, "play", {100, 100, 80, 40});
  Clicks clicks;
  clicks.listen(button);

  frame(game, [](Input& in) {
    in.mouseMoved({120, 110});
    in.mouseButtonDown(MouseButton::Primary);
  });
  EXPECT_TRUE(clicks.heard.empty());
  frame(game);  // held
  EXPECT_TRUE(clicks.heard.empty());
  frame(game, [](Input& in) { in.mouseButtonUp(MouseButton::Primary); });
  EXPECT_EQ(clicks.heard, std::vector<std::string>{"play"});
  // Frames after the release bring no second click: one release is heard once.
  frame(game);
  frame(game);
  EXPECT_EQ(clicks.heard.size(), 1u);

  // Released elsewhere, or with another button: nothing.
  clickAt(game, {300, 300});
  // The pointer is back over the button, so only the choice of mouse button can keep this press
  // and release from being heard.
  frame(game, [](Input& in) {
    in.mouseMoved({120, 110});
    in.mouseButtonDown(MouseButton::Secondary);
  });
  frame(game, [](Input& in) { in.mouseButtonUp(MouseButton::Secondary); });
  EXPECT_EQ(clicks.heard.size(), 1u);
}

TEST(UIClickTest, AnEndedTouchClicksWhereItEnded) {
  Game game;
  UIButton& button = element<UIButton>(game, "play", {100, 100, 80, 40});
  Clicks clicks;
  clicks.listen(button);

  frame(game, [](Input& in) { in.touchBegan(1, {120, 110}); });
  EXPECT_TRUE(clicks.heard.empty());
  // The touch ends at another point than it began, but still inside the button (100..180 by
  // 100..140), and that is a click.
  frame(game, [](Input& in) { in.touchEnded(1, {130, 120}); });
  EXPECT_EQ(clicks.heard.size(), 1u);

  // The reverse: this touch begins on the button and ends off it, and nothing is heard.
  frame(game, [](Input& in) { in.touchBegan(2, {120, 110}); });
  frame(game, [](Input& in) { in.touchEnded(2, {10, 10}); });
  EXPECT_EQ(clicks.heard.size(), 1u);
}

// The lower button covers 100..200 each way and the upper 140..240, so (150, 150) is in both and
// (110, 110) only in the lower. An empty `heard` means the click was swallowed and not passed on
// to whatever lies beneath.
TEST(UIClickTest, TheTopmostElementTakesTheClick) {
  struct Case {
    const char* name;
    std::function<void(Game&, UIButton& lower, UIButton& upper)> setUp;
    glm::vec2 point;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"overlap: the later button", [](Game&, UIButton&, UIButton&) {}, {150, 150}, {"upper"}},
      {"only the lower one there", [](Game&, UIButton&, UIButton&) {}, {110, 110}, {"lower"}},
      {"a non-interactable button on top shields the lower one",
       [](Game&, UIButton&, UIButton& upper) { upper.interactable = false; }, {150, 150}, {}},
      {"a non-interactable button is not clicked",
       [](Game&, UIButton& lower, UIButton&) { lower.interactable = false; }, {110, 110}, {}},
      {"an inactive upper button lets the lower one have it",
       [](Game&, UIButton&, UIButton& upper) { upper.object().setActive(false); }, {150, 150},
       {"lower"}},
      {"an upper button that is no raycast target lets it through",
       [](Game&, UIButton&, UIButton& upper) { upper.raycastTarget = false; }, {150, 150},
       {"lower"}},
      {"a label in the button passes the click to it",
       [](Game& game, UIButton&, UIButton& upper) {
         // The label is made after the button and stretched over the whole of it, so it covers the
         // clicked point; the button must hear the click all the same.
         UIText& label = game.createObject("label", &upper.object()).add<UIText>();
         label.anchorMin = {0, 0};
         label.anchorMax = {1, 1};
         label.sizeDelta = {0, 0};
       },
       {150, 150}, {"upper"}},
      {"a panel over both shields them",
       [](Game& game, UIButton&, UIButton&) { element<UIImage>(game, "panel", {0, 0, 400, 400}); },
       {150, 150}, {}},
      {"a see-through panel does not",
       [](Game& game, UIButton&, UIButton&) {
         // The same panel as in the case before, with this flag as the only difference.
         element<UIImage>(game, "panel", {0, 0, 400, 400}).raycastTarget = false;
       },
       {150, 150}, {"upper"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    UIButton& lower = element<UIButton>(game, "lower", {100, 100, 100, 100});
    UIButton& upper = element<UIButton>(game, "upper", {140, 140, 100, 100});
    Clicks clicks;
    clicks.listen(lower);
    clicks.listen(upper);
    // Run after both buttons exist, so that whatever a case creates is later than they are and
    // lies on top.
    c.setUp(game, lower, upper);
    clickAt(game, c.point);
    EXPECT_EQ(clicks.heard, c.heard);
  }
}

// The second handler adds another one while the click is still running. That one waits: the first
// click gives 1, 2 and the second 1, 2, 3, though the second click has added yet another 3 by
// then.
TEST(UIClickTest, ClickRunsHandlersInOrderAndLateAddedOnesNextTime) {
  Game game;
  UIButton& button = game.createObject("b").add<UIButton>();
  std::vector<int> ran;
  button.addListener([&] { ran.push_back(1); });
  button.addListener([&] {
    ran.push_back(2);
    button.addListener([&] { ran.push_back(3); });
  });
  button.click();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  ran.clear();
  button.interactable = false;  // code may still press it
  button.click();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// --- Sliders and dropdowns ---

TEST(UISliderTest, SetValueClampsRoundsAndNotifiesOnChangeOnly) {
  struct {
    float min, max;
    bool whole;
    float input, expected;
  } const cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1.0f},  {0, 1, false, -3.0f, 0.0f},
      {0, 10, true, 3.4f, 3.0f},   {0, 10, true, 3.6f, 4.0f},  {0, 10, true, 12.0f, 10.0f},
      {-5, 5, false, -7.0f, -5.0f}, {2, 4, false, 0.0f, 2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " " << c.input);
    Game game;
    UISlider& slider = game.createObject("s").add<UISlider>();
    slider.minValue = c.min;
    slider.maxValue = c.max;
    slider.wholeNumbers = c.whole;
    // Every case starts at its minimum, set before the listener is attached, so `heard` holds only
    // what setValue() causes.
    slider.setValueWithoutNotify(c.min);
    std::vector<float> heard;
    slider.onValueChanged.push_back([&](float v) { heard.push_back(v); });

    slider.setValue(c.input);
    EXPECT_EQ(slider.value(), c.expected);
    // News is judged after clamping and rounding. -7 in -5..5 becomes -5, which is already the
    // value, so nothing is heard; 12 in 0..10 is heard as 10, not as 12.
    const std::vector<float> once =
        c.expected == c.min ? std::vector<float>{} : std::vector<float>{c.expected};
    EXPECT_EQ(heard, once);
    slider.setValue(c.input);  // the same again: no news
    EXPECT_EQ(heard, once);
  }
}

// A quarter of the way from 10 to 30 is 10 + 0.25 * 20 = 15; a fraction of 2 is held to the upper
// end.
TEST(UISliderTest, NormalizedValueMapsTheRange) {
  Game game;
  UISlider& slider = game.createObject("s").add<UISlider>();
  slider.minValue = 10;
  slider.maxValue = 30;
  slider.setNormalizedValue(0.25f);
  EXPECT_FLOAT_EQ(slider.value(), 15.0f);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
  slider.setNormalizedValue(2.0f);
  EXPECT_FLOAT_EQ(slider.value(), 30.0f);
  // Now both ends are 10. A range without length must give 0 and not the result of dividing by
  // zero.
  slider.maxValue = 10;
  EXPECT_EQ(slider.normalizedValue(), 0.0f);
}

// The slider spans x = 100..300, so the value is (x - 100) / 200 held to 0..1: 150 gives 0.25, 250
// gives 0.75 and 400 gives 1. The height of the pointer does not matter once the slider is held.
TEST(UISliderTest, AHeldPointerDragsTheSliderUntilReleased) {
  Game game;
  UISlider& slider = element<UISlider>(game, "volume", {100, 100, 200, 20});
  std::vector<float> heard;
  slider.onValueChanged.push_back([&](float v) { heard.push_back(v); });

  frame(game, [](Input& in) {
    in.mouseMoved({150, 110});
    in.mouseButtonDown(MouseButton::Primary);
  });
  // The press alone sets the value; no movement is needed first.
  EXPECT_FLOAT_EQ(slider.value(), 0.25f);
  frame(game, [](Input& in) { in.mouseMoved({250, 110}); });
  EXPECT_FLOAT_EQ(slider.value(), 0.75f);
  frame(game, [](Input& in) { in.mouseMoved({250, 110}); });  // no move: no news
  frame(game, [](Input& in) { in.mouseMoved({400, 300}); });  // off the slider, still held
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  // The frame of the release still counts: the slider follows to x = 200, which is 0.5, and only
  // then lets go.
  frame(game, [](Input& in) {
    in.mouseMoved({200, 110});
    in.mouseButtonUp(MouseButton::Primary);
  });
  EXPECT_FLOAT_EQ(slider.value(), 0.5f);
  frame(game, [](Input& in) { in.mouseMoved({120, 110}); });  // released: no drag
  EXPECT_FLOAT_EQ(slider.value(), 0.5f);
  // Six frames, four notices: the repeated position and the move after the release add none.
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1.0f, 0.5f}));
}

TEST(UISliderTest, TouchDragsAndOtherPointersLeaveItAlone) {
  Game game;
  UISlider& slider = element<UISlider>(game, "volume", {100, 100, 200, 20});
  frame(game, [](Input& in) { in.touchBegan(4, {300, 300}); });  // pressed off the slider
  frame(game, [](Input& in) { in.touchMoved(4, {150, 110}); });  // brought onto it while down
  EXPECT_FLOAT_EQ(slider.value(), 0.25f);
  frame(game, [](Input& in) { in.touchEnded(4, {200, 110}); });
  EXPECT_FLOAT_EQ(slider.value(), 0.5f);

  // x = 280 would give 0.9, so a value still at 0.5 shows that the press was ignored.
  slider.interactable = false;
  frame(game, [](Input& in) { in.touchBegan(5, {280, 110}); });
  EXPECT_FLOAT_EQ(slider.value(), 0.5f);
  // Ended while the slider is still off, so that no held touch is left to drag it once it is
  // interactable again.
  frame(game, [](Input& in) { in.touchEnded(5, {280, 110}); });

  slider.interactable = true;
  frame(game, [](Input& in) { in.mouseMoved({280, 110}); });  // hovering only
  EXPECT_FLOAT_EQ(slider.value(), 0.5f);
}

TEST(UIDropdownTest, SetValueClampsToTheOptionsAndNotifiesOnChangeOnly) {
  Game game;
  UIDropdown& dropdown = game.createObject("quality").add<UIDropdown>();
  EXPECT_EQ(dropdown.selectedText(), "");
  std::vector<int> heard;
  dropdown.onValueChanged.push_back([&](int v) { heard.push_back(v); });
  // Without options there is nothing to choose: the value stays 0 and no listener is called.
  dropdown.setValue(2);  // no options yet
  EXPECT_EQ(dropdown.value(), 0);
  EXPECT_TRUE(heard.empty());

  dropdown.options = {"low", "medium", "high"};
  struct {
    int input, expected;
  } const steps[] = {{1, 1}, {5, 2}, {2, 2}, {-1, 0}, {0, 0}};
  std::vector<int> expectedHeard;
  int previous = dropdown.value();
  for (const auto& s : steps) {
    SCOPED_TRACE(s.input);
    dropdown.setValue(s.input);
    EXPECT_EQ(dropdown.value(), s.expected);
    if (s.expected != previous) expectedHeard.push_back(s.expected);
    previous = s.expected;
    EXPECT_EQ(heard, expectedHeard);
  }
  // This does change the value, from 0 to 1, yet the list of notices must stay as it was.
  dropdown.setValueWithoutNotify(1);
  EXPECT_EQ(dropdown.selectedText(), "medium");
  EXPECT_EQ(heard, expectedHeard);
}

}  // namespace
}  // namespace outposts
