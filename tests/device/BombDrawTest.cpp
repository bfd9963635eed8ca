// The castle bomb as the player sees it in a shipped level, drawn by GlDrawer: the red blast
// circle on the ground round the aim while the bomb is pending, nothing of it before, and the
// burst where the bomb fell. The test runs itself again under xvfb-run (skipped where that is
// not installed); the pictures are left in /tmp/bomb_before.png, /tmp/bomb_aim.png and
// /tmp/bomb_blast.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DrawnFrame.h"
#include "UnderDisplay.h"
#include "castle/CharacterManager.h"
#include "castle/Manager.h"
#include "device/PngWriter.h"
#include "platform/Game.h"
#include "platform/Physics.h"
#include "scenes/LevelFile.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

constexpr const char* kUnderDisplay = "OUTPOSTS_BOMB_TEST_UNDER_DISPLAY";
constexpr int kWidth = 1280, kHeight = 720;  // the screen the game lays its level out for
constexpr double kFrame = 1.0 / 60.0;
constexpr int kRimPoints = 36;

struct Rgb {
  int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool red(Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; }

class BombPicture {
 public:
  BombPicture() {
    registerScenes(game, shippedData());
    game.loadScene("scene2");
    frame();
    const LevelReadResult read = readLevelFile(OUTPOSTS_ASSET_DIR "/levels/scene2.json", "scene2");
    if (read.ok()) range = read.level.bomb.range;
    game.find("Manager")->get<Manager>()->startGame();
    for (int i = 0; i < 600 && !game.find("Game panel"); ++i) frame();
  }

  // This frame's input is what was fed since the last frame.
  void frame() {
    game.tick(kFrame);
    game.input().beginFrame();
  }
  bool draw(const std::string& path) {
    if (!testdisplay::drawFrame(game, kWidth, kHeight, pixels)) return false;
    std::string error;
    EXPECT_TRUE(writePng(path, kWidth, kHeight, pixels, error)) << error;
    return true;
  }
  // The colour where the main camera shows a point of the ground.
  Rgb at(glm::vec3 world) {
    const std::optional<glm::vec2> p = game.physics().worldToScreenPoint(world);
    if (!p || p->x < 0.0f || p->y < 0.0f || p->x >= kWidth || p->y >= kHeight) {
      ADD_FAILURE() << "off the picture: " << world.x << ", " << world.z;
      return {-1, -1, -1};
    }
    const size_t row = static_cast<size_t>(kHeight - 1 - static_cast<int>(p->y));
    const size_t i = (row * kWidth + static_cast<size_t>(p->x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // How many of kRimPoints points round `centre`, `radius` away on the ground, are red.
  int redAround(glm::vec3 centre, float radius) {
    int n = 0;
    for (int k = 0; k < kRimPoints; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / kRimPoints;
      n += red(at(centre + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * radius));
    }
    return n;
  }

  Game game;
  float range = 0.0f;
  std::vector<uint8_t> pixels;
};

TEST(BombDraw, TheBlastCircleRingsTheAimAndTheBurstCoversWhereTheBombFell) {
  RUN_UNDER_DISPLAY("BombDraw.TheBlastCircleRingsTheAimAndTheBurstCoversWhereTheBombFell");
  BombPicture picture;
  ASSERT_GT(picture.range, 0.0f);
  ASSERT_NE(picture.game.find("Game panel"), nullptr);
  const glm::vec3 aim{0.0f, 0.0f, 0.0f};
  // The ring's dashes lie at 0.91 of its outer radius, which is half the bomb's range.
  const float rim = 0.455f * picture.range;
  picture.game.input().mouseMoved(*picture.game.physics().worldToScreenPoint(aim));
  picture.frame();
  ASSERT_TRUE(picture.draw("/tmp/bomb_before.png"));
  EXPECT_EQ(picture.redAround(aim, rim), 0) << "a circle before the bomb is armed";

  CharacterManager& roster = *picture.game.find("Manager")->get<CharacterManager>();
  roster.bombProgress = 1.0f;
  roster.placeBomb();
  picture.frame();
  ASSERT_TRUE(picture.draw("/tmp/bomb_aim.png"));
  EXPECT_GE(picture.redAround(aim, rim), kRimPoints / 2) << "no red circle round the aim";
  EXPECT_EQ(picture.redAround(aim, 0.6f * rim), 0) << "the circle is a ring, not a disc";
  EXPECT_EQ(picture.redAround(aim, 1.3f * rim), 0) << "the circle reaches farther than the bomb";

  picture.game.input().mouseButtonDown(MouseButton::Primary);
  picture.frame();
  picture.game.input().mouseMoved({20.0f, 400.0f});  // the pointer off the blast
  picture.game.input().mouseButtonUp(MouseButton::Primary);
  picture.frame();
  ASSERT_TRUE(picture.draw("/tmp/bomb_blast.png"));
  const Rgb core = picture.at(aim);
  EXPECT_GT(core.r, 220) << "no bright burst where the bomb fell: " << core;
  EXPECT_GT(core.g, 170) << "no bright burst where the bomb fell: " << core;
}

}  // namespace
}  // namespace outposts
