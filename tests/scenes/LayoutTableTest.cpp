// The layout of every scene on every screen: each scene is played for the 120 frames that
// `outposts shot` plays, on each screen of the table, and the last frame must have every
// button, slider, drop-down and world button (the bases too) wholly inside the screen and
// clear of the others, finger-sized on a phone, and every text inside its box, measured
// with the font the device draws with (LayoutCheck.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "device/TtfFontMetrics.h"
#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/LayoutCheck.h"
#include "platform/PrefStore.h"
#include "platform/SceneCatalogue.h"
#include "platform/UI.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

struct ScreenShape {
  const char* name;
  int width, height;
  float density;
};

// From a 16:9 desktop to a phone held upright at density 3.
constexpr ScreenShape kScreens[] = {
    {"1280x720", 1280, 720, 1.0f},   {"1920x1080", 1920, 1080, 1.0f}, {"800x600", 800, 600, 1.0f},
    {"1024x768", 1024, 768, 1.0f},   {"2560x1080", 2560, 1080, 1.0f}, {"720x1280", 720, 1280, 1.0f},
    {"1080x2340", 1080, 2340, 3.0f},
};

// Every scene of the game: the front end, each conquest map and each castle level. Each is
// laid out for every screen of kScreens.
const char* const kScenes[] = {
    "splash", "menu", "quit", "levelselect", "scene1", "scene2", "scene3", "scene4", "scene5", "scene6",
    "scene7", "scene8", "scene9", "scene10", "scene11", "scene12", "scene13", "scene14", "scene15", "scene16",
    "scene17", "scene18", "levelselect2", "endless-01", "sceneTwo1", "sceneTwo2", "sceneTwo3", "sceneTwo4",
    "menu-c#", "levelSelection-c#", "Multiplayer demo", "friends", "Unit viewer",
};

struct LayoutCaseParam {
  std::string scene;
  ScreenShape screen;
};

void PrintTo(const LayoutCaseParam& c, std::ostream* out) { *out << c.scene << " on " << c.screen.name; }

std::vector<LayoutCaseParam> cases() {
  std::vector<LayoutCaseParam> out;
  for (const char* scene : kScenes)
    for (const ScreenShape& s : kScreens) out.push_back({scene, s});
  return out;
}

std::string caseName(const ::testing::TestParamInfo<LayoutCaseParam>& info) {
  std::string name = info.param.scene + "_" + info.param.screen.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class SceneLayout : public ::testing::TestWithParam<LayoutCaseParam> {};

TEST_P(SceneLayout, EveryTargetIsOnTheScreenAndClearAndEveryTextInItsBox) {
  const LayoutCaseParam& c = GetParam();
  GameConfig config;
  config.fonts = std::make_unique<TtfFontMetrics>();
  Game game(std::move(config));
  registerScenes(game, shippedData());
  game.screen().width = c.screen.width;
  game.screen().height = c.screen.height;
  game.screen().dpiScale = c.screen.density;
  ASSERT_TRUE(game.scenes().find(c.scene)) << "no scene \"" << c.scene << "\"";
  game.loadScene(c.scene);
  constexpr int kShotFrames = 120;
  for (int frame = 0; frame < kShotFrames; ++frame) {
    game.input().beginFrame();
    game.tick(1.0 / 60.0);
  }
  ASSERT_FALSE(layoutElements(game).empty()) << "the check sees nothing to hold";
  const std::vector<std::string> faults = layoutFaults(game, layoutRulesFor(game.screen()));
  std::string lines;
  for (const std::string& fault : faults) lines += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << c.scene << " on " << c.screen.name << ":" << lines;
}

INSTANTIATE_TEST_SUITE_P(Table, SceneLayout, ::testing::ValuesIn(cases()), caseName);

// A scene added to the game joins the table: every scene of the catalogue is in it.
TEST(SceneLayoutTable, HoldsEverySceneOfTheGame) {
  Game game;
  registerScenes(game, shippedData());
  for (const SceneDefinition& scene : game.scenes().all())
    EXPECT_NE(std::find(std::begin(kScenes), std::end(kScenes), scene.name), std::end(kScenes))
        << "\"" << scene.name << "\" is not in the layout table";
}

// A castle battle in play, past its start panel, with the touch scheme on (its mode and pan
// buttons and the joystick join the unit cards, the strength bars, gold, Select, Bomb and
// the camera buttons): every one of them on the screen, clear of the others and
// finger-sized on a phone, every text in its box, on every screen.
std::vector<LayoutCaseParam> castleCases() {
  std::vector<LayoutCaseParam> out;
  for (int level = 1; level <= 10; ++level)
    for (const ScreenShape& s : kScreens) out.push_back({"scene" + std::to_string(level), s});
  return out;
}

class CastleBattleLayout : public ::testing::TestWithParam<LayoutCaseParam> {};

TEST_P(CastleBattleLayout, EveryControlOfTheBattleIsOnTheScreenAndClear) {
  const LayoutCaseParam& c = GetParam();
  GameConfig config;
  config.fonts = std::make_unique<TtfFontMetrics>();
  Game game(std::move(config));
  registerScenes(game, shippedData());
  game.prefs().setInt("touchControls", 1);
  game.prefs().setInt("TutorialSeen_" + c.scene, 1);
  game.screen().width = c.screen.width;
  game.screen().height = c.screen.height;
  game.screen().dpiScale = c.screen.density;
  game.loadScene(c.scene);
  auto frames = [&game](int n) {
    for (int frame = 0; frame < n; ++frame) {
      game.input().beginFrame();
      game.tick(1.0 / 60.0);
    }
  };
  frames(2);
  Object* start = game.find("Start button");
  ASSERT_NE(start, nullptr);
  start->get<UIButton>()->click();
  frames(120);
  const Object* panel = game.find("Start panel");
  ASSERT_TRUE(panel == nullptr || !panel->activeInHierarchy()) << "the battle has not begun";
  const std::vector<std::string> faults = layoutFaults(game, layoutRulesFor(game.screen()));
  std::string lines;
  for (const std::string& fault : faults) lines += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << c.scene << " in battle on " << c.screen.name << ":" << lines;
}

INSTANTIATE_TEST_SUITE_P(Table, CastleBattleLayout, ::testing::ValuesIn(castleCases()), caseName);

}  // namespace
}  // namespace outposts
