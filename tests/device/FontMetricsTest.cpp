// The font's metrics as the game measures them (TtfFontMetrics) against what the device
// draws: without a display they load and measure; under one, every text texture the drawer
// makes has the measured size, and a fitted interface text draws inside its box at density
// 1 and 3, where the same text unfitted spills out. The drawing tests run themselves again
// under xvfb-run (skipped where that is not installed).
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawnFrame.h"
#include "UnderDisplay.h"
#include "device/FontFile.h"
#include "device/GlTextures.h"
#include "device/TtfFontMetrics.h"
#include "device/Window.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace outposts {
namespace {

constexpr const char* kUnderDisplay = "OUTPOSTS_FONT_METRICS_TEST_UNDER_DISPLAY";

TEST(FontMetrics, MeasureWithoutADisplay) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "this test must run before anything opens a window";
  TtfFontMetrics fonts;
  ASSERT_TRUE(fonts.loaded()) << fontFile();
  const TextExtent play = fonts.measure("Play", 18);
  EXPECT_GT(play.width, 20);
  EXPECT_GE(play.height, 18);
  EXPECT_GT(fonts.measure("Play again", 18).width, play.width);
  EXPECT_NEAR(fonts.measure("Play", 36).width, 2 * play.width, 3);
  EXPECT_NEAR(fonts.measure("Play\nagain", 18).height, 2 * play.height, 2) << "two lines";
  EXPECT_EQ(fonts.measure("", 18).width, 0);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "measuring opened no display";
}

TEST(FontMetrics, AgreeWithTheDrawersTextTextures) {
  RUN_UNDER_DISPLAY("FontMetrics.AgreeWithTheDrawersTextTextures");
  WindowFault fault;
  WindowOptions options;
  options.width = 64;
  options.height = 64;
  options.hidden = true;
  std::unique_ptr<Window> window = Window::open(options, fault);
  ASSERT_TRUE(window) << fault.message;
  TtfFontMetrics fonts;
  {
    GlTextures textures;  // before the window: its GL objects go with the context
    const std::vector<std::string> texts = {
        "Start", "Gold: 1 250", "How to play  1 / 6", "Ünïcödé", " spaced ", "Two\nlines",
        "a\n\nb", "Play\n", "\nPlay", "Progress will not be saved\nThe file is read-only", "W",
    };
    for (const int pixels : {10, 12, 16, 18, 22, 34, 54, 64}) {
      for (const std::string& text : texts) {
        SCOPED_TRACE(std::to_string(pixels) + " px: \"" + text + "\"");
        const GlTexture* drawn = textures.text(text, pixels, TextAlignment::Center);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(fonts.measure(text, pixels), (TextExtent{drawn->width, drawn->height}));
      }
      textures.endFrame();
    }
  }
}

// White texts on black, each in a box of its own; the bright pixels outside every box.
struct Box {
  std::string text;
  glm::vec2 at, size;  // points, from the bottom-left
};

// The picture is 600 x 300 points: at density 3, 1800 x 900 pixels.
int spilledPixels(const std::vector<Box>& boxes, float density, bool bestFit) {
  const int kWidth = static_cast<int>(600.0f * density), kHeight = static_cast<int>(300.0f * density);
  GameConfig config;
  config.fonts = std::make_unique<TtfFontMetrics>();
  Game game(std::move(config));
  game.screen().width = kWidth;
  game.screen().height = kHeight;
  game.screen().dpiScale = density;
  game.renderSettings().clearColor = Color{0.0f, 0.0f, 0.0f, 1.0f};
  std::vector<Rect> rects;
  for (const Box& b : boxes) {
    UIText& t = game.createObject(b.text).add<UIText>();
    t.anchorMin = t.anchorMax = t.pivot = {0.0f, 0.0f};
    t.anchoredPosition = b.at;
    t.sizeDelta = b.size;
    t.units = UIRect::Units::Points;
    t.text = b.text;
    t.fontSize = 20;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    t.bestFit = bestFit;
    rects.push_back(t.screenRect());
  }
  std::vector<uint8_t> pixels;
  if (!testdisplay::drawFrame(game, kWidth, kHeight, pixels)) return -1;
  int spilled = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
      if (pixels[i] < 40) continue;
      const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      bool inside = false;
      for (const Rect& r : rects) inside = inside || r.contains(p);
      spilled += inside ? 0 : 1;
    }
  return spilled;
}

TEST(FontMetrics, AFittedTextIsDrawnInsideItsBox) {
  RUN_UNDER_DISPLAY("FontMetrics.AFittedTextIsDrawnInsideItsBox");
  const std::vector<Box> boxes = {
      {"Enemy units destroyed", {10, 200}, {120, 30}},     // shrinks: two lines are too tall
      {"Bases captured in the whole campaign", {10, 100}, {150, 70}},  // wraps
      {"Supercalifragilistic", {200, 200}, {90, 40}},      // one long word: shrinks
      {"Play", {200, 100}, {100, 40}},                     // fits as it is
  };
  EXPECT_EQ(spilledPixels(boxes, 1.0f, true), 0);
  EXPECT_EQ(spilledPixels(boxes, 3.0f, true), 0);
  EXPECT_GT(spilledPixels(boxes, 1.0f, false), 100) << "unfitted, the long texts spill out of their boxes";
}

}  // namespace
}  // namespace outposts
