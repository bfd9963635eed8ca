// What GlDrawer keeps of a renderer from one frame to the next (its mesh, its model and its
// pictures, resolved by name once), and of an interface image (its sprite's picture): one
// whose texture or mesh changes is drawn with the new one, a picture made again shows in
// every renderer drawing with it, and one gone leaves nothing behind, not even for a new one
// in its place. Each test draws real
// frames with one drawer, so it runs itself again under xvfb-run (skipped where that is not
// installed).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DrawnFrame.h"
#include "UnderDisplay.h"
#include "art/Picture.h"
#include "device/GlDrawer.h"
#include "device/GlReadback.h"
#include "device/Window.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace outposts {
namespace {

constexpr const char* kUnderDisplay = "OUTPOSTS_DRAWER_LOOK_TEST_UNDER_DISPLAY";
constexpr int kWidth = 160, kHeight = 100;  // the camera sees x from -8 to 8, z from -5 to 5

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

constexpr Rgb kBackground{0, 0, 0};
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

Picture solid(Rgb c) {
  Picture p;
  p.width = p.height = 4;
  for (int i = 0; i < p.width * p.height; ++i)
    p.rgba.insert(p.rgba.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), 255});
  return p;
}

// A top-down camera over a black screen, one hidden window, one drawer kept for every frame.
class Frames {
 public:
  Frames() {
    game_.screen().width = kWidth;
    game_.screen().height = kHeight;
    testdisplay::addTopDownCamera(game_, Color{0.0f, 0.0f, 0.0f, 1.0f});
    WindowFault fault;
    window_ = testdisplay::openHiddenWindow(kWidth, kHeight, fault);
    if (!window_) return;
    drawer_ = std::make_unique<GlDrawer>();
    target_ = std::make_unique<OffscreenTarget>(kWidth, kHeight);
    // Pictures of one colour each, by names no picture of the game has.
    drawer_->textures().replace("test/red", solid(kRed));
    drawer_->textures().replace("test/blue", solid(kBlue));
  }
  ~Frames() {  // the drawer and the target go before the window and its GL context
    target_.reset();
    drawer_.reset();
  }

  bool ready() const { return target_ && target_->complete(); }
  Game& game() { return game_; }
  GlDrawer& drawer() { return *drawer_; }

  // A square renderer 2 units a side centred at (x, 0, 0).
  Renderer& square(const std::string& name, float x, const std::string& texture) {
    Object& object = game_.createObject(name);
    object.setPosition({x, 0.0f, 0.0f});
    object.setLocalScale({2.0f, 1.0f, 2.0f});
    Renderer& look = object.add<Renderer>();
    look.material.mainTexture = texture;
    return look;
  }

  // Draws a frame; the colour at world point (x, 0, 0).
  Rgb drawAndLookAt(float x) {
    target_->bind();
    drawer_->draw(game_);
    pixels_ = target_->readPixels();
    return at(x);
  }
  Rgb at(float x) const {
    const int column = static_cast<int>((x + 8.0f) / 16.0f * kWidth);
    const size_t i = (static_cast<size_t>(kHeight / 2) * kWidth + static_cast<size_t>(column)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

 private:
  Game game_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlDrawer> drawer_;
  std::unique_ptr<OffscreenTarget> target_;
  std::vector<uint8_t> pixels_;
};

TEST(DrawerLook, ARendererWhoseNamesChangeIsDrawnWithWhatTheyNowName) {
  RUN_UNDER_DISPLAY("DrawerLook.ARendererWhoseNamesChangeIsDrawnWithWhatTheyNowName");
  Frames frames;
  ASSERT_TRUE(frames.ready());
  Renderer& look = frames.square("Square", 0.0f, "test/red");
  Renderer& beside = frames.square("Beside", 4.0f, "test/red");
  ASSERT_EQ(frames.drawAndLookAt(0.0f), kRed);
  ASSERT_EQ(frames.drawAndLookAt(0.0f), kRed) << "the second frame, drawn from what the first resolved";
  look.material.mainTexture = "test/blue";
  EXPECT_EQ(frames.drawAndLookAt(0.0f), kBlue) << "a new texture name";
  EXPECT_EQ(frames.at(4.0f), kRed) << "the renderer beside it keeps its own";
  look.material.mainTexture = "";
  look.material.color = Color{0.0f, 1.0f, 0.0f, 1.0f};
  EXPECT_EQ(frames.drawAndLookAt(0.0f), kGreen) << "no texture: the colour alone";
  look.mesh = "ring";  // a ring has nothing at its centre
  EXPECT_EQ(frames.drawAndLookAt(0.0f), kBackground) << "a new mesh name";
  look.mesh = "quad";
  EXPECT_EQ(frames.drawAndLookAt(0.0f), kGreen);
  beside.material.mainTexture = "test/blue";
  EXPECT_EQ(frames.drawAndLookAt(4.0f), kBlue);
}

TEST(DrawerLook, APictureMadeAgainShowsInTheRenderersDrawingWithIt) {
  RUN_UNDER_DISPLAY("DrawerLook.APictureMadeAgainShowsInTheRenderersDrawingWithIt");
  Frames frames;
  ASSERT_TRUE(frames.ready());
  frames.square("Left", -3.0f, "test/blue");
  frames.square("Right", 3.0f, "test/blue");
  ASSERT_EQ(frames.drawAndLookAt(-3.0f), kBlue);
  // As the game's graphs are painted again when their revision changes.
  frames.drawer().textures().replace("test/blue", solid(kGreen));
  EXPECT_EQ(frames.drawAndLookAt(-3.0f), kGreen);
  EXPECT_EQ(frames.at(3.0f), kGreen);
}

TEST(DrawerLook, ARendererGoneLeavesNothingBehind) {
  RUN_UNDER_DISPLAY("DrawerLook.ARendererGoneLeavesNothingBehind");
  Frames frames;
  ASSERT_TRUE(frames.ready());
  Renderer& first = frames.square("First", 0.0f, "test/red");
  frames.square("Second", 4.0f, "test/red");
  ASSERT_EQ(frames.drawAndLookAt(0.0f), kRed);
  EXPECT_EQ(frames.drawer().lookCount(), 2u);
  frames.game().remove(first.object());
  frames.game().tick(1.0 / 60.0);  // removed at the end of the frame
  EXPECT_EQ(frames.drawAndLookAt(0.0f), kBackground);
  EXPECT_EQ(frames.drawer().lookCount(), 1u);
  // A new renderer where the old one was (its memory may well be the old one's) has a look
  // of its own.
  frames.square("Third", 0.0f, "test/blue");
  EXPECT_EQ(frames.drawAndLookAt(0.0f), kBlue);
  EXPECT_EQ(frames.at(4.0f), kRed);
  EXPECT_EQ(frames.drawer().lookCount(), 2u);
  // One switched off is not drawn, and not kept either.
  frames.game().find("Third")->setActive(false);
  EXPECT_EQ(frames.drawAndLookAt(0.0f), kBackground);
  EXPECT_EQ(frames.drawer().lookCount(), 1u);
}

TEST(DrawerLook, AnInterfaceImageIsDrawnWithItsSpriteOfTheMoment) {
  RUN_UNDER_DISPLAY("DrawerLook.AnInterfaceImageIsDrawnWithItsSpriteOfTheMoment");
  Frames frames;
  ASSERT_TRUE(frames.ready());
  // Two images over the middle of the screen, the second on a higher layer over the first.
  auto image = [&](const std::string& name, const std::string& sprite, int layer) -> UIImage& {
    UIImage& picture = frames.game().createObject(name).add<UIImage>();
    picture.sprite = sprite;
    picture.layer = layer;
    picture.sizeDelta = {40.0f, 40.0f};
    return picture;
  };
  UIImage& over = image("Over", "test/red", 2);
  UIImage& under = image("Under", "test/blue", 1);
  under.sizeDelta = {100.0f, 60.0f};
  ASSERT_EQ(frames.drawAndLookAt(0.0f), kRed);
  EXPECT_EQ(frames.at(-4.0f), kBlue) << "the lower image, wider, beside the upper one";
  EXPECT_EQ(frames.drawer().spriteCount(), 2u);
  over.sprite = "test/blue";
  EXPECT_EQ(frames.drawAndLookAt(0.0f), kBlue);
  under.sprite = "test/red";
  EXPECT_EQ(frames.drawAndLookAt(-4.0f), kRed);
  EXPECT_EQ(frames.at(0.0f), kBlue);
  frames.game().remove(over.object());
  frames.game().tick(1.0 / 60.0);
  EXPECT_EQ(frames.drawAndLookAt(0.0f), kRed) << "the upper image gone, the lower one shows";
  EXPECT_EQ(frames.drawer().spriteCount(), 1u);
  image("New", "test/blue", 2);
  EXPECT_EQ(frames.drawAndLookAt(0.0f), kBlue);
  EXPECT_EQ(frames.drawer().spriteCount(), 2u);
}

}  // namespace
}  // namespace outposts
