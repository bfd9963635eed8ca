// A castle battle as GlDrawer draws it: the models, their running pose, a health bar and a
// minimap camera in the lower-right corner, drawn by OpenGL ES into an offscreen picture
// and read back. Each test runs itself again under xvfb-run (skipped where that is not
// installed); the run under the display does the drawing and the checks. The pictures are
// left in /tmp/castle.png and /tmp/castle_minimap.png for a look.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "DrawnFrame.h"
#include "art/UnitModels.h"
#include "UnderDisplay.h"
#include "device/GlDrawer.h"
#include "device/GlReadback.h"
#include "device/PngWriter.h"
#include "device/Window.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Render.h"

namespace outposts {
namespace {

constexpr const char* kUnderDisplay = "OUTPOSTS_CASTLE_TEST_UNDER_DISPLAY";
constexpr int kWidth = 320, kHeight = 240;

struct Rgb {
  int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The scene below was laid out for units drawn 1.5 times their size; it is built kWorld
// times larger, castle parts, camera and all, so that with the units drawn kUnitDrawScale
// times their size every picture is the same as it was.
constexpr float kWorld = kUnitDrawScale / 1.5f;
glm::vec3 w(glm::vec3 at) { return kWorld * at; }

// A small castle battle: the player's knight on the left facing right, the enemy's knight
// on the right facing left, a wall and a tower behind them, seen from behind the player's
// lines by a perspective camera.
class CastleScene {
 public:
  CastleScene() {
    game_.screen().width = kWidth;
    game_.screen().height = kHeight;
    Object& camera = game_.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.setPosition(w({0.0f, 3.0f, -7.0f}));
    camera.lookAt(w({0.0f, 1.2f, 1.0f}));
    Camera& lens = camera.add<Camera>();
    lens.fieldOfView = 50.0f;
    lens.background = Color{0.55f, 0.70f, 0.90f, 1.0f};
    camera_ = &lens;

    Object& sun = game_.createObject("Sun");
    sun.lookAt({0.4f, -1.0f, 0.6f});
    sun.add<Light>().intensity = 0.8f;
    game_.renderSettings().ambientLight = Color{0.35f, 0.35f, 0.35f, 1.0f};

    Object& ground = game_.createObject("Ground");
    ground.setLocalScale(w({30.0f, 1.0f, 30.0f}));
    Renderer& g = ground.add<Renderer>();
    g.mesh = "castle/ground";
    g.material.color = Color{0.30f, 0.55f, 0.25f, 1.0f};

    addModel("Wall", "model/wall", w({0.0f, 0.0f, 4.0f}), 0.0f).setLocalScale(glm::vec3(kWorld));
    addModel("Tower", "model/tower", w({3.5f, 0.0f, 4.0f}), 0.0f).setLocalScale(glm::vec3(kWorld));
    player_ = &addModel("Knight", "model/knight", w({-1.0f, 0.0f, 0.0f}), 90.0f);
    enemy_ = &addModel("Enemy", "model/enemy_knight", w({1.0f, 0.0f, 0.0f}), 270.0f);
    for (Object* unit : {player_, enemy_}) {
      Animator& a = unit->add<Animator>();
      a.addClip({"Running", 0.8f, true});
      a.addClip({"Attacking", 1.0f, true});
      a.play("Running");
      a.advance(0.2f);  // a quarter of the stride: legs and arms wide apart
    }
    // The enemy's health bar, half full, above its head.
    Object& bar = game_.createObject("Health");
    bar.setParent(enemy_, false);
    bar.setLocalPosition({0.0f, 2.1f, 0.0f});
    bar_ = &bar.add<Renderer>();
    bar_->mesh = "bar";
    bar_->material.color = Color{0.1f, 0.9f, 0.1f, 1.0f};
    bar_->material.textureScale = {0.5f, 1.0f};
  }

  Object& addModel(const char* name, const char* mesh, glm::vec3 at, float yaw) {
    Object& o = game_.createObject(name);
    o.setPosition(at);
    o.setEulerAngles({0.0f, yaw, 0.0f});
    o.add<Renderer>().mesh = mesh;
    return o;
  }

  // A top-down orthographic camera drawing into `viewport` after the main one.
  Camera& addMinimap(glm::vec4 viewport) {
    Object& o = game_.createObject("Minimap");
    o.setPosition(w({0.0f, 30.0f, 0.0f}));
    o.setEulerAngles({90.0f, 0.0f, 0.0f});
    Camera& c = o.add<Camera>();
    c.orthographic = true;
    c.orthographicSize = 20.0f * kWorld;
    c.depth = 1;
    c.background = Color{1.0f, 0.0f, 1.0f, 1.0f};
    c.viewport = viewport;
    return c;
  }

  Game& game() { return game_; }
  Object& player() { return *player_; }
  Object& enemy() { return *enemy_; }
  Renderer& bar() { return *bar_; }

  // Draws one frame; false when there is no display or no GL.
  bool draw() { return testdisplay::drawFrame(game_, kWidth, kHeight, pixels_); }

  const std::vector<uint8_t>& pixels() const { return pixels_; }
  void save(const std::string& path) const {
    std::string error;
    EXPECT_TRUE(writePng(path, kWidth, kHeight, pixels_, error)) << error;
  }

  // The colour at a pixel, x from the left and y from the bottom, as screen points count.
  Rgb pixel(int x, int y) const {
    const size_t row = static_cast<size_t>(kHeight - 1 - y);
    const size_t i = (row * kWidth + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  // The colour where the main camera shows a world point, in this picture or another one.
  Rgb at(glm::vec3 world) const { return at(pixels_, world); }
  Rgb at(const std::vector<uint8_t>& picture, glm::vec3 world) const {
    const glm::vec3 p = camera_->worldToScreenPoint(world);
    EXPECT_GT(p.z, 0.0f);
    if (p.x < 0.0f || p.y < 0.0f || p.x >= kWidth || p.y >= kHeight) {
      ADD_FAILURE() << "off the picture: " << p.x << ", " << p.y;
      return {-1, -1, -1};
    }
    const size_t row = static_cast<size_t>(kHeight - 1 - static_cast<int>(p.y));
    const size_t i = (row * kWidth + static_cast<size_t>(p.x)) * 4;
    return {picture[i], picture[i + 1], picture[i + 2]};
  }

 private:
  Game game_;
  Camera* camera_ = nullptr;
  Object* player_ = nullptr;
  Object* enemy_ = nullptr;
  Renderer* bar_ = nullptr;
  std::vector<uint8_t> pixels_;
};

// Where the drawing puts a point of a unit that stands at `feet`: units, and all their
// children draw, are drawn kUnitDrawScale times their size about their feet.
glm::vec3 onUnit(glm::vec3 feet, glm::vec3 local) { return feet + kUnitDrawScale * local; }

bool blueish(Rgb c) { return c.b > c.r + 50 && c.b > c.g + 20; }
bool reddish(Rgb c) { return c.r > c.b + 50 && c.r > c.g + 50; }
bool stone(Rgb c) {
  return std::abs(c.r - c.g) < 25 && std::abs(c.g - c.b) < 25 && std::abs(c.r - c.b) < 30 && c.r > 70;
}
bool magenta(Rgb c) { return c.r > 240 && c.b > 240 && c.g < 15; }

TEST(CastleDraw, SidesReadByColourAndTheCastleInStone) {
  RUN_UNDER_DISPLAY("CastleDraw.SidesReadByColourAndTheCastleInStone");
  CastleScene scene;
  ASSERT_TRUE(scene.draw());
  scene.save("/tmp/castle.png");
  // The tunics, at the middle of each body (higher up, the near shoulder is in the way).
  for (float y : {0.95f, 1.05f}) {
    const glm::vec3 player = onUnit(w({-1.0f, 0.0f, 0.0f}), {0.0f, y, 0.0f});
    const glm::vec3 enemy = onUnit(w({1.0f, 0.0f, 0.0f}), {0.0f, y, 0.0f});
    EXPECT_TRUE(blueish(scene.at(player))) << scene.at(player) << " at " << y;
    EXPECT_TRUE(reddish(scene.at(enemy))) << scene.at(enemy) << " at " << y;
  }
  // Between them, the wall behind; right of it, the tower high up.
  EXPECT_TRUE(stone(scene.at(w({0.0f, 1.2f, 4.0f})))) << scene.at(w({0.0f, 1.2f, 4.0f}));
  EXPECT_TRUE(stone(scene.at(w({3.5f, 3.5f, 2.8f})))) << scene.at(w({3.5f, 3.5f, 2.8f}));
  // Above the wall's merlons and beside the tower: the sky; the ground in front: grass.
  const Rgb sky = scene.at(w({-5.0f, 4.5f, 4.0f}));
  EXPECT_NEAR(sky.b, 230, 3) << sky;
  // Castle parts keep their size (only units are drawn larger): sky over the wall's top.
  const Rgb overWall = scene.at(w({-1.5f, 2.9f, 4.0f}));
  EXPECT_NEAR(overWall.b, 230, 3) << "the wall is drawn taller than it is: " << overWall;
  const Rgb grass = scene.at(w({-3.0f, 0.0f, -2.0f}));
  EXPECT_GT(grass.g, grass.r + 30) << grass;
  EXPECT_GT(grass.g, grass.b + 30) << grass;
}

TEST(CastleDraw, AThrownStoneShowsDarkAgainstTheSkyAndTheTower) {
  RUN_UNDER_DISPLAY("CastleDraw.AThrownStoneShowsDarkAgainstTheSkyAndTheTower");
  CastleScene scene;
  for (Object* o : {&scene.player(), &scene.enemy()}) o->setActive(false);  // drawn large, they would hide the sky
  const glm::vec3 inTheSky{-3.0f, 3.6f, 3.0f}, beforeTheTower{3.5f, 3.5f, 2.2f};
  scene.addModel("Stone", "model/stone", inTheSky, 0.0f);
  scene.addModel("Stone", "model/stone", beforeTheTower, 30.0f);
  ASSERT_TRUE(scene.draw());
  scene.save("/tmp/castle_stone.png");
  for (const glm::vec3 at : {inTheSky, beforeTheTower}) {
    const Rgb c = scene.at(at);
    EXPECT_LT(c.r, 120) << c << ": the stone does not show";
    EXPECT_LT(c.b, 120) << c;
  }
}

TEST(CastleDraw, EveryUnitShowsItsSidesColour) {
  RUN_UNDER_DISPLAY("CastleDraw.EveryUnitShowsItsSidesColour");
  CastleScene scene;
  for (Object* o : {&scene.player(), &scene.enemy()}) o->setActive(false);
  // A line-up facing the camera (yaw 180): the player's four, then in a second picture the
  // enemy's four in the same places (units drawn at their size would hide a row behind).
  const char* kinds[] = {"knight", "spearman", "archer", "axeman"};
  std::vector<Object*> players, enemies;
  for (int i = 0; i < 4; ++i) {
    const float x = -2.4f + 1.6f * static_cast<float>(i);
    players.push_back(&scene.addModel("Unit", (std::string("model/") + kinds[i]).c_str(), w({x, 0.0f, -2.5f}), 180.0f));
    enemies.push_back(
        &scene.addModel("Enemy", (std::string("model/enemy_") + kinds[i]).c_str(), w({x, 0.0f, -2.5f}), 180.0f));
    enemies.back()->setActive(false);
  }
  // A move marker on the ground in front, and an arrow in flight to the right.
  scene.addModel("Marker", "model/marker", w({0.0f, 0.0f, -3.0f}), 0.0f).setLocalScale(glm::vec3(kWorld));
  scene.addModel("Arrow", "model/arrow", w({1.0f, 2.6f, -3.5f}), 90.0f).setLocalScale(glm::vec3(kWorld));
  ASSERT_TRUE(scene.draw());
  scene.save("/tmp/castle_units.png");
  const std::vector<uint8_t> playersPicture = scene.pixels();
  const Rgb marker = scene.at(w({0.0f, 0.6f, -3.0f}));  // the cone's middle
  EXPECT_GT(marker.r, marker.b + 60) << "not yellow: " << marker;
  EXPECT_GT(marker.g, marker.b + 50) << "not yellow: " << marker;
  EXPECT_GT(marker.r, 90) << marker;
  const Rgb arrow = scene.at(w({1.0f, 2.6f, -3.5f}));
  EXPECT_LT(arrow.b, 150) << "no arrow shaft against the sky: " << arrow;
  // The spear stands higher than any head, in the spearman's right hand (the camera's left,
  // as it faces the camera).
  const Rgb spear = scene.at(onUnit(w({-0.8f, 0.0f, -2.5f}), {-0.36f, 2.1f, -0.035f}));
  EXPECT_LT(spear.b, 150) << "no spear shaft above the spearman: " << spear;

  for (int i = 0; i < 4; ++i) {
    players[static_cast<size_t>(i)]->setActive(false);
    enemies[static_cast<size_t>(i)]->setActive(true);
  }
  ASSERT_TRUE(scene.draw());
  for (int i = 0; i < 4; ++i) {
    // The tunic's side, beside the front mark.
    const glm::vec3 tunic = onUnit(w({-2.4f + 1.6f * static_cast<float>(i), 0.0f, -2.5f}), {0.18f, 1.05f, -0.17f});
    const Rgb player = scene.at(playersPicture, tunic);
    const Rgb enemy = scene.at(tunic);
    EXPECT_TRUE(blueish(player)) << kinds[i] << " " << player;
    EXPECT_TRUE(reddish(enemy)) << "enemy " << kinds[i] << " " << enemy;
  }
}

TEST(CastleDraw, BombRangeSpotLightsTheUnitsUnderIt) {
  RUN_UNDER_DISPLAY("CastleDraw.BombRangeSpotLightsTheUnitsUnderIt");
  CastleScene scene;
  ASSERT_TRUE(scene.draw());
  const Rgb before = scene.at(w({1.0f, 1.0f, 0.0f}));
  const Rgb otherBefore = scene.at(w({-1.0f, 1.0f, 0.0f}));
  // In front of the enemy's knight, pointing at it: a cone that takes it in but not the other.
  Object& range = scene.game().createObject("Bomb range");
  range.setPosition(w({1.0f, 3.0f, -4.0f}));
  range.lookAt(w({1.0f, 1.0f, 0.0f}));
  Light& spot = range.add<Light>();
  spot.type = Light::Type::Spot;
  spot.spotAngle = 12.0f;
  spot.range = 30.0f * kWorld;
  spot.intensity = 1.0f;
  ASSERT_TRUE(scene.draw());
  const Rgb after = scene.at(w({1.0f, 1.0f, 0.0f}));
  const Rgb otherAfter = scene.at(w({-1.0f, 1.0f, 0.0f}));
  EXPECT_GT(after.r, before.r + 15) << before << " then " << after;
  EXPECT_NEAR(otherAfter.b, otherBefore.b, 3) << "lit outside the cone";
  EXPECT_TRUE(reddish(after)) << after;
}

TEST(CastleDraw, HealthBarFacesTheCameraFilledFromTheLeft) {
  RUN_UNDER_DISPLAY("CastleDraw.HealthBarFacesTheCameraFilledFromTheLeft");
  CastleScene scene;
  ASSERT_TRUE(scene.draw());
  // The camera's right is +x here; the bar is 1 unit wide about (0, 2.1, 0) on the enemy's
  // knight at (1, 0, 0), half full: drawn with the unit, kUnitDrawScale times that.
  const glm::vec3 feet = w({1.0f, 0.0f, 0.0f});
  const Rgb filled = scene.at(onUnit(feet, {-0.25f, 2.1f, 0.0f}));
  const Rgb empty = scene.at(onUnit(feet, {0.25f, 2.1f, 0.0f}));
  EXPECT_GT(filled.g, 200) << filled;
  EXPECT_LT(filled.r, 60) << filled;
  EXPECT_LT(empty.r + empty.g + empty.b, 90) << empty;
  const Rgb beyond = scene.at(onUnit(feet, {-0.7f, 2.1f, 0.0f}));  // the sky behind
  EXPECT_NEAR(beyond.b, 230, 3) << "the bar is wider than 1 unit: " << beyond;
  const Rgb above = scene.at(onUnit(feet, {-0.25f, 2.1f + 0.15f, 0.0f}));
  EXPECT_NEAR(above.b, 230, 3) << "the bar is taller than 0.15 units: " << above;

  // Full: the right part fills too; turned away, it still faces the camera.
  scene.bar().material.textureScale.x = 1.0f;
  scene.enemy().setEulerAngles({0.0f, 90.0f, 0.0f});
  ASSERT_TRUE(scene.draw());
  const Rgb full = scene.at(onUnit(feet, {0.25f, 2.1f, 0.0f}));
  EXPECT_GT(full.g, 200) << full;
  EXPECT_LT(full.r, 60) << full;
}

TEST(CastleDraw, SelectionRingGrowsWithTheUnitItIsOn) {
  RUN_UNDER_DISPLAY("CastleDraw.SelectionRingGrowsWithTheUnitItIsOn");
  CastleScene scene;
  // A ring at the player's knight's feet (radius 0.4 to 0.5), as a selected unit has.
  Object& ring = scene.game().createObject("selected object");
  ring.setParent(&scene.player(), false);
  ring.setLocalPosition({0.0f, 0.01f, 0.0f});
  Renderer& look = ring.add<Renderer>();
  look.mesh = "ring";
  look.material.color = Color{1.0f, 0.0f, 1.0f, 1.0f};
  ASSERT_TRUE(scene.draw());
  auto ringColour = [](Rgb c) { return c.r > c.g + 60 && c.b > c.g + 60; };
  const glm::vec3 feet = w({-1.0f, 0.0f, 0.0f});
  // Its front, towards the camera, where the knight hides nothing of it.
  const Rgb drawn = scene.at(onUnit(feet, {0.0f, 0.01f, -0.45f}));
  EXPECT_TRUE(ringColour(drawn)) << "no ring round the unit's feet at its drawn size: " << drawn;
  const Rgb trueSize = scene.at(feet + glm::vec3(0.0f, 0.01f, -0.45f));
  EXPECT_FALSE(ringColour(trueSize)) << "the ring keeps its own size under a larger unit: " << trueSize;
}

TEST(CastleDraw, RunningPoseMovesTheLimbs) {
  RUN_UNDER_DISPLAY("CastleDraw.RunningPoseMovesTheLimbs");
  CastleScene scene;
  ASSERT_TRUE(scene.draw());
  const std::vector<uint8_t> running = scene.pixels();
  for (Object* unit : {&scene.player(), &scene.enemy()}) unit->get<Animator>()->stopAll();
  ASSERT_TRUE(scene.draw());
  const std::vector<uint8_t> resting = scene.pixels();
  ASSERT_TRUE(scene.draw());
  ASSERT_EQ(scene.pixels(), resting) << "the same state draws differently";
  size_t changed = 0;
  for (size_t i = 0; i < running.size(); i += 4)
    if (running[i] != resting[i] || running[i + 1] != resting[i + 1] || running[i + 2] != resting[i + 2]) ++changed;
  EXPECT_GT(changed, 150u) << "the stride does not show";
  EXPECT_LT(changed, 6000u) << "more than the units changed";
  // Under the hip, above the feet: at rest the legs hang there; in the stride they are
  // swung fore and aft, and the ground shows between them.
  const glm::vec3 shin = onUnit(w({-1.0f, 0.0f, 0.0f}), {0.0f, 0.35f, 0.0f});
  const Rgb still = scene.at(resting, shin);
  EXPECT_TRUE(blueish(still)) << "no leg under the hip at rest: " << still;
  const Rgb striding = scene.at(running, shin);
  EXPECT_FALSE(blueish(striding)) << "the legs do not swing apart: " << striding;
}

TEST(CastleDraw, MinimapDrawsIntoItsCornerOnly) {
  RUN_UNDER_DISPLAY("CastleDraw.MinimapDrawsIntoItsCornerOnly");
  CastleScene scene;
  ASSERT_TRUE(scene.draw());
  const std::vector<uint8_t> alone = scene.pixels();
  // The lower-right quarter of the width, half of the height: 80 x 120 pixels.
  scene.addMinimap({0.75f, 0.0f, 0.25f, 0.5f});
  ASSERT_TRUE(scene.draw());
  scene.save("/tmp/castle_minimap.png");
  const std::vector<uint8_t>& both = scene.pixels();
  size_t outsideChanged = 0, insideMagenta = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= 240 && y < 120;
      const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
      if (!inside && (both[i] != alone[i] || both[i + 1] != alone[i + 1] || both[i + 2] != alone[i + 2]))
        ++outsideChanged;
      if (inside && magenta(scene.pixel(x, y))) ++insideMagenta;
    }
  EXPECT_EQ(outsideChanged, 0u) << "the minimap drew outside its corner";
  // 40 world units tall in 120 pixels, the 30-unit ground in the middle: 15 pixels of its
  // background above and below, none at the sides (13.3 units either way at its aspect).
  EXPECT_TRUE(magenta(scene.pixel(279, 2))) << scene.pixel(279, 2);
  EXPECT_TRUE(magenta(scene.pixel(279, 117))) << scene.pixel(279, 117);
  EXPECT_FALSE(magenta(scene.pixel(241, 60))) << "the minimap's lens is stretched";
  EXPECT_FALSE(magenta(scene.pixel(318, 60))) << "the minimap's lens is stretched";
  EXPECT_NEAR(static_cast<double>(insideMagenta), 2.0 * 15.0 * 80.0, 200.0);
  // The world seen from above, +z up, 3 pixels a unit about (280, 60): grass in front, the
  // wall 4 units up, the tower to its right, a knight either side of the middle.
  const Rgb ground = scene.pixel(280, 40);
  EXPECT_GT(ground.g, ground.r + 30) << ground;
  EXPECT_TRUE(stone(scene.pixel(280, 72))) << scene.pixel(280, 72);
  EXPECT_TRUE(stone(scene.pixel(291, 72))) << scene.pixel(291, 72);
  auto unitNear = [&](int cx, int cy) {
    for (int x = cx - 2; x <= cx + 2; ++x)
      for (int y = cy - 2; y <= cy + 2; ++y) {
        const Rgb c = scene.pixel(x, y);
        if (!(c.g > c.r + 30 && c.g > c.b + 30)) return true;
      }
    return false;
  };
  EXPECT_TRUE(unitNear(277, 60)) << "the player's knight is not on the minimap";
  EXPECT_TRUE(unitNear(283, 60)) << "the enemy's knight is not on the minimap";
  EXPECT_FALSE(unitNear(280, 50)) << "something other than grass in front of the knights";
}

}  // namespace
}  // namespace outposts
