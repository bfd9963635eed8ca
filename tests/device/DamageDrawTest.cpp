// Drawing only what changed, as GlDrawer does with damage tracking on: a battle-like board
// (a static ground and route, columns, sprites over each other, a world text, an interface
// counter, an immediate-mode label, a minimap camera) drawn frame after frame by a tracking
// drawer and held, pixel for pixel, to the same frames drawn whole by a twin drawer with the
// same history (and, single-sampled, by a fresh drawer), through a table of changes; each
// change is also held to what the tracker drew again (nothing, some rectangles, all of it),
// so that a tracker that always draws everything does not pass. The drawing needs a display:
// each test runs itself again under xvfb-run (skipped where that is not installed).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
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
#include "platform/UI.h"

namespace outposts {
namespace {

constexpr const char* kUnderDisplay = "OUTPOSTS_DAMAGE_DRAW_TEST_UNDER_DISPLAY";
constexpr int kWidth = 320, kHeight = 192;  // 10 x 6 tiles; the main camera sees x -8..8 (20 px a unit)

using Kind = FrameDamage::Kind;

// The board. `perspective`: the castle's kind of camera, tilted over a ground that reaches
// behind it, with a model that walks; else the conquest's camera straight down.
class Board {
 public:
  explicit Board(bool perspective) {
    game_.screen().width = kWidth;
    game_.screen().height = kHeight;
    Object& camera = game_.createObject("Main Camera");
    camera.setTag("MainCamera");
    Camera& lens = camera.add<Camera>();
    lens.background = Color{0.0f, 0.0f, 0.3f, 1.0f};
    if (perspective) {
      camera.setPosition({0.0f, 6.0f, -9.0f});
      camera.setEulerAngles({35.0f, 0.0f, 0.0f});
      lens.fieldOfView = 60.0f;
    } else {
      camera.setPosition({0.0f, 10.0f, 0.0f});
      camera.setEulerAngles({90.0f, 0.0f, 0.0f});
      lens.orthographic = true;
      lens.orthographicSize = 4.8f;
    }
    camera_ = &camera;

    Object& minimap = game_.createObject("Minimap");
    minimap.setPosition({0.0f, 20.0f, 0.0f});
    minimap.setEulerAngles({90.0f, 0.0f, 0.0f});
    Camera& small = minimap.add<Camera>();
    small.orthographic = true;
    small.orthographicSize = 8.0f;
    small.depth = 1.0f;
    small.viewport = {0.7f, 0.6f, 0.3f, 0.4f};
    small.background = Color{0.2f, 0.2f, 0.2f, 1.0f};

    Object& ground = game_.createObject("Ground");
    ground.setPosition({0.0f, -0.5f, 0.0f});
    ground.setLocalScale(perspective ? glm::vec3(200.0f, 1.0f, 200.0f) : glm::vec3(20.0f, 1.0f, 12.0f));
    Renderer& look = ground.add<Renderer>();
    look.material.mainTexture = "ground/conquest";
    look.material.color = Color::fromBytes(70, 110, 60);
    look.sortingOrder = -10;
    look.staticLayer = true;

    Object& route = game_.createObject("Route");
    route.setPosition({-2.0f, -0.45f, 1.0f});
    route.setLocalScale({6.0f, 1.0f, 0.5f});
    Renderer& line = route.add<Renderer>();
    line.material.color = Color{1.0f, 1.0f, 1.0f, 0.5f};
    line.sortingOrder = -5;
    line.staticLayer = true;

    column_ = &disc("Column", {-5.0f, 0.0f, -2.0f}, 0.6f, Color{0.9f, 0.2f, 0.2f, 1.0f});
    // Two see-through sprites over each other, ordered by sortingOrder.
    lower_ = &disc("Lower", {3.0f, 0.0f, 1.5f}, 1.2f, Color{0.1f, 0.9f, 0.1f, 0.6f}).get<Renderer>()->sortingOrder;
    upper_ = &disc("Upper", {3.4f, 0.0f, 1.8f}, 1.2f, Color{0.9f, 0.9f, 0.1f, 0.6f}).get<Renderer>()->sortingOrder;
    *lower_ = 1;
    *upper_ = 2;
    if (perspective) {
      Object& unit = game_.createObject("Unit");
      unit.setPosition({1.0f, -0.5f, 0.0f});
      unit.add<Renderer>().mesh = "model/wall";
      unit_ = &unit;
    }

    Object& label = game_.createObject("Label");
    label.setPosition({-4.0f, 0.0f, 3.0f});
    label.setEulerAngles({90.0f, 0.0f, 0.0f});
    world_ = &label.add<TextMesh>();
    world_->text = "12";
    world_->characterSize = 0.8f;
    world_->color = Color{1.0f, 1.0f, 1.0f, 1.0f};

    Object& counter = game_.createObject("Counter");
    counter_ = &counter.add<UIText>();
    counter_->anchorMin = counter_->anchorMax = {0.0f, 0.0f};
    counter_->anchoredPosition = {60.0f, 20.0f};
    counter_->sizeDelta = {100.0f, 30.0f};
    counter_->text = "Gold 40";
    counter_->color = Color{1.0f, 1.0f, 0.6f, 1.0f};

    // The pause veil: waits hidden, covers the screen when shown.
    Object& veil = game_.createObject("Veil");
    UIImage& image = veil.add<UIImage>();
    image.anchorMin = {0.0f, 0.0f};
    image.anchorMax = {1.0f, 1.0f};
    image.sizeDelta = {0.0f, 0.0f};
    image.color = Color{0.0f, 0.0f, 0.0f, 0.5f};
    veil.setActive(false);
    veil_ = &veil;
    game_.gui().label({10.0f, 10.0f, 90.0f, 24.0f}, "Wave 3");
  }

  Game& game() { return game_; }
  Object& camera() { return *camera_; }
  Object& column() { return *column_; }
  Object* unit() { return unit_; }
  TextMesh& world() { return *world_; }
  UIText& counter() { return *counter_; }
  Object& veil() { return *veil_; }
  int& lowerOrder() { return *lower_; }
  int& upperOrder() { return *upper_; }
  Object& disc(const char* name, glm::vec3 at, float size, Color color) {
    Object& o = game_.createObject(name);
    o.setPosition(at);
    o.setLocalScale({size, 0.001f, size});
    Renderer& r = o.add<Renderer>();
    r.mesh = "disc";
    r.material.color = color;
    return o;
  }

 private:
  Game game_;
  Object* camera_ = nullptr;
  Object* column_ = nullptr;
  Object* unit_ = nullptr;
  Object* veil_ = nullptr;
  TextMesh* world_ = nullptr;
  UIText* counter_ = nullptr;
  int* lower_ = nullptr;
  int* upper_ = nullptr;
};

// One hidden window; a tracking drawer and its twin that draws whole frames, each into an
// offscreen picture of its own of the game's screen size (made again when that changes).
// `targetKeeps`: the tracker draws straight into its picture, which nothing else draws
// into, as into a window shown by copies; else into a picture of its own copied into it.
class Frames {
 public:
  Frames(Game& game, bool targetKeeps) : game_(game) {
    WindowFault fault;
    window_ = testdisplay::openHiddenWindow(kWidth, kHeight, fault);
    if (!window_) return;
    tracking_ = std::make_unique<GlDrawer>();
    tracking_->setDrawsDamage(true);
    tracking_->setTargetKeepsPicture(targetKeeps);
    whole_ = std::make_unique<GlDrawer>();
  }
  ~Frames() {  // the drawers and the targets go before the window and its GL context
    trackedInto_.target.reset();
    wholeInto_.target.reset();
    tracking_.reset();
    whole_.reset();
  }

  bool ready() { return window_ && picture(trackedInto_).complete() && picture(wholeInto_).complete(); }
  GlDrawer& tracking() { return *tracking_; }

  std::vector<uint8_t> tracked() { return drawnBy(*tracking_, trackedInto_); }
  std::vector<uint8_t> twin() { return drawnBy(*whole_, wholeInto_); }
  // The first frames are drawn whole (nothing kept yet, then the static layer): past them.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      twin();
      tracked();
    }
  }
  std::vector<uint8_t> fresh() {
    GlDrawer once;
    return drawnBy(once, wholeInto_);
  }

 private:
  struct Into {
    std::unique_ptr<OffscreenTarget> target;
    int width = 0, height = 0;
  };
  OffscreenTarget& picture(Into& into) {
    const Screen& s = game_.screen();
    if (!into.target || into.width != s.width || into.height != s.height) {
      into.target = std::make_unique<OffscreenTarget>(s.width, s.height);
      into.width = s.width;
      into.height = s.height;
    }
    return *into.target;
  }
  std::vector<uint8_t> drawnBy(GlDrawer& drawer, Into& into) {
    OffscreenTarget& target = picture(into);
    target.bind();
    drawer.draw(game_);
    return target.readPixels();
  }

  Game& game_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlDrawer> tracking_, whole_;
  Into trackedInto_, wholeInto_;
};

// Pixels whose colour differs at all (-1: pictures of different sizes).
int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (size_t i = 0; i + 3 < a.size(); i += 4)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++count;
  return count;
}

std::string kindName(Kind k) { return k == Kind::None ? "nothing" : k == Kind::Part ? "part" : "whole"; }

struct Change {
  const char* what;
  std::function<void(Board&)> change;
  Kind drawn;  // what the tracker draws again
};

struct Setting {
  const char* name;
  bool perspective;
  int antiAliasing;
  bool targetKeeps;  // drawn straight into a target that keeps its picture
};

void PrintTo(const Setting& s, std::ostream* out) { *out << s.name; }

class DamageDraw : public testing::TestWithParam<Setting> {};

TEST_P(DamageDraw, FramesDrawnWhereTheyChangedEqualFramesDrawnWhole) {
  RUN_UNDER_DISPLAY(std::string("Settings/DamageDraw.FramesDrawnWhereTheyChangedEqualFramesDrawnWhole/") +
                    GetParam().name);
  Board board(GetParam().perspective);
  board.game().renderSettings().antiAliasing = GetParam().antiAliasing;
  Frames frames(board.game(), GetParam().targetKeeps);
  ASSERT_TRUE(frames.ready());
  frames.settle();
  const std::vector<Change> kChanges = {
      {"nothing changes", [](Board&) {}, Kind::None},
      {"a column moves by a pixel", [](Board& b) { b.column().setPosition({-4.95f, 0.0f, -2.0f}); }, Kind::Part},
      {"a column moves far", [](Board& b) { b.column().setPosition({1.0f, 0.0f, -1.0f}); }, Kind::Part},
      {"a counter's text changes", [](Board& b) { b.counter().text = "Gold 41"; }, Kind::Part},
      {"a world text changes", [](Board& b) { b.world().text = "13"; }, Kind::Part},
      {"sprites swap their order",
       [](Board& b) {
         b.lowerOrder() = 2;
         b.upperOrder() = 1;
       },
       Kind::Part},
      {"an element appears",
       [](Board& b) { b.disc("New", {-1.0f, 0.0f, 2.0f}, 0.5f, Color{0.2f, 0.6f, 1.0f, 1.0f}); }, Kind::Part},
      {"an element disappears", [](Board& b) { b.column().setActive(false); }, Kind::Part},
      {"the label's text changes",
       [](Board& b) {
         b.game().gui().beginPass();
         b.game().gui().label({10.0f, 10.0f, 90.0f, 24.0f}, "Wave 4");
       },
       Kind::Part},
      {"the pause veil shows", [](Board& b) { b.veil().setActive(true); }, Kind::Whole},
      {"the pause veil goes", [](Board& b) { b.veil().setActive(false); }, Kind::Whole},
      {"the camera moves", [](Board& b) { b.camera().setPosition(b.camera().position() + glm::vec3(0.3f, 0.0f, 0.0f)); },
       Kind::Whole},
      {"the window is resized",
       [](Board& b) {
         b.game().screen().width = 256;
         b.game().screen().height = 224;
       },
       Kind::Whole},
      {"a column comes back after the resize", [](Board& b) { b.column().setActive(true); }, Kind::Part},
  };
  std::vector<Change> changes = kChanges;
  if (board.unit())
    changes.push_back({"the unit walks a step",
                       [](Board& b) { b.unit()->setPosition(b.unit()->position() + glm::vec3(0.05f, 0.0f, 0.02f)); },
                       Kind::Part});
  // A multisampled frame is drawn whole when anything in it changed (GlDrawer::drawTracked).
  const bool multisampled = GetParam().antiAliasing > 0;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.change(board);
    const std::vector<uint8_t> whole = frames.twin();
    const std::vector<uint8_t> pixels = frames.tracked();
    EXPECT_EQ(kindName(frames.tracking().lastDamage().kind),
              kindName(multisampled && c.drawn == Kind::Part ? Kind::Whole : c.drawn));
    EXPECT_EQ(differing(pixels, whole), 0) << "against the twin drawing whole frames";
    if (GetParam().antiAliasing == 0) {
      EXPECT_EQ(differing(pixels, frames.fresh()), 0) << "against a fresh drawer";
    }
    // And still again: the same picture, and nothing to draw once the static layer holds
    // what changed under it (a camera's move draws the layer anew the frame after).
    for (int after = 1; after <= 2; ++after) {
      const std::vector<uint8_t> twin = frames.twin();
      EXPECT_EQ(differing(frames.tracked(), twin), 0) << "frame " << after << " after";
    }
    EXPECT_EQ(kindName(frames.tracking().lastDamage().kind), kindName(Kind::None));
  }
}

TEST_P(DamageDraw, AFramePartlyDrawnKeepsItsRectanglesFewAndApart) {
  RUN_UNDER_DISPLAY(std::string("Settings/DamageDraw.AFramePartlyDrawnKeepsItsRectanglesFewAndApart/") +
                    GetParam().name);
  Board board(GetParam().perspective);
  board.game().renderSettings().antiAliasing = GetParam().antiAliasing;
  Frames frames(board.game(), GetParam().targetKeeps);
  ASSERT_TRUE(frames.ready());
  frames.settle();
  // Things change in the four corners at once, the immediate-mode label among them.
  board.column().setPosition({-6.5f, 0.0f, -3.5f});
  board.counter().text = "Gold 99";
  board.world().text = "7";
  board.disc("Far", {6.5f, 0.0f, -3.5f}, 0.4f, Color{1.0f, 1.0f, 1.0f, 1.0f});
  board.game().gui().beginPass();
  board.game().gui().label({10.0f, 10.0f, 90.0f, 24.0f}, "Wave 9");
  const std::vector<uint8_t> whole = frames.twin();
  const std::vector<uint8_t> pixels = frames.tracked();
  const FrameDamage::Damage& d = frames.tracking().lastDamage();
  ASSERT_EQ(kindName(d.kind), kindName(GetParam().antiAliasing > 0 ? Kind::Whole : Kind::Part));
  EXPECT_LE(d.rectangles.size(), static_cast<size_t>(FrameDamage::kMostRectangles));
  for (size_t i = 0; i < d.rectangles.size(); ++i)
    for (size_t j = i + 1; j < d.rectangles.size(); ++j) {
      const glm::ivec4 a = d.rectangles[i], b = d.rectangles[j];
      const bool apart = a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y;
      EXPECT_TRUE(apart) << "rectangles " << i << " and " << j << " overlap: a pixel would be blended twice";
    }
  EXPECT_EQ(differing(pixels, whole), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, DamageDraw,
                         testing::Values(Setting{"TopDown", false, 0, false}, Setting{"TopDownFourSamples", false, 4, false},
                                         Setting{"Castle", true, 0, false}, Setting{"CastleFourSamples", true, 4, false},
                                         Setting{"TopDownIntoTarget", false, 0, true},
                                         Setting{"TopDownFourSamplesIntoTarget", false, 4, true},
                                         Setting{"CastleIntoTarget", true, 0, true}),
                         [](const testing::TestParamInfo<Setting>& shown) { return std::string(shown.param.name); });

}  // namespace
}  // namespace outposts
