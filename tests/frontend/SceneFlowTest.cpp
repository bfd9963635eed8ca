// The scene flow of the front end: where each trigger leads, after which wait, with or
// without the loading fade, and the advert requests made on the way.
#include <gtest/gtest.h>

#include "FrontEndHarness.h"
#include "platform/Physics.h"
#include "platform/Render.h"

namespace outposts::frontend_test {
namespace {

using Requests = std::vector<std::string>;
// For cases in which no advert request may be made on the way, not even one to hide the banner.
const Requests kNone{};
const Requests kInterstitialThenHide{"interstitial", "hide banner"};

// One row of the table below: a starting scene, the script that triggers a leave, and what must be
// seen just before and just after the change.
struct TapCase {
  const char* from;
  const char* action;  // script lines
  const char* to;
  // Checked from both sides with a margin of 0.05 s: for 0.5 the old scene must still be up at
  // 0.45 s and the new one by 0.55 s.
  float waitSeconds;  // between the trigger and the change
  bool fades;
  // The whole list in order, so an extra, missing or swapped request fails the case.
  Requests adverts;
};

TEST(MenuFlow, EachTapLeadsToItsSceneAfterItsWait) {
  const TapCase cases[] = {
      {"menu", "tap MenuButton_01\n", "levelselect", 0.5f, true, kNone},
      {"quit", "tap MenuButton_02\n", "menu", 0.5f, true, kNone},
      {"levelselect", "tap MenuButton_10\n", "scene10", 0.5f, true, kInterstitialThenHide},
      {"levelselect", "tap MenuButton_18\n", "scene18", 0.5f, true, kInterstitialThenHide},
      {"levelselect", "tap MULTIPLAYER\n", "Multiplayer demo", 0.5f, true, kInterstitialThenHide},
      {"levelselect", "tap SINGLEWARS\n", "levelselect2", 0.5f, true, {"hide banner"}},
      {"levelselect", "click MenuButton_15\n", "scene15", 0.5f, true, kInterstitialThenHide},
      {"levelselect2", "tap MapButton_endless-01\n", "endless-01", 0.5f, true, {"interstitial"}},
      {"levelselect2", "tap BackButton\n", "levelselect", 0.15f, false, kNone},
      {"menu-c#", "tap ConquestButton_Levels\n", "levelSelection-c#", 0.5f, true, kNone},
      {"menu-c#", "tap ConquestButton_Demo\n", "Multiplayer demo", 0.5f, true, {"interstitial"}},
      {"menu-c#", "tap ConquestButton_Menu\n", "menu", 0.5f, true, kNone},
      {"levelSelection-c#", "tap LevelButton_11\n", "scene11", 0.5f, true, {"interstitial"}},
      {"levelSelection-c#", "tap BackButton\n", "menu-c#", 0.15f, false, kNone},
  };
  // A fresh harness for each row, so that neither requests nor saved levels carry over from the
  // row before.
  for (const TapCase& c : cases) {
    SCOPED_TRACE(std::string(c.from) + ": " + c.action);
    Harness h;
    // The ten values are in the store before the scene starts, so whatever reads them while
    // loading already finds them.
    for (int n = 1; n <= 10; ++n) h.game.prefs().setInt("SavedLevel" + std::to_string(n), 1);
    h.start(c.from);
    const std::string early = "wait " + std::to_string(c.waitSeconds - 0.05f) + "\n";
    // An empty string from play means that the script ran through; anything else ends the test
    // here and is printed as the reason.
    ASSERT_EQ(h.play(std::string(c.action) + early), "");
    EXPECT_EQ(h.game.activeSceneName(), c.from) << "the scene changes only after its wait";
    // Looked at while the old scene is still up, since the plane of the next scene starts out of
    // sight again, whether or not this leave faded.
    if (c.fades) {
      EXPECT_FLOAT_EQ(h.planeHeight(), 7.5f) << "the loading plane comes in front";
      EXPECT_GT(h.planeAlpha(), 0.0f);
    } else {
      EXPECT_FLOAT_EQ(h.planeHeight(), -3.0f) << "this leave does not fade";
      EXPECT_FLOAT_EQ(h.planeAlpha(), 0.0f);
    }
    ASSERT_EQ(h.play("wait 0.1\n"), "");
    EXPECT_EQ(h.game.activeSceneName(), c.to);
    EXPECT_EQ(h.adverts().requests, c.adverts);
  }
}

// Opacity grows by 2 a second: 0.25 s gives 0.5, and 0.45 s in all gives 0.9. One frame of a
// sixtieth adds about 0.033, so the tolerance of 0.05 allows one frame of slack but not two.
TEST(FadePlane, TurnsOpaqueInHalfASecond) {
  Harness h;
  h.start("menu");
  EXPECT_FLOAT_EQ(h.planeHeight(), -3.0f);
  EXPECT_FLOAT_EQ(h.planeAlpha(), 0.0f);
  ASSERT_EQ(h.play("tap MenuButton_01\nwait 0.25\n"), "");
  EXPECT_NEAR(h.planeAlpha(), 0.5f, 0.05f);
  ASSERT_EQ(h.play("wait 0.2\n"), "");
  EXPECT_NEAR(h.planeAlpha(), 0.9f, 0.05f);
  EXPECT_EQ(h.game.activeSceneName(), "menu");
  ASSERT_EQ(h.play("wait 0.1\n"), "");
  ASSERT_EQ(h.game.activeSceneName(), "levelselect");
  EXPECT_FLOAT_EQ(h.planeHeight(), -3.0f) << "the next scene's plane starts out of sight";
  EXPECT_FLOAT_EQ(h.planeAlpha(), 0.0f);
}

TEST(MenuFlow, ThePressedButtonTakesThePressedScale) {
  Harness h;
  h.start("menu");
  Object* button = h.game.find("MenuButton_01");
  ASSERT_NE(button, nullptr);
  // A copy taken before the tap; the comparison after it shows that the button did not have the
  // pressed scale from the start.
  const glm::vec3 rest = button->localScale();
  // No wait follows the tap, so the menu is still up and the button pointer still good; the scene
  // would change half a second later.
  ASSERT_EQ(h.play("tap MenuButton_01\n"), "");
  EXPECT_NE(rest, button->localScale());
  EXPECT_EQ(button->localScale(), glm::vec3(6.8f, 0.001f, 2.2f));
  EXPECT_EQ(h.audio().countOf("play", "tap"), 1u);
}

struct EscapeCase {
  const char* from;
  const char* to;
  // True when the leave asks for an interstitial, which then happens again in each frame that the
  // key is held.
  bool interstitialEachFrame;
};

TEST(MenuFlow, HoldingEscapeLeavesHalfASecondAfterTheFirstFrame) {
  const EscapeCase cases[] = {
      {"menu", "quit", true},
      {"levelselect", "menu", false},
      {"menu-c#", "menu", true},  // BACKTOMENU
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.from);
    Harness h;
    h.start(c.from);
    constexpr int kHeld = 20;  // a third of a second: each frame starts another leave
    h.holdKey(Key::Escape, kHeld);
    // The half second is 30 frames. Taking off the 20 held, one more and a margin of 3 leaves 6 to
    // play, which ends just short of the change.
    h.frames(30 - kHeld - 1 - 3);
    EXPECT_EQ(h.game.activeSceneName(), c.from);
    EXPECT_FLOAT_EQ(h.planeHeight(), 7.5f);
    // Six frames cross that margin of 3 and end about 3 past the half second. If each later leave
    // restarted the wait, the change would come only some 30 frames after the last held one, and
    // the old scene would still be up here.
    h.frames(6);
    EXPECT_EQ(h.game.activeSceneName(), c.to) << "the first leave decides, the later ones do not delay it";
    // Round brackets choose the constructor of a count and a value: 20 equal requests, or an empty
    // list for a count of 0.
    const Requests expected(c.interstitialEachFrame ? kHeld : 0, "interstitial");
    EXPECT_EQ(h.adverts().requests, expected);
  }
}

TEST(MenuFlow, EscapeLeavesTheMoreMapsAtOnceWithoutAFade) {
  Harness h;
  h.start("levelselect2");
  // The script has no wait, unlike the Back button of the same scene, which takes 0.15 s.
  ASSERT_EQ(h.play("key escape\n"), "");
  EXPECT_EQ(h.game.activeSceneName(), "levelselect");
  EXPECT_EQ(h.visited, (std::vector<std::string>{"levelselect2", "levelselect"}));
}

TEST(MenuFlow, TheQuitMenuIgnoresEscapeAndItsQuitButtonEndsTheGame) {
  Harness h;
  h.start("quit");
  // Sixty frames are a full second, twice the wait of the other menus, so a delayed leave would
  // show as well.
  h.holdKey(Key::Escape, 60);
  EXPECT_EQ(h.game.activeSceneName(), "quit");
  EXPECT_TRUE(h.adverts().requests.empty());
  ASSERT_EQ(h.play("tap MenuButton_01\n"), "");
  EXPECT_TRUE(h.game.quitRequested());
}

TEST(MenuFlow, TapsOnNothingOrOnOtherObjectsDoNothing) {
  const char* scenes[] = {"menu", "quit", "levelselect", "levelselect2", "menu-c#", "levelSelection-c#"};
  for (const char* scene : scenes) {
    SCOPED_TRACE(scene);
    Harness h;
    // The wait of 1 s in the script outlasts the longest wait of a tap, 0.5 s, so a leave started
    // by mistake would have finished before the checks.
    h.start(scene);
    // The top-left corner is background; the title is text without a collider.
    ASSERT_EQ(h.play("tap 5 715\nclick 5 715\nwait 1\n"), "");
    EXPECT_EQ(h.game.activeSceneName(), scene);
    EXPECT_TRUE(h.adverts().requests.empty());
    EXPECT_TRUE(h.opener().opened.empty());
  }
}

TEST(SplashScreen, ShowsThreeSecondsThenTheMenuWithoutAFade) {
  Harness h;
  h.start("splash");
  Object* spinner = h.game.find("LoadingSpinner");
  ASSERT_NE(spinner, nullptr);
  Object* picture = spinner->child(0);
  ASSERT_NE(picture, nullptr);
  for (int frame = 0; frame < 3; ++frame) {
    const glm::vec3 before = picture->right();
    h.frames(1);
    // The angle between the old and new right vectors. Rounding can push the dot product of two
    // unit vectors slightly past 1, where acos gives NaN, hence the clamp. The result has no sign,
    // so the direction of the turn is not checked.
    const float turned = glm::degrees(std::acos(glm::clamp(glm::dot(before, picture->right()), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, 5.0f, 0.01f);
    EXPECT_NEAR(picture->up().y, 1.0f, 1e-4f) << "the picture turns flat, facing the camera";
  }
  // With the three frames above this makes about 2.95 s, just short of the three seconds; the 0.2
  // s further on passes them.
  ASSERT_EQ(h.play("wait 2.9\n"), "");
  EXPECT_EQ(h.game.activeSceneName(), "splash");
  EXPECT_FLOAT_EQ(h.planeAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(h.planeHeight(), -3.0f);
  ASSERT_EQ(h.play("wait 0.2\n"), "");
  EXPECT_EQ(h.game.activeSceneName(), "menu");
  EXPECT_TRUE(h.adverts().requests.empty());
}

TEST(FrontEndScenes, TheCatalogueFollowsTheBuildOrder) {
  Harness h;
  std::vector<std::string> names;
  for (const auto& definition : h.game.scenes().all()) names.push_back(definition.name);
  auto at = [&](const std::string& name) { return h.game.scenes().indexOf(name); };
  // Must hold before the first four names are copied out, or the range would run past the end of
  // the vector.
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"splash", "menu", "quit", "levelselect"}));
  for (int level = 12; level <= 18; ++level) {
    // A negative index means that the catalogue lacks the scene. A pair with a gap in it is
    // skipped, so only levels that are both present must be neighbours.
    if (at("scene" + std::to_string(level)) < 0 || at("scene" + std::to_string(level - 1)) < 0) continue;
    EXPECT_EQ(at("scene" + std::to_string(level)), at("scene" + std::to_string(level - 1)) + 1);
  }
  ASSERT_GE(at("scene11"), 4);
  EXPECT_LT(at("scene18"), at("levelselect2"));
  EXPECT_LT(at("levelselect2"), at("endless-01"));
  EXPECT_LT(at("levelselect2"), at("menu-c#"));
  EXPECT_EQ(at("menu-c#") + 1, at("levelSelection-c#"));
  EXPECT_EQ(at("levelSelection-c#") + 1, at("Multiplayer demo"));
  for (const std::string& name : names)
    if (name.find("Two") != std::string::npos) {
      EXPECT_GT(at(name), at("endless-01")) << name;
      EXPECT_LT(at(name), at("menu-c#")) << name;
    }
}

TEST(FrontEndScenes, EveryButtonSaysWhatItDoesInFlatText) {
  const char* scenes[] = {"menu", "quit", "levelselect", "levelselect2", "menu-c#", "levelSelection-c#"};
  for (const char* scene : scenes) {
    SCOPED_TRACE(scene);
    Harness h;
    h.start(scene);
    int buttons = 0;
    for (const auto& object : h.game.objects()) {
      // What remains counts as a button: present, active and with a collider to hit. Lock covers
      // have colliders too but carry no label, so they are left out by the start of their name.
      if (object->isRemoved() || !object->activeInHierarchy() || !object->get<BoxCollider>() ||
          object->name().rfind("LockCover_", 0) == 0)
        continue;  // a hidden button (a scroll arrow with nothing past it) is not on the screen
      ++buttons;
      Object* label = h.game.find(object->name() + " label");
      ASSERT_NE(label, nullptr) << object->name();
      auto* text = label->get<TextMesh>();
      ASSERT_NE(text, nullptr);
      EXPECT_FALSE(text->text.empty()) << object->name();
      EXPECT_NEAR(label->up().z, 1.0f, 1e-4f) << "letters lie flat, tops towards the top of the screen";
      // The result may be empty, so it is tested before its coordinates are compared with the 1280
      // by 720 screen. Only the button's centre is checked, not its edges.
      auto point = h.game.physics().worldToScreenPoint(object->position());
      ASSERT_TRUE(point);
      EXPECT_GE(point->x, 0.0f);
      EXPECT_LE(point->x, 1280.0f);
      EXPECT_GE(point->y, 0.0f);
      EXPECT_LE(point->y, 720.0f);
    }
    // Without this, a scene in which the filter above lets nothing through would pass with no
    // button examined.
    EXPECT_GT(buttons, 0);
  }
}

}  // namespace
}  // namespace outposts::frontend_test
