// Game speed in shipped battles: the keys choose 1x, 2x or 4x, and the choice composes with
// every pause of the rules — the conquest HUD's (0.001), the castle's start panel and its
// settings menu (0) — which keep their own time scale and resume at the speed chosen. Each
// case is a sequence of presses and the time scale after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "castle/Manager.h"
#include "game/GameSpeed.h"
#include "platform/Game.h"
#include "platform/UI.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Step {
  std::string press;  // a key's name; "start": the castle's Start button; "wait": 3 seconds
  float timeScale;    // after it
};

struct SpeedCase {
  const char* what;
  const char* scene;
  std::vector<Step> steps;
};

void press(Game& game, const std::string& what) {
  if (what == "wait") {
    for (int frame = 0; frame < 180; ++frame) game.tick(kFrame);
    return;
  }
  if (what == "start") {
    for (const auto& object : game.objects())
      if (auto* manager = object->get<Manager>()) manager->startGame();
    game.tick(kFrame);
    return;
  }
  game.input().beginFrame();
  game.input().keyDown(keyFromName(what));
  game.tick(kFrame);
  game.input().beginFrame();
  game.input().keyUp(keyFromName(what));
  game.tick(kFrame);
}

TEST(GameSpeed, KeysComposeWithThePausesOfTheRules) {
  const SpeedCase cases[] = {
      {"a conquest battle starts at 1x", "scene11", {{"x", 1.0f}}},
      {"each key its speed", "scene11", {{"2", 2.0f}, {"3", 4.0f}, {"1", 1.0f}, {"3", 4.0f}}},
      {"the HUD's pause, then back to the speed chosen", "scene11",
       {{"3", 4.0f}, {"escape", 0.001f}, {"escape", 4.0f}}},
      {"a speed chosen while paused waits for the resumption", "scene11",
       {{"escape", 0.001f}, {"2", 0.001f}, {"3", 0.001f}, {"escape", 4.0f}}},
      {"keys that are not speed keys change nothing", "scene11", {{"2", 2.0f}, {"4", 2.0f}, {"0", 2.0f}}},
      {"the castle's start panel holds time at 0 whatever is chosen", "scene2",
       {{"3", 0.0f}, {"start", 4.0f}, {"1", 1.0f}}},
      {"the castle's settings menu holds time and gives it back at the speed chosen", "scene2",
       {{"start", 1.0f}, {"wait", 1.0f}, {"2", 2.0f}, {"p", 0.0f}, {"3", 0.0f}, {"p", 4.0f}}},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.what);
    Game game;
    registerScenes(game, shippedData());
    // The speed of an earlier battle does not carry over into this one.
    chooseGameSpeed(game, 4);
    game.loadScene(c.scene);
    game.tick(kFrame);
    game.tick(kFrame);
    ASSERT_EQ(game.activeSceneName(), c.scene);
    std::string done;
    for (const Step& step : c.steps) {
      press(game, step.press);
      done += " " + step.press;
      EXPECT_FLOAT_EQ(game.clock().timeScale(), step.timeScale) << "after" << done;
    }
  }
}

TEST(GameSpeed, TheHudsButtonGoesRoundTheSpeeds) {
  Game game;
  registerScenes(game, shippedData());
  game.loadScene("scene11");
  game.tick(kFrame);
  std::vector<float> scales;
  for (int i = 0; i < 4; ++i) {
    nextGameSpeed(game);
    scales.push_back(game.clock().timeScale());
  }
  EXPECT_EQ(scales, (std::vector<float>{2.0f, 4.0f, 1.0f, 2.0f}));
  chooseGameSpeed(game, 3);
  EXPECT_EQ(chosenGameSpeed(game), 2) << "3x is no speed of the game";
}

// The castle battle's Speed button, on the game panel that Start shows, chooses like the
// HUD's and shows the speed chosen.
TEST(GameSpeed, TheCastlesSpeedButtonChoosesAndShowsTheSpeed) {
  Game game;
  registerScenes(game, shippedData());
  game.loadScene("scene2");
  game.tick(kFrame);
  game.tick(kFrame);
  press(game, "start");
  for (int frame = 0; frame < 120; ++frame) game.tick(kFrame);  // the start panel fades out
  Object* button = game.find("Speed button");
  Object* caption = game.find("Speed button caption");
  ASSERT_TRUE(button && caption);
  EXPECT_EQ(caption->get<UIText>()->text, "Speed 1\u00d7");
  const std::pair<float, const char*> after[] = {{2.0f, "Speed 2\u00d7"}, {4.0f, "Speed 4\u00d7"}, {1.0f, "Speed 1\u00d7"}};
  for (const auto& [timeScale, shown] : after) {
    button->get<UIButton>()->click();
    game.tick(kFrame);
    EXPECT_FLOAT_EQ(game.clock().timeScale(), timeScale);
    EXPECT_EQ(caption->get<UIText>()->text, shown);
  }
}

}  // namespace
}  // namespace outposts
