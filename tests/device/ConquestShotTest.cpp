// The render check of a conquest battle: `outposts shot` draws scene11 under a virtual X
// display, and the pictures are held against the scene as the engine builds it headless —
// every base in its side's colour where the camera puts it, and the column that a scripted
// send launches marching away from its base. Skipped where xvfb-run is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "PngTestReader.h"
#include "UnderDisplay.h"
#include "battle/baseManager.h"
#include "platform/Game.h"
#include "platform/Physics.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 720;

using testdisplay::haveXvfb;

std::string tempPath(const std::string& name, const std::string& extension) {
  return (fs::temp_directory_path() / (name + "-" + std::to_string(getpid()) + extension)).string();
}

// Runs `outposts shot` of scene11 and reads its picture.
testing::Picture shoot(int frames, const std::string& script) {
  const std::string out = tempPath("outposts-conquest-" + std::to_string(frames), ".png");
  std::string command = testdisplay::underXvfb(std::string(OUTPOSTS_BINARY) + " shot --scene scene11 --frames " +
                                               std::to_string(frames) + " --out " + out);
  std::string scriptPath;
  if (!script.empty()) {
    scriptPath = tempPath("outposts-conquest-script", ".txt");
    std::ofstream(scriptPath) << script;
    command += " --script " + scriptPath;
  }
  command += " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  testing::Picture picture;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) picture = testing::readPng(out);
  else picture.error = "outposts shot failed: " + command;
  fs::remove(out);
  if (!scriptPath.empty()) fs::remove(scriptPath);
  return picture;
}

struct BaseOnScreen {
  baseSide side;
  int32_t node;
  std::vector<int32_t> reach;
  glm::vec2 tap;     // the screen point of its centre, y up from the bottom edge (as scripts take it)
  glm::vec2 centre;  // pixels, rows from the top
  float radius;      // pixels
  glm::vec2 sample;  // a point of the disc between its mark and its rim
};

// The bases of scene11 as the engine places them, seen through its camera.
std::vector<BaseOnScreen> basesOfScene11() {
  Game game;
  registerScenes(game, shippedData());
  game.screen().width = kWidth;
  game.screen().height = kHeight;
  game.loadScene("scene11");
  game.tick(1.0 / 60.0);
  std::vector<BaseOnScreen> bases;
  for (Object* base : game.findAllWithTag("Base")) {
    auto toPicture = [&](glm::vec3 world) {
      glm::vec2 p = *game.physics().worldToScreenPoint(world);
      return glm::vec2(p.x, static_cast<float>(kHeight) - p.y);
    };
    const float half = 0.5f * base->localScale().x;
    const glm::vec2 centre = toPicture(base->position());
    const baseManager& b = *base->get<baseManager>();
    bases.push_back({b.baseAlliance, b.nodeID, b.nodesInReach, *game.physics().worldToScreenPoint(base->position()),
                     centre,
                     glm::distance(centre, toPicture(base->position() + glm::vec3(half, 0.0f, 0.0f))),
                     toPicture(base->position() + glm::vec3(-0.6f * half, 0.0f, 0.0f))});
  }
  return bases;
}

// The script of a send: tap the player's base, then a neutral base in its reach, then let
// the column march. Empty when the map has no such pair.
std::string sendScript(const std::vector<BaseOnScreen>& bases) {
  for (const BaseOnScreen& from : bases) {
    if (from.side != baseSide::captured) continue;
    for (const BaseOnScreen& to : bases)
      if (to.side == baseSide::neutral && std::find(from.reach.begin(), from.reach.end(), to.node) != from.reach.end())
        return "tap " + std::to_string(from.tap.x) + " " + std::to_string(from.tap.y) + "\ntap " +
               std::to_string(to.tap.x) + " " + std::to_string(to.tap.y) + "\nwait 1.5\n";
  }
  return "";
}

bool looksLike(baseSide side, const uint8_t* p) {
  const int r = p[0], g = p[1], b = p[2];
  switch (side) {
    case baseSide::captured: return b > r + 80 && b > g + 50;  // the player's blue
    case baseSide::enemy: return r > g + 100 && r > b + 100;
    case baseSide::neutral: return std::abs(r - g) < 15 && std::abs(g - b) < 15 && r > 110 && r < 190;
    case baseSide::outlander: return r > b + 100 && g > b + 40;
  }
  return false;
}

// Pixels of the player's tank hull outside every base, and their centre: the player's blue
// (50, 125, 235) of the side's sheet, darkened to four fifths by the column's grey body
// colour, which the drawing multiplies in by its brightness alone (Picture::keepsHue).
struct TankPixels {
  int count = 0;
  glm::vec2 centre{0.0f};
};
TankPixels playerTankPixels(const testing::Picture& picture, const std::vector<BaseOnScreen>& bases) {
  TankPixels found;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      bool onBase = false;
      for (const BaseOnScreen& b : bases) onBase |= glm::distance(glm::vec2(x, y), b.centre) < b.radius + 4.0f;
      // The hull's blue is close to the player's base's: only what lies off every base counts.
      if (onBase) continue;
      const uint8_t* p = picture.at(x, y);
      if (std::abs(p[0] - 40) <= 6 && std::abs(p[1] - 100) <= 6 && std::abs(p[2] - 188) <= 6) {
        ++found.count;
        found.centre += glm::vec2(x, y);
      }
    }
  if (found.count > 0) found.centre /= static_cast<float>(found.count);
  return found;
}

class ConquestShot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    bases = basesOfScene11();
    ASSERT_GE(bases.size(), 2u);
    script = sendScript(bases);
    ASSERT_NE(script, "") << "scene11 has no neutral base in reach of the player's";
  }
  std::vector<BaseOnScreen> bases;
  std::string script;
};

TEST_F(ConquestShot, BasesAreDrawnInTheirSidesColoursWhereTheCameraPutsThem) {
  const testing::Picture picture = shoot(150, script);
  ASSERT_EQ(picture.error, "");
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  int sides[4] = {0, 0, 0, 0};
  for (const BaseOnScreen& b : bases) {
    ++sides[static_cast<int>(b.side)];
    const uint8_t* p = picture.at(static_cast<int>(b.sample.x), static_cast<int>(b.sample.y));
    EXPECT_TRUE(looksLike(b.side, p)) << "base of side " << static_cast<int>(b.side) << " at " << b.centre.x << ","
                                      << b.centre.y << " shows " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    // Just outside the disc the ground shows: green, whatever the side.
    const uint8_t* out = picture.at(static_cast<int>(b.centre.x), static_cast<int>(b.centre.y - b.radius - 10.0f));
    EXPECT_GT(out[1], out[0] + 20) << "above the base at " << b.centre.x << "," << b.centre.y;
  }
  // The battle has both commanders' bases and some to win, so every colour was checked.
  EXPECT_GE(sides[static_cast<int>(baseSide::captured)], 1);
  EXPECT_GE(sides[static_cast<int>(baseSide::enemy)], 1);
  EXPECT_GE(sides[static_cast<int>(baseSide::neutral)], 1);
}

TEST_F(ConquestShot, SentColumnMarchesAwayFromItsBase) {
  const testing::Picture early = shoot(90, script);
  const testing::Picture late = shoot(150, script);
  const testing::Picture unsent = shoot(150, "");
  ASSERT_EQ(early.error, "");
  ASSERT_EQ(late.error, "");
  ASSERT_EQ(unsent.error, "");

  EXPECT_LT(playerTankPixels(unsent, bases).count, 30) << "a player's tank without a send";
  const TankPixels before = playerTankPixels(early, bases), after = playerTankPixels(late, bases);
  ASSERT_GT(before.count, 120) << "no tank out of the base 1.5 seconds after the send";
  ASSERT_GT(after.count, 120) << "no tank on the field 2.5 seconds after the send";
  const BaseOnScreen* home = nullptr;
  for (const BaseOnScreen& b : bases)
    if (b.side == baseSide::captured) home = &b;
  ASSERT_NE(home, nullptr);
  EXPECT_GT(glm::distance(before.centre, after.centre), 40.0f) << "the tank stood still";
  EXPECT_GT(glm::distance(after.centre, home->centre), glm::distance(before.centre, home->centre) + 30.0f)
      << "the tank does not move away from its base";
}

}  // namespace
}  // namespace outposts
