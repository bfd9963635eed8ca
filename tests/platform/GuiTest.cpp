/*
 * Drives the GUI through whole game frames and checks which clicks button() reports and which draw
 * commands a pass records. A GuiUser component runs the test's lambda from onGUI(), and frame()
 * feeds a frame's input before the tick that calls it. ButtonFixture joins the two and keeps the
 * answers. Input points count from the bottom left and GUI rectangles from the top left, so on the
 * 600 pixel high screen a point's y becomes 600 - y.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Game.h"
#include "platform/Gui.h"
#include "platform/Input.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60;

// A component whose onGUI() is whatever the test gives it.
class GuiUser : public Component {
 public:
  // May stay empty: onGUI() then draws nothing, where calling an empty std::function would throw.
  std::function<void(Gui&)> draw;
  void onGUI() override {
    if (draw) draw(game().gui());
  }
};

// beginFrame() has to come first because it ends the last frame's press and release edges; events
// fed before it would be gone by the time tick() runs onGUI().
void frame(Game& game, const std::function<void(Input&)>& events = {}) {
  game.input().beginFrame();
  if (events) events(game.input());
  game.tick(kFrame);
}

struct ButtonFixture {
  Game game;
  std::vector<bool> answers;  // what button() said, one a frame
  GuiRect rect;

  explicit ButtonFixture(GuiRect r) : rect(r) {
    game.screen().width = 800;
    game.screen().height = 600;
    GuiUser& user = game.createObject("menu").add<GuiUser>();
    // The lambda holds this, so a fixture must stay where it was built.
    user.draw = [this](Gui& gui) { answers.push_back(gui.button(rect, "Play")); };
  }
};

TEST(GuiButtonTest, TrueOnlyInTheFrameOfAReleaseInside) {
  ButtonFixture f({10, 20, 100, 50});  // y 20..70 from the top: 530..580 from the bottom
  // 600 - 560 = 40 from the top, between the rectangle's 20 and 70.
  const glm::vec2 inside{50, 560};
  frame(f.game, [&](Input& in) {
    in.mouseMoved(inside);
    in.mouseButtonDown(MouseButton::Primary);
  });
  frame(f.game);
  frame(f.game, [](Input& in) { in.mouseButtonUp(MouseButton::Primary); });
  frame(f.game);
  EXPECT_EQ(f.answers, (std::vector<bool>{false, false, true, false}));
}

// The edge rows lie half a pixel off: 579.5 turns into 20.5, inside, 580.5 into 19.5, above, and
// 529.5 into 70.5, past the bottom at 70. The point at y 40 would hit if it were not turned, but
// lands at 560.
TEST(GuiButtonTest, ReleasePointsAreTurnedToTopLeftPixels) {
  struct {
    const char* name;
    glm::vec2 point;  // bottom-left, as Input gives it
    bool clicked;
  } const cases[] = {
      {"inside", {50, 560}, true},
      {"inside near the top edge", {50, 579.5f}, true},
      {"where the rect would be without the flip", {50, 40}, false},
      {"just above the top edge", {50, 580.5f}, false},
      {"just below the bottom edge", {50, 529.5f}, false},
      {"right of it", {120, 560}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonFixture f({10, 20, 100, 50});
    frame(f.game, [&](Input& in) {
      in.mouseMoved(c.point);
      in.mouseButtonDown(MouseButton::Primary);
      in.mouseButtonUp(MouseButton::Primary);
    });
    EXPECT_EQ(f.answers, std::vector<bool>{c.clicked});
    EXPECT_EQ(f.game.gui().toGuiPoint(c.point), glm::vec2(c.point.x, 600.0f - c.point.y));
  }
}

TEST(GuiButtonTest, AnEndedTouchClicksAndOtherButtonsDoNot) {
  ButtonFixture f({0, 0, 100, 100});  // the top-left corner: bottom-left y 500..600
  frame(f.game, [](Input& in) { in.touchBegan(7, {50, 550}); });
  // Turned, this is 60,60: not where the touch began but still inside, so the second answer is
  // true.
  frame(f.game, [](Input& in) { in.touchEnded(7, {60, 540}); });
  frame(f.game, [](Input& in) {
    in.mouseMoved({50, 550});
    in.mouseButtonDown(MouseButton::Secondary);
    in.mouseButtonUp(MouseButton::Secondary);
  });
  frame(f.game, [](Input& in) { in.touchBegan(8, {50, 550}); });
  frame(f.game, [](Input& in) { in.touchEnded(8, {50, 50}); });  // ended outside
  EXPECT_EQ(f.answers, (std::vector<bool>{false, true, false, false, false}));
}

TEST(GuiCommandTest, EachPassListsOnlyThisFramesCallsInOrder) {
  Game game;
  // The HUD's lambda reads this by reference, so setting it to 1 drops the label from the second
  // pass.
  int frameNumber = 0;
  GuiUser& hud = game.createObject("hud").add<GuiUser>();
  hud.draw = [&](Gui& gui) {
    GuiStyle big;
    big.name = "title";
    big.fontSize = 32;
    gui.box({0, 0, 300, 200}, "Paused", big);
    if (frameNumber == 0) gui.label({10, 40, 280, 20}, "Gold: 120");
  };
  GuiUser& menu = game.createObject("menu").add<GuiUser>();
  menu.draw = [](Gui& gui) { gui.button({10, 80, 120, 30}, "Resume"); };

  game.tick(kFrame);
  const auto& first = game.gui().commands();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].kind, Gui::Command::Kind::Box);
  EXPECT_EQ(first[0].text, "Paused");
  EXPECT_EQ(first[0].style.name, "title");
  EXPECT_EQ(first[0].style.fontSize, 32);
  EXPECT_EQ(first[1].kind, Gui::Command::Kind::Label);
  EXPECT_EQ(first[1].rect, (GuiRect{10, 40, 280, 20}));
  EXPECT_EQ(first[2].kind, Gui::Command::Kind::Button);
  EXPECT_EQ(first[2].text, "Resume");

  frameNumber = 1;
  menu.setEnabled(false);
  game.tick(kFrame);
  const auto& second = game.gui().commands();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].kind, Gui::Command::Kind::Box);

  // Starting a pass empties the list by itself, before anything draws.
  game.gui().beginPass();
  EXPECT_TRUE(game.gui().commands().empty());
}

TEST(GuiCommandTest, AlignmentIsTheStylesElseTheKindsUsual) {
  using Kind = Gui::Command::Kind;
  struct {
    Kind kind;
    // An empty optional means the style sets no alignment, and alignmentOf() falls back on the
    // command's kind.
    std::optional<TextAnchor> styled;
    TextAnchor expected;
  } const cases[] = {
      {Kind::Box, std::nullopt, TextAnchor::UpperCenter},
      {Kind::Button, std::nullopt, TextAnchor::MiddleCenter},
      {Kind::Label, std::nullopt, TextAnchor::UpperLeft},
      {Kind::Button, TextAnchor::LowerRight, TextAnchor::LowerRight},
      {Kind::Label, TextAnchor::MiddleCenter, TextAnchor::MiddleCenter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Gui::Command command;
    command.kind = c.kind;
    command.style.alignment = c.styled;
    EXPECT_EQ(alignmentOf(command), c.expected);
  }
}

}  // namespace
}  // namespace outposts
