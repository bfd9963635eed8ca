// `outposts shot --layout` under a virtual X display prints the layout faults of the frame
// it shot: the same lines the layout check gives for that scene on that screen headless,
// after a line that counts them. Skipped where xvfb-run is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "UnderDisplay.h"
#include "device/TtfFontMetrics.h"
#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/LayoutCheck.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

constexpr int kShotFrames = 120;  // what shot plays without --frames

// The "layout: " lines of a shot of `scene` on a width x height screen.
std::vector<std::string> shotLayout(const std::string& scene, int width, int height) {
  const std::string command =
      testdisplay::underXvfb(std::string(OUTPOSTS_BINARY) + " shot --scene " + scene + " --window " +
                             std::to_string(width) + "x" + std::to_string(height) +
                             " --layout --out /dev/null 2>/dev/null");
  std::vector<std::string> lines;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return lines;
  char buffer[4096];
  std::string all;
  while (std::fgets(buffer, sizeof buffer, pipe.get())) all += buffer;
  std::istringstream in(all);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("layout: ", 0) == 0) lines.push_back(line);
  return lines;
}

// The same scene headless, measured with the same font: the lines the shot must print.
std::vector<std::string> headlessLayout(const std::string& scene, int width, int height) {
  GameConfig config;
  config.fonts = std::make_unique<TtfFontMetrics>();
  Game game(std::move(config));
  registerScenes(game, shippedData());
  game.screen().width = width;
  game.screen().height = height;
  game.loadScene(scene);
  for (int frame = 0; frame < kShotFrames; ++frame) {
    game.input().beginFrame();
    game.tick(1.0 / 60.0);
  }
  const std::vector<std::string> faults = layoutFaults(game, layoutRulesFor(game.screen()));
  const std::string count = faults.empty() ? "no faults" : std::to_string(faults.size()) + (faults.size() == 1 ? " fault" : " faults");
  std::vector<std::string> lines{"layout: " + count + " on the " + std::to_string(width) + "x" +
                                 std::to_string(height) + " screen at density 1"};
  for (const std::string& f : faults) lines.push_back("layout: " + f);
  return lines;
}

TEST(ShotLayout, PrintsTheFaultsOfTheFrameItShot) {
  if (!testdisplay::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  struct Case {
    const char* scene;
    int width, height;
  };
  // A menu on the desktop it is laid out for, and the level selection on a phone held
  // upright, whatever the check finds there.
  const Case cases[] = {{"menu", 1280, 720}, {"levelselect", 720, 1280}};
  for (const Case& c : cases) {
    const std::vector<std::string> want = headlessLayout(c.scene, c.width, c.height);
    EXPECT_EQ(shotLayout(c.scene, c.width, c.height), want) << c.scene << " at " << c.width << "x" << c.height;
  }
  EXPECT_EQ(headlessLayout("menu", 1280, 720).size(), 1u) << "the menu is laid out for 1280x720";
}

}  // namespace
}  // namespace outposts
