// The battle HUD: pause and resume, the sound switch, the buttons that leave the battle,
// and its placement by screen shape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "PresentationFixture.h"
#include "game/PresentationFlags.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "results/hudManagaer.h"

namespace outposts {
namespace {

using presentation::Battle;

hudManagaer& hudOf(Battle& b) { return *b.object("HUD").get<hudManagaer>(); }

TEST(HudPause, EscapeTwicePausesAndResumes) {
  Battle b;
  b.game.prefs().setInt("soundEnabled", 1);
  b.open("scene12");
  Object& holder = b.object("pauseHolder");
  Object& overlay = b.object("pausePlane");
  EXPECT_EQ(holder.localPosition().y, -5.0f);
  EXPECT_FALSE(overlay.activeInHierarchy());

  b.pressKey(Key::Escape);  // the page moves in the frame after the toggle
  EXPECT_EQ(b.game.clock().timeScale(), 0.001f);
  EXPECT_EQ(b.game.listenerVolume(), 0.0f);
  EXPECT_TRUE(overlay.activeInHierarchy());
  EXPECT_EQ(hudOf(b).currentPage, hudManagaer::Page::PAUSE);
  EXPECT_EQ(holder.localPosition().y, 4.0f);
  EXPECT_EQ(b.interstitials(), 1u);
  EXPECT_FALSE(b.game.listenerPaused()) << "with sound on the listener follows the switch";

  b.pressKey(Key::Escape);
  EXPECT_EQ(b.game.clock().timeScale(), 1.0f);
  EXPECT_EQ(b.game.listenerVolume(), 1.0f);
  EXPECT_FALSE(overlay.activeInHierarchy());
  EXPECT_EQ(hudOf(b).currentPage, hudManagaer::Page::PLAY);
  EXPECT_EQ(holder.localPosition().y, -5.0f);
  EXPECT_EQ(b.interstitials(), 1u) << "only pausing asks for an advert";
}

TEST(HudPause, PageFollowsTheToggleOneFrameLater) {
  Battle b;
  b.open("scene12");
  Object& holder = b.object("pauseHolder");
  b.game.input().beginFrame();
  b.game.input().keyDown(Key::Escape);
  b.game.tick(presentation::kFrame);
  EXPECT_EQ(b.game.clock().timeScale(), 0.001f);
  EXPECT_EQ(holder.localPosition().y, -5.0f);
  b.frame();
  EXPECT_EQ(holder.localPosition().y, 4.0f);
}

TEST(HudPause, PauseButtonPausesAndResumeButtonResumes) {
  Battle b;
  b.open("scene12");
  b.tap("pauseBtn");
  EXPECT_EQ(b.game.clock().timeScale(), 0.001f);
  b.frame();
  b.tap("_resume");
  EXPECT_EQ(b.game.clock().timeScale(), 1.0f);
  b.frame();
  EXPECT_EQ(b.object("pauseHolder").localPosition().y, -5.0f);
}

// The speed button goes round 1x, 2x, 4x, shows the speed chosen, and composes with the
// pause: a speed chosen while paused waits, and resuming returns to the speed chosen.
TEST(HudSpeed, TheSpeedButtonCyclesShowsTheSpeedAndComposesWithThePause) {
  struct Tap {
    const char* button;
    float timeScale;  // after it
    const char* shown;
  };
  const Tap taps[] = {
      {"speedBtn", 2.0f, "2\u00d7"}, {"speedBtn", 4.0f, "4\u00d7"},  {"pauseBtn", 0.001f, "4\u00d7"},
      {"speedBtn", 0.001f, "1\u00d7"}, {"speedBtn", 0.001f, "2\u00d7"}, {"_resume", 2.0f, "2\u00d7"},
      {"speedBtn", 4.0f, "4\u00d7"}, {"speedBtn", 1.0f, "1\u00d7"},
  };
  Battle b;
  b.open("scene12");
  EXPECT_EQ(b.text("speedBtn label"), "1\u00d7");
  std::string done;
  for (const Tap& t : taps) {
    b.tap(t.button);
    b.frame();  // the pause page moves in a frame after its toggle
    done += std::string(" ") + t.button;
    EXPECT_FLOAT_EQ(b.game.clock().timeScale(), t.timeScale) << "after" << done;
    EXPECT_EQ(b.text("speedBtn label"), t.shown) << "after" << done;
  }
}

TEST(HudPause, GameTimeCrawlsWhilePaused) {
  Battle b;
  b.open("scene12");
  b.pressKey(Key::Escape);
  const float before = b.game.clock().time();
  b.frames(60);
  EXPECT_NEAR(b.game.clock().time() - before, 0.001f, 1e-5f);
}

TEST(HudSound, StartsFromTheStoredSwitch) {
  struct Case {
    int32_t stored;  // -1: absent
    bool on;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Battle b;
    if (c.stored >= 0) b.game.prefs().setInt("soundEnabled", c.stored);
    b.game.shared<MusicSoundFlag>().globalSoundPlayFlag = !c.on;
    b.open("scene12");
    EXPECT_EQ(b.game.shared<hudManagaer::Shared>().soundEnable, c.on);
    EXPECT_EQ(b.game.shared<MusicSoundFlag>().globalSoundPlayFlag, c.on);
    EXPECT_EQ(b.game.listenerPaused(), !c.on);
    EXPECT_EQ(b.object("_sound").get<Renderer>()->material.mainTexture, c.on ? "ui/sound_on" : "ui/sound_off");
  }
}

TEST(HudSound, SwitchWritesTheStoreAndTheMusicFlag) {
  Battle b;
  b.game.prefs().setInt("soundEnabled", 1);
  b.open("scene12");
  struct Step {
    int32_t stored;
    const char* picture;
  } steps[] = {{0, "ui/sound_off"}, {1, "ui/sound_on"}, {0, "ui/sound_off"}};
  for (const Step& s : steps) {
    b.tap("_sound");
    const bool on = s.stored == 1;
    EXPECT_EQ(b.game.prefs().getInt("soundEnabled"), s.stored);
    EXPECT_EQ(b.game.shared<MusicSoundFlag>().globalSoundPlayFlag, on);
    EXPECT_EQ(b.game.listenerPaused(), !on);
    EXPECT_EQ(b.object("_sound").get<Renderer>()->material.mainTexture, s.picture);
  }
  b.open("scene12");  // the next battle starts muted
  EXPECT_FALSE(b.game.shared<hudManagaer::Shared>().soundEnable);
}

TEST(HudSound, MutedBattleStaysSilentThroughPauseAndResume) {
  Battle b;
  b.open("scene12");  // no "soundEnabled": sound off
  b.pressKey(Key::Escape);
  EXPECT_TRUE(b.game.listenerPaused());
  b.pressKey(Key::Escape);
  EXPECT_TRUE(b.game.listenerPaused());
  EXPECT_EQ(b.game.listenerVolume(), 1.0f);
}

TEST(HudButtons, TheBackButtonFallsBackToTheConquestLevels) {
  Game game;
  EXPECT_EQ(backSceneOf(game.prefs()), "levelSelection-c#");
  game.prefs().setString("previousLevel", "scene14");
  EXPECT_EQ(backSceneOf(game.prefs()), "scene14");
}

TEST(HudButtons, LeaveAfterTheirShortWaitWithAnAdvert) {
  struct Case {
    const char* button;
    const char* previousLevel;
    std::vector<std::string> loads;
  } cases[] = {{"_replay", "", {"scene12"}},
               {"_menu", "", {"menu-c#"}},
               {"_back", "levelselect2", {"levelselect2"}},
               {"_back", "", {"levelSelection-c#"}},  // nothing stores "previousLevel": the level list
               {"winReply", "", {"scene12"}},
               {"winMenu", "", {"menu-c#"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + c.previousLevel);
    Battle b;
    if (*c.previousLevel) b.game.prefs().setString("previousLevel", c.previousLevel);
    b.open("scene12");
    if (!b.game.find(c.button)) {  // a scene's own copy of a HUD button, over the map's middle
      Object& extra = b.game.createObject(c.button);
      extra.setPosition({0.0f, 8.0f, 0.0f});
      extra.add<Renderer>();
      extra.add<BoxCollider>();
    }
    b.pressKey(Key::Escape);  // the pause page is where these buttons are
    b.loads.clear();
    b.tap(c.button);
    EXPECT_EQ(b.object(c.button).get<Renderer>()->material.color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(b.interstitials(), 1u);
    // 0.0002 s of game time at time scale 0.001 is 0.2 s of real time.
    b.frames(9);
    EXPECT_TRUE(b.loads.empty());
    b.frames(6);
    EXPECT_EQ(b.interstitials(), 2u);
    EXPECT_EQ(b.loads, c.loads);
  }
}

struct HudPlacementCase {
  int width, height;
  float x;  // NaN: stays where the scene placed it
};
const HudPlacementCase kHudPlacements[] = {
    {1280, 720, 9.24644f},  // 16:9: (1.7778 - 1.67) × 3.4 + 8.88
    {1650, 1000, 8.88f},   {1670, 1000, 8.88f}, {1610, 1000, 8.88f},
    {1600, 1000, 8.67f},   {1500, 1000, 8.37f}, {1550, 1000, 8.52f},
    {1330, 1000, NAN},     {2000, 1000, NAN},   {1490, 1000, NAN},
};

// A HUD at (3, 0.5, 2) that has run its first frame on a `width` × `height` screen.
Object& startedHud(Game& game, int width, int height) {
  game.screen().width = width;
  game.screen().height = height;
  Object& hud = game.createObject("HUD");
  hud.setLocalPosition({3.0f, 0.5f, 2.0f});
  hud.add<hudManagaer>();
  game.tick(presentation::kFrame);
  return hud;
}

void expectPlaced(const Object& hud, const HudPlacementCase& c) {
  const float expected = std::isnan(c.x) ? 3.0f : c.x;
  EXPECT_NEAR(hud.localPosition().x, expected, 1e-4f);
  EXPECT_EQ(hud.localPosition().y, 0.5f);
  EXPECT_EQ(hud.localPosition().z, 2.0f);
}

TEST(HudPlacement, ScreenShapeMovesTheHud) {
  for (const HudPlacementCase& c : kHudPlacements) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Game game;
    expectPlaced(startedHud(game, c.width, c.height), c);
  }
}

// Resized in play, from a shape the rule moves the HUD for (16:9) and from one it leaves
// alone (2:1): the HUD stands where a battle started on the new screen puts it, in the
// frame of the change.
TEST(HudPlacement, AResizedScreenPlacesTheHudAsAFreshStartWould) {
  for (const auto& [fromWidth, fromHeight] : {std::pair{1280, 720}, std::pair{2000, 1000}}) {
    for (const HudPlacementCase& c : kHudPlacements) {
      SCOPED_TRACE(std::to_string(fromWidth) + "x" + std::to_string(fromHeight) + " to " + std::to_string(c.width) +
                   "x" + std::to_string(c.height));
      Game game;
      Object& hud = startedHud(game, fromWidth, fromHeight);
      game.screen().width = c.width;
      game.screen().height = c.height;
      game.tick(presentation::kFrame);
      expectPlaced(hud, c);
    }
  }
}

TEST(HudPlacement, FinishedBattlePinsTheHud) {
  Battle b;
  b.game.screen().width = 1024;
  b.game.screen().height = 768;
  b.open("scene12");
  Object& hud = b.object("HUD");
  hud.setLocalPosition({1.0f, 2.0f, 3.0f});
  b.frame();
  EXPECT_EQ(hud.localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
  b.game.shared<gameManager::Shared>().GameIsFinished = true;
  b.frame();
  EXPECT_EQ(hud.localPosition(), glm::vec3(8.88f, 0.0f, 5.14f));
}

}  // namespace
}  // namespace outposts
