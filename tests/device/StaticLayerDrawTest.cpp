// The static layer as GlDrawer keeps it: a top-down ground with routes marked staticLayer, a
// base that is not, and a panel waiting under the ground, drawn frame after frame by one
// drawer and held to the picture a fresh drawer (which has no layer yet) draws of the same
// state. The drawing needs a display: each test runs itself again under xvfb-run (skipped
// where that is not installed).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DrawnFrame.h"
#include "UnderDisplay.h"
#include "device/GlDrawer.h"
#include "device/GlReadback.h"
#include "device/Window.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Gui.h"
#include "platform/Render.h"

namespace outposts {
namespace {

constexpr const char* kUnderDisplay = "OUTPOSTS_STATIC_LAYER_TEST_UNDER_DISPLAY";
constexpr int kWidth = 192, kHeight = 120;  // the camera sees x from -8 to 8, z from -5 to 5

class StillGround {
 public:
  StillGround() {
    game_.screen().width = kWidth;
    game_.screen().height = kHeight;
    camera_ = &testdisplay::addTopDownCamera(game_, Color{0.0f, 0.0f, 0.3f, 1.0f}).object();

    Object& ground = game_.createObject("Ground");
    ground_ = &ground;
    ground.setPosition({0.0f, -0.5f, 0.0f});
    ground.setLocalScale({20.0f, 1.0f, 12.0f});
    Renderer& look = ground.add<Renderer>();
    look.material.mainTexture = "ground/conquest";
    look.material.color = Color::fromBytes(70, 110, 60);
    look.sortingOrder = -10;
    look.staticLayer = true;

    Object& route = game_.createObject("Route");
    route.setPosition({-2.0f, -0.45f, 1.0f});
    route.setLocalScale({6.0f, 1.0f, 0.5f});
    route_ = &route.add<Renderer>();
    route_->material.color = Color{1.0f, 1.0f, 1.0f, 0.5f};
    route_->sortingOrder = -5;
    route_->staticLayer = true;

    Object& base = game_.createObject("Base");
    base.setPosition({3.0f, 0.0f, -2.0f});
    base.setLocalScale({2.0f, 0.001f, 2.0f});
    Renderer& disc = base.add<Renderer>();
    disc.mesh = "disc";
    disc.material.color = Color{0.9f, 0.2f, 0.2f, 1.0f};
    base_ = &base;

    // Hidden by the opaque ground above it, as the pause page waits until it is wanted.
    Object& panel = game_.createObject("Panel");
    panel.setPosition({-3.0f, -5.0f, -1.0f});
    panel.setLocalScale({3.0f, 1.0f, 3.0f});
    panel.add<Renderer>().material.color = Color{1.0f, 1.0f, 0.0f, 0.9f};
  }

  Game& game() { return game_; }
  Object& camera() { return *camera_; }
  Renderer& route() { return *route_; }
  Object& base() { return *base_; }
  Object& ground() { return *ground_; }

 private:
  Game game_;
  Object* ground_ = nullptr;
  Object* camera_ = nullptr;
  Renderer* route_ = nullptr;
  Object* base_ = nullptr;
};

// One hidden window and offscreen picture for a test; `drawer` keeps its layer across frames.
class Frames {
 public:
  explicit Frames(Game& game) : game_(game) {
    WindowFault fault;
    window_ = testdisplay::openHiddenWindow(kWidth, kHeight, fault);
    if (!window_) return;
    drawer_ = std::make_unique<GlDrawer>();
    target_ = std::make_unique<OffscreenTarget>(kWidth, kHeight);
  }
  ~Frames() {  // the drawer and the target go before the window and its GL context
    target_.reset();
    drawer_.reset();
  }

  bool ready() const { return target_ && target_->complete(); }
  GlDrawer& drawer() { return *drawer_; }

  // A frame by the kept drawer.
  std::vector<uint8_t> next() {
    target_->bind();
    drawer_->draw(game_);
    return target_->readPixels();
  }
  // The same state drawn by a drawer of its own, without a layer.
  std::vector<uint8_t> fresh() {
    GlDrawer once;
    target_->bind();
    once.draw(game_);
    return target_->readPixels();
  }

 private:
  Game& game_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlDrawer> drawer_;
  std::unique_ptr<OffscreenTarget> target_;
};

// Pixels whose channels differ by more than `tolerance` (0..255).
int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (size_t i = 0; i + 3 < a.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])) > tolerance) {
        ++count;
        break;
      }
  return count;
}

// Yellow where the hidden panel would show: red and green high, blue low.
bool yellowAnywhere(const std::vector<uint8_t>& pixels) {
  for (size_t i = 0; i + 3 < pixels.size(); i += 4)
    if (pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] < 80) return true;
  return false;
}

struct Sampling {
  const char* name;
  int antiAliasing;
  int tolerance;  // a multisampled frame smooths the layer's edges that the layer drew sharp
  int mostDiffering;
};

void PrintTo(const Sampling& s, std::ostream* out) { *out << s.name << " (" << s.antiAliasing << " samples)"; }

class StaticLayerDraw : public testing::TestWithParam<Sampling> {};

TEST_P(StaticLayerDraw, StillFramesCopyTheLayerAndShowWhatDrawingThemWouldShow) {
  RUN_UNDER_DISPLAY(std::string("Sampling/StaticLayerDraw.StillFramesCopyTheLayerAndShowWhatDrawingThemWouldShow/") +
                    GetParam().name);
  StillGround scene;
  scene.game().renderSettings().antiAliasing = GetParam().antiAliasing;
  Frames frames(scene.game());
  ASSERT_TRUE(frames.ready());
  const std::vector<uint8_t> expected = frames.fresh();
  ASSERT_FALSE(yellowAnywhere(expected)) << "the panel under the ground shows without the layer";
  // First frame: drawn straight; second: the batch stood still, into the layer; then copies.
  const struct {
    int draws;
    bool shown;
  } kFrames[] = {{0, false}, {1, true}, {1, true}, {1, true}};
  for (size_t i = 0; i < std::size(kFrames); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    const std::vector<uint8_t> pixels = frames.next();
    EXPECT_EQ(frames.drawer().staticLayerDraws(), kFrames[i].draws);
    EXPECT_EQ(frames.drawer().staticLayerShown(), kFrames[i].shown);
    EXPECT_LE(differing(pixels, expected, GetParam().tolerance), GetParam().mostDiffering);
    EXPECT_FALSE(yellowAnywhere(pixels)) << "the panel under the ground shows through the layer";
  }
}

TEST_P(StaticLayerDraw, WhatChangesIsDrawnAnewAndOnlyAStaticChangeRedrawsTheLayer) {
  RUN_UNDER_DISPLAY(std::string("Sampling/StaticLayerDraw.WhatChangesIsDrawnAnewAndOnlyAStaticChangeRedrawsTheLayer/") +
                    GetParam().name);
  StillGround scene;
  scene.game().renderSettings().antiAliasing = GetParam().antiAliasing;
  Frames frames(scene.game());
  ASSERT_TRUE(frames.ready());
  frames.next();
  frames.next();
  ASSERT_EQ(frames.drawer().staticLayerDraws(), 1);
  const struct {
    const char* what;
    void (*change)(StillGround&);
    bool shownAfter;  // the frame right after the change copies the layer
  } kChanges[] = {
      {"the base moves", [](StillGround& s) { s.base().setPosition({-3.0f, 0.0f, 2.0f}); }, true},
      {"a route changes colour", [](StillGround& s) { s.route().material.color = Color{1.0f, 0.2f, 0.2f, 0.6f}; },
       false},
      {"the camera moves", [](StillGround& s) { s.camera().setPosition({1.0f, 10.0f, 0.5f}); }, false},
  };
  for (const auto& c : kChanges) {
    SCOPED_TRACE(c.what);
    const int drawsBefore = frames.drawer().staticLayerDraws();
    c.change(scene);
    const std::vector<uint8_t> expected = frames.fresh();
    const std::vector<uint8_t> pixels = frames.next();
    EXPECT_EQ(frames.drawer().staticLayerShown(), c.shownAfter);
    EXPECT_LE(differing(pixels, expected, GetParam().tolerance), GetParam().mostDiffering);
    // Still again: a static change is drawn into the layer once, a moving base never is.
    const std::vector<uint8_t> again = frames.next();
    EXPECT_TRUE(frames.drawer().staticLayerShown());
    EXPECT_EQ(frames.drawer().staticLayerDraws(), drawsBefore + (c.shownAfter ? 0 : 1));
    EXPECT_LE(differing(again, expected, GetParam().tolerance), GetParam().mostDiffering);
  }
}

TEST_P(StaticLayerDraw, AGroundShortOfTheViewStillHidesWhatLiesUnderIt) {
  RUN_UNDER_DISPLAY(std::string("Sampling/StaticLayerDraw.AGroundShortOfTheViewStillHidesWhatLiesUnderIt/") +
                    GetParam().name);
  StillGround scene;
  scene.game().renderSettings().antiAliasing = GetParam().antiAliasing;
  scene.ground().setLocalScale({12.0f, 1.0f, 8.0f});  // the view is 16 x 10: no depth clear stands in for it
  Frames frames(scene.game());
  ASSERT_TRUE(frames.ready());
  const std::vector<uint8_t> expected = frames.fresh();
  ASSERT_FALSE(yellowAnywhere(expected));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    const std::vector<uint8_t> pixels = frames.next();
    EXPECT_EQ(frames.drawer().staticLayerShown(), i > 0);
    EXPECT_LE(differing(pixels, expected, GetParam().tolerance), GetParam().mostDiffering);
    EXPECT_FALSE(yellowAnywhere(pixels)) << "the panel under the ground shows through the layer";
  }
}

TEST_P(StaticLayerDraw, NothingStaticLeavesNoLayer) {
  RUN_UNDER_DISPLAY(std::string("Sampling/StaticLayerDraw.NothingStaticLeavesNoLayer/") + GetParam().name);
  StillGround scene;
  scene.game().renderSettings().antiAliasing = GetParam().antiAliasing;
  for (const auto& object : scene.game().objects())
    if (Renderer* r = object->get<Renderer>()) r->staticLayer = false;
  Frames frames(scene.game());
  ASSERT_TRUE(frames.ready());
  const std::vector<uint8_t> expected = frames.fresh();
  for (int i = 0; i < 3; ++i) {
    const std::vector<uint8_t> pixels = frames.next();
    EXPECT_FALSE(frames.drawer().staticLayerShown());
    EXPECT_EQ(differing(pixels, expected, 0), 0);
  }
  EXPECT_EQ(frames.drawer().staticLayerDraws(), 0);
}

// Repeated frames: a drawer that skips repeats draws a frame the same as the last two only
// when something in it changed, or when told the window lost its picture.
TEST(RepeatedFrames, AFrameLikeTheLastIsSkippedUntilSomethingInItChanges) {
  RUN_UNDER_DISPLAY("RepeatedFrames.AFrameLikeTheLastIsSkippedUntilSomethingInItChanges");
  StillGround scene;
  Frames frames(scene.game());
  ASSERT_TRUE(frames.ready());
  frames.drawer().setSkipsRepeats(true);
  frames.next();
  frames.next();  // the same as the first: from now on each frame is checked before drawing
  std::vector<uint8_t> pixels = frames.next();
  EXPECT_FALSE(frames.drawer().drewLastFrame());
  EXPECT_EQ(differing(pixels, frames.fresh(), 0), 0);
  const struct {
    const char* what;
    void (*change)(StillGround&);
  } kChanges[] = {
      {"the base moves", [](StillGround& s) { s.base().setPosition({-3.0f, 0.0f, 2.0f}); }},
      {"a route changes colour", [](StillGround& s) { s.route().material.color = Color{1.0f, 0.2f, 0.2f, 0.6f}; }},
      {"the camera moves", [](StillGround& s) { s.camera().setPosition({1.0f, 10.0f, 0.5f}); }},
      {"the background changes",
       [](StillGround& s) { s.camera().get<Camera>()->background = Color{0.3f, 0.0f, 0.0f, 1.0f}; }},
      {"a label appears", [](StillGround& s) { s.game().gui().label({10.0f, 10.0f, 80.0f, 20.0f}, "still?"); }},
  };
  for (const auto& c : kChanges) {
    SCOPED_TRACE(c.what);
    c.change(scene);
    const std::vector<uint8_t> expected = frames.fresh();
    pixels = frames.next();
    EXPECT_TRUE(frames.drawer().drewLastFrame());
    EXPECT_EQ(differing(pixels, expected, 0), 0);
    frames.next();  // the same again: drawn, and then skipped
    EXPECT_TRUE(frames.drawer().drewLastFrame());
    frames.next();
    EXPECT_FALSE(frames.drawer().drewLastFrame());
  }
  frames.drawer().redrawNext();
  frames.next();
  EXPECT_TRUE(frames.drawer().drewLastFrame()) << "an exposed window is drawn again";
  frames.next();
  EXPECT_FALSE(frames.drawer().drewLastFrame());
  frames.drawer().setSkipsRepeats(false);
  frames.next();
  EXPECT_TRUE(frames.drawer().drewLastFrame()) << "an offscreen picture is always drawn";
}

INSTANTIATE_TEST_SUITE_P(Sampling, StaticLayerDraw,
                         testing::Values(Sampling{"Single", 0, 0, 0}, Sampling{"FourSamples", 4, 24, kWidth * 4}),
                         [](const testing::TestParamInfo<Sampling>& shown) { return std::string(shown.param.name); });

}  // namespace
}  // namespace outposts
