// The retained interface's outlines and the pointer picture as GlDrawer draws them, read
// back from an offscreen picture: an outline frames only the element it is on, as wide as
// asked; the pointer picture sits on the mouse by its hot spot, over the interface, hides the
// system's pointer while it shows, and goes with the object that asked for it (as a castle
// battle's does when the menu loads). Each test runs itself again under xvfb-run (skipped
// where that is not installed); the run under the display draws and checks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "UnderDisplay.h"
#include "castle/CharacterManager.h"
#include "device/GlDrawer.h"
#include "device/GlReadback.h"
#include "device/Window.h"
#include "platform/Game.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

constexpr const char* kUnderDisplay = "OUTPOSTS_INTERFACE_TEST_UNDER_DISPLAY";
constexpr int kWidth = 320, kHeight = 240;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool near(Rgb a, Rgb b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

constexpr Rgb kBackground{25, 75, 25};  // the clear colour below
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kButtonGrey{128, 128, 128};

// A window, a drawer and an offscreen picture for a game of kWidth x kHeight pixels; the
// game's screen has no camera, so it clears to a dark green.
class Canvas {
 public:
  explicit Canvas(Game& game) : game_(game) {
    game.screen().width = kWidth;
    game.screen().height = kHeight;
    game.renderSettings().clearColor = Color::fromBytes(kBackground.r, kBackground.g, kBackground.b);
    WindowFault fault;
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    window_ = Window::open(options, fault);
    if (!window_) {
      ADD_FAILURE() << "no window: " << fault.message;
      return;
    }
    drawer_ = std::make_unique<GlDrawer>();
    target_ = std::make_unique<OffscreenTarget>(kWidth, kHeight);
    if (!target_->complete()) ADD_FAILURE() << "no offscreen target";
  }

  bool draw() {
    if (!drawer_ || !target_->complete()) return false;
    target_->bind();
    drawer_->draw(game_);
    pixels_ = target_->readPixels();
    return true;
  }

  // x from the left, y from the bottom, as screen points count.
  Rgb pixel(int x, int y) const {
    const size_t row = static_cast<size_t>(kHeight - 1 - y);
    const size_t i = (row * kWidth + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

 private:
  Game& game_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlDrawer> drawer_;
  std::unique_ptr<OffscreenTarget> target_;
  std::vector<uint8_t> pixels_;
};

// A row of three unit buttons built as the castle battle builds them (a button, its
// picture, an outline), 80 x 60 pixels from (20 + 100 i, 90), plain grey.
struct ButtonRow {
  explicit ButtonRow(Game& game) {
    for (int i = 0; i < 3; ++i) {
      Object& o = game.createObject("Unit button " + std::to_string(i));
      UIButton& button = o.add<UIButton>();
      UIImage& image = o.add<UIImage>();
      for (UIRect* rect : {static_cast<UIRect*>(&button), static_cast<UIRect*>(&image)}) {
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 0.0f};
        rect->anchoredPosition = {20.0f + 100.0f * static_cast<float>(i), 90.0f};
        rect->sizeDelta = {80.0f, 60.0f};
      }
      image.color = Color::fromBytes(kButtonGrey.r, kButtonGrey.g, kButtonGrey.b);
      UIOutline& outline = o.add<UIOutline>();
      outline.effectColor = Color{1.0f, 1.0f, 0.0f, 1.0f};
      outline.setEnabled(false);
      outlines.push_back(&outline);
    }
  }
  static int left(int i) { return 20 + 100 * i; }
  static constexpr int kBottom = 90, kTop = 150, kWide = 80;
  std::vector<UIOutline*> outlines;
};

// The colours `step` pixels outside each edge of button i (at the middle of the edge), and
// `step` pixels inside it.
std::vector<Rgb> around(const Canvas& canvas, int i, int step) {
  const int x0 = ButtonRow::left(i), x1 = x0 + ButtonRow::kWide, mx = (x0 + x1) / 2;
  const int my = (ButtonRow::kBottom + ButtonRow::kTop) / 2;
  return {canvas.pixel(x0 - step, my), canvas.pixel(x1 - 1 + step, my), canvas.pixel(mx, ButtonRow::kBottom - step),
          canvas.pixel(mx, ButtonRow::kTop - 1 + step)};
}

TEST(InterfaceDraw, OutlineFramesOnlyTheChosenButtonAsWideAsAsked) {
  RUN_UNDER_DISPLAY("InterfaceDraw.OutlineFramesOnlyTheChosenButtonAsWideAsAsked");
  struct Case {
    glm::vec2 distance;
    int width;  // pixels of frame expected
  };
  // The castle's buttons keep the default offset of one pixel: drawn at the least width.
  const Case cases[] = {{{1.0f, -1.0f}, static_cast<int>(GlDrawer::kLeastOutline)}, {{6.0f, -6.0f}, 6}, {{2.0f, 7.0f}, 7}};
  for (const Case& c : cases) {
    Game game;
    Canvas canvas(game);
    ButtonRow row(game);
    row.outlines[1]->effectDistance = c.distance;
    row.outlines[1]->setEnabled(true);
    ASSERT_TRUE(canvas.draw());
    const std::string label = "offset " + std::to_string(c.distance.x) + ", " + std::to_string(c.distance.y);
    for (const Rgb& p : around(canvas, 1, 1)) EXPECT_TRUE(near(p, kYellow)) << label << " just outside: " << p;
    for (const Rgb& p : around(canvas, 1, c.width)) EXPECT_TRUE(near(p, kYellow)) << label << " at its width: " << p;
    for (const Rgb& p : around(canvas, 1, c.width + 1)) EXPECT_TRUE(near(p, kBackground)) << label << " beyond: " << p;
    for (const Rgb& p : around(canvas, 1, -1)) EXPECT_TRUE(near(p, kButtonGrey)) << label << " inside: " << p;
    for (int other : {0, 2})
      for (const Rgb& p : around(canvas, other, 1))
        EXPECT_TRUE(near(p, kBackground)) << label << " round button " << other << ": " << p;
  }
}

TEST(InterfaceDraw, OutlineFollowsTheChoiceAndTakesItsColour) {
  RUN_UNDER_DISPLAY("InterfaceDraw.OutlineFollowsTheChoiceAndTakesItsColour");
  Game game;
  Canvas canvas(game);
  ButtonRow row(game);
  row.outlines[0]->setEnabled(true);
  row.outlines[0]->effectColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
  ASSERT_TRUE(canvas.draw());
  for (const Rgb& p : around(canvas, 0, 2)) EXPECT_TRUE(near(p, {255, 0, 0})) << p;
  row.outlines[0]->setEnabled(false);
  row.outlines[2]->setEnabled(true);
  ASSERT_TRUE(canvas.draw());
  for (const Rgb& p : around(canvas, 0, 2)) EXPECT_TRUE(near(p, kBackground)) << "the old choice kept its frame: " << p;
  for (const Rgb& p : around(canvas, 2, 2)) EXPECT_TRUE(near(p, kYellow)) << p;
  // A switched-off object takes its outline with it.
  game.find("Unit button 2")->setActive(false);
  ASSERT_TRUE(canvas.draw());
  for (const Rgb& p : around(canvas, 2, 2)) EXPECT_TRUE(near(p, kBackground)) << p;
}

TEST(InterfaceDraw, OutlinedTextGetsAnEdgeInTheOutlinesColour) {
  RUN_UNDER_DISPLAY("InterfaceDraw.OutlinedTextGetsAnEdgeInTheOutlinesColour");
  Game game;
  Canvas canvas(game);
  Object& o = game.createObject("Caption");
  UIText& text = o.add<UIText>();
  text.text = "HHHH";
  text.fontSize = 40;
  text.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
  text.sizeDelta = {200.0f, 80.0f};
  text.alignment = TextAnchor::MiddleCenter;
  UIOutline& outline = o.add<UIOutline>();
  outline.effectColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
  outline.effectDistance = {2.0f, -2.0f};
  auto count = [&](Rgb colour) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += near(canvas.pixel(x, y), colour, 30) ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(canvas.draw());
  const int white = count({255, 255, 255});
  EXPECT_GT(white, 200) << "the letters themselves are drawn over their outline";
  EXPECT_GT(count({255, 0, 0}), 100);
  outline.setEnabled(false);
  ASSERT_TRUE(canvas.draw());
  EXPECT_EQ(count({255, 0, 0}), 0);
  EXPECT_NEAR(count({255, 255, 255}), white, white / 4);
}

bool light(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

TEST(InterfaceDraw, PointerPictureSitsOnTheMouseByItsHotSpotOverTheInterface) {
  RUN_UNDER_DISPLAY("InterfaceDraw.PointerPictureSitsOnTheMouseByItsHotSpotOverTheInterface");
  Game game;
  Canvas canvas(game);
  // A blue panel over the whole screen: the pointer is drawn over the interface too.
  UIImage& panel = game.createObject("Panel").add<UIImage>();
  panel.anchorMin = {0.0f, 0.0f};
  panel.anchorMax = {1.0f, 1.0f};
  panel.sizeDelta = {0.0f, 0.0f};
  panel.color = Color::fromBytes(30, 60, 200);
  const Rgb blue{30, 60, 200};
  Object& owner = game.createObject("Asker");
  game.input().mouseMoved({100.0f, 150.0f});
  const int side = static_cast<int>(GlDrawer::kPointerPixels);

  // The arrow: its tip on the mouse, its body below and to the right of it.
  game.ui().setPointerPicture({"ui/pointer", {0.0f, 0.0f}}, owner);
  ASSERT_TRUE(canvas.draw());
  EXPECT_TRUE(light(canvas.pixel(100 + side / 8, 150 - side / 3))) << canvas.pixel(100 + side / 8, 150 - side / 3);
  EXPECT_TRUE(near(canvas.pixel(100 - 3, 150 + 3), blue)) << "drawn above or left of its tip";
  EXPECT_TRUE(near(canvas.pixel(100 + side - 3, 150 - side + 3), blue)) << "no clear corner in the arrow's picture";
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the system's pointer shows under the picture";

  // The crosshair: centred on the mouse, a dot on the point, open between it and the ring.
  game.input().mouseMoved({200.0f, 100.0f});
  game.ui().setPointerPicture({"ui/crosshair", {0.5f, 0.5f}}, owner);
  ASSERT_TRUE(canvas.draw());
  EXPECT_TRUE(light(canvas.pixel(200, 100))) << "no dot on the point: " << canvas.pixel(200, 100);
  // (The dot's dark rim fades into the gap over a pixel or two.)
  EXPECT_TRUE(near(canvas.pixel(200 + side / 8, 100 + side / 8), blue, 15))
      << canvas.pixel(200 + side / 8, 100 + side / 8);
  const int ring = static_cast<int>(0.55f * static_cast<float>(side) / 2.0f);
  for (const Rgb p : {canvas.pixel(200 + ring, 100), canvas.pixel(200 - ring - 1, 100), canvas.pixel(200, 100 + ring),
                      canvas.pixel(200, 100 - ring - 1)})
    EXPECT_TRUE(light(p)) << "the crosshair is not centred on the mouse: " << p;
  EXPECT_TRUE(near(canvas.pixel(100 + side / 8, 150 - side / 3), blue)) << "the arrow stayed";
}

TEST(InterfaceDraw, PointerPictureGoesWithItsOwnerAndTheSystemPointerComesBack) {
  RUN_UNDER_DISPLAY("InterfaceDraw.PointerPictureGoesWithItsOwnerAndTheSystemPointerComesBack");
  Game game;
  Canvas canvas(game);
  Object& owner = game.createObject("Asker");
  game.input().mouseMoved({160.0f, 120.0f});
  game.ui().setPointerPicture({"ui/crosshair", {0.5f, 0.5f}}, owner);
  ASSERT_TRUE(canvas.draw());
  ASSERT_TRUE(light(canvas.pixel(160, 120)));
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  game.remove(owner);
  game.input().beginFrame();
  game.tick(1.0 / 60.0);
  EXPECT_EQ(game.ui().pointerPicture().texture, "");
  ASSERT_TRUE(canvas.draw());
  EXPECT_TRUE(near(canvas.pixel(160, 120), kBackground)) << canvas.pixel(160, 120);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// The castle battle hands its pictures over: the arrow as it starts, the crosshair in
// selection mode; the menu after it has the system's pointer. Drawn, the arrow's tip sits
// on the mouse.
TEST(InterfaceDraw, CastleBattleAsksForItsPointersAndTheMenuForNone) {
  RUN_UNDER_DISPLAY("InterfaceDraw.CastleBattleAsksForItsPointersAndTheMenuForNone");
  Game game;
  registerScenes(game, shippedData());
  Canvas canvas(game);
  game.loadScene("scene1");
  game.input().mouseMoved({40.0f, 200.0f});
  game.input().beginFrame();
  game.tick(1.0 / 60.0);
  Object* manager = game.find("Manager");
  ASSERT_NE(manager, nullptr);
  CharacterManager& roster = *manager->get<CharacterManager>();
  EXPECT_EQ(game.ui().pointerPicture().texture, roster.cursorTexture);
  EXPECT_EQ(game.ui().pointerPicture().hotSpot, glm::vec2(0.0f));
  ASSERT_TRUE(canvas.draw());
  const int side = static_cast<int>(GlDrawer::kPointerPixels);
  EXPECT_TRUE(light(canvas.pixel(40 + side / 8, 200 - side / 3))) << canvas.pixel(40 + side / 8, 200 - side / 3);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

  const bool before = game.shared<CharacterManager::Shared>().selectionMode;
  roster.selectCharacters();
  const std::string& expected = before ? roster.cursorTexture : roster.cursorTexture1;
  EXPECT_EQ(game.ui().pointerPicture().texture, expected);
  EXPECT_EQ(game.ui().pointerPicture().texture, roster.pointerPicture);
  roster.selectCharacters();
  EXPECT_EQ(game.ui().pointerPicture().texture, before ? roster.cursorTexture1 : roster.cursorTexture);

  game.loadScene("menu");
  game.input().beginFrame();
  game.tick(1.0 / 60.0);
  EXPECT_EQ(game.ui().pointerPicture().texture, "");
  ASSERT_TRUE(canvas.draw());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

}  // namespace
}  // namespace outposts
