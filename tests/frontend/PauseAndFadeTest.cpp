// The loading plane seen from other loaders, and the pause menu of scenes with interface
// buttons.
#include <gtest/gtest.h>

#include "FrontEndHarness.h"
#include "frontend/levelmenu.h"
#include "frontend/nowLoading.h"
#include "game/PresentationFlags.h"
#include "platform/Render.h"

namespace outposts::frontend_test {
namespace {

// Raises the shared fade request by hand, as any loader would, and follows the height and alpha of
// the loading plane over counted frames and over a scene change. The pause tests use PauseScenes,
// a small game of three empty or nearly empty scenes, to press Escape, call the menu's operations
// directly and read back the clock, the panel, the scenes visited and the adverts requested.
TEST(FadePlane, AnyLoadersRequestFadesItAndItStaysOpaqueUntilTheChange) {
  Harness h;
  h.start("levelselect");
  // A loader with a longer wait (the results panel waits 1.5 s) raises the request.
  h.game.shared<LoadingFadeRequest>().canFade = true;
  h.frames(1);
  EXPECT_FLOAT_EQ(h.planeHeight(), 7.5f);
  h.frames(35);
  EXPECT_GE(h.planeAlpha(), 1.0f);
  const float opaque = h.planeAlpha();
  // With the 36 frames before, this makes 90, which is 1.5 s at 60 frames a second: the whole of
  // the longer wait.
  h.frames(54);
  EXPECT_EQ(h.planeAlpha(), opaque) << "the plane stays as it is until the scene changes";
  EXPECT_FLOAT_EQ(h.planeHeight(), 7.5f);
}

TEST(FadePlane, ANewSceneClearsARequestLeftFromTheOldOne) {
  Harness h;
  // Raised before the scene starts, so it stands for a request the previous scene left behind.
  h.game.shared<LoadingFadeRequest>().canFade = true;
  h.start("menu");
  EXPECT_FALSE(h.game.shared<LoadingFadeRequest>().canFade);
  h.frames(10);
  EXPECT_FLOAT_EQ(h.planeHeight(), -3.0f);
  EXPECT_FLOAT_EQ(h.planeAlpha(), 0.0f);
}

// Three scenes in build order; the middle one carries a levelmenu and its pause panel.
struct PauseScenes {
  Game game;
  levelmenu* menu = nullptr;
  Object* panel = nullptr;
  PauseScenes() {
    // The order of the add calls gives the scenes their build positions, on which nextlevel
    // depends: it goes from first to second.
    game.scenes().add("menu", [](Game&) {});
    // The builder captures this and fills both pointers anew whenever the scene is built, so they
    // follow a replay; the struct must stay where it was made.
    game.scenes().add("first", [this](Game& g) {
      panel = &g.createObject("PausePanel");
      panel->setActive(false);
      Object& object = g.createObject("LevelMenu");
      menu = &object.add<levelmenu>();
      menu->pausemenu = panel;
    });
    game.scenes().add("second", [](Game&) {});
    game.loadScene("first");
    // One frame, so that the menu has started before a test uses it.
    game.tick(kFrame);
  }
  RecordingAdverts& adverts() { return dynamic_cast<RecordingAdverts&>(game.adverts()); }
};

TEST(LevelMenu, EscapePausesOnceAndContinueResumes) {
  PauseScenes s;
  s.game.input().beginFrame();
  s.game.input().keyDown(Key::Escape);
  s.game.tick(kFrame);
  EXPECT_EQ(s.game.clock().timeScale(), 0.0f);
  EXPECT_TRUE(s.panel->activeSelf());
  // No keyUp is sent, and five more frames must add neither a second pause nor a second advert.
  for (int i = 0; i < 5; ++i) {
    s.game.input().beginFrame();
    s.game.tick(kFrame);
  }
  EXPECT_EQ(s.adverts().requests, std::vector<std::string>{"interstitial"}) << "a paused game ignores Escape";
  s.menu->gameContinue();
  EXPECT_EQ(s.game.clock().timeScale(), 1.0f);
  EXPECT_FALSE(s.panel->activeSelf());
}

TEST(LevelMenu, ItsButtonsLeadByNameAndByBuildPosition) {
  struct Case {
    void (levelmenu::*operation)();
    const char* to;
    std::vector<std::string> adverts;
  };
  const Case cases[] = {
      {&levelmenu::home, "menu", {"interstitial", "show banner"}},
      {&levelmenu::replay, "first", {"interstitial"}},
      {&levelmenu::nextlevel, "second", {"show banner"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    PauseScenes s;
    std::vector<std::string> visited;
    // Set after the constructor has loaded first, so that load is not listed; for replay the one
    // "first" seen comes from the operation itself.
    s.game.setSceneListener([&](const std::string& name) { visited.push_back(name); });
    (s.menu->*c.operation)();
    s.game.tick(kFrame);
    EXPECT_EQ(visited, std::vector<std::string>{c.to}) << "at once, without a wait";
    EXPECT_EQ(s.adverts().requests, c.adverts);
  }
}

}  // namespace
}  // namespace outposts::frontend_test
