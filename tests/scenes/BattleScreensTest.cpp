// Every shipped conquest map on every screen shape, from a phone held upright to a wide
// desktop: each base's face and counter are drawn inside the screen with room to spare, a
// tap where a base is drawn picks that base, the HUD's buttons lie inside the screen and
// clear of each other, of the clock and of every counter, and the results panel, once
// shown, lies inside the screen with buttons a finger can hit.
//
// Everything is measured where the player sees it: world boxes projected through the main
// camera to pixels. Texts are boxed by their line height and a character at most 0.6 of it
// wide (the game's font is narrower), which is all a headless test can know of a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "../battle/MatchFixture.h"
#include "../battle/ShippedMaps.h"
#include "../results/PresentationFixture.h"
#include "battle/baseManager.h"
#include "battle/botPlayer.h"
#include "battle/globalTouchManager.h"
#include "platform/Camera.h"
#include "platform/GroundView.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/StateDigest.h"
#include "scenes/BattleViewBox.h"
#include "scenes/MapLoader.h"

namespace outposts {
namespace {

using presentation::Battle;

struct ScreenCase {
  const char* name;
  int width, height;
  float density;  // pixels per point
};

const ScreenCase kScreens[] = {
    {"1280x720", 1280, 720, 1.0f}, {"1920x1080", 1920, 1080, 1.0f}, {"800x600", 800, 600, 1.0f},
    {"1024x768", 1024, 768, 1.0f}, {"2560x1080", 2560, 1080, 1.0f}, {"720x1280", 720, 1280, 1.0f},
    {"1080x2340_density_3", 1080, 2340, 3.0f},
};

void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.name; }

// A rectangle of the screen, pixels from the bottom-left.
struct Pixels {
  glm::vec2 min{1e9f}, max{-1e9f};
  void add(glm::vec2 p) { min = glm::min(min, p), max = glm::max(max, p); }
  bool overlaps(const Pixels& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
  glm::vec2 size() const { return max - min; }
};

std::ostream& operator<<(std::ostream& out, const Pixels& r) {
  return out << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
}

class Screen {
 public:
  Screen(Game& game, const ScreenCase& screen) : game_(game), screen_(screen) {}

  Camera& camera() const { return *Camera::main(game_); }
  glm::vec2 at(glm::vec3 world) const { return glm::vec2(camera().worldToScreenPoint(world)); }

  // The drawn square of a point with a half-size along the screen's right and up.
  Pixels square(glm::vec3 centre, float half) const {
    const GroundView view = groundViewOf(camera());
    Pixels r;
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) r.add(at(centre + view.right() * (sx * half) + view.up() * (sy * half)));
    return r;
  }

  Pixels collider(const Object& o) const {
    const Box box = std::get<Box>(o.get<BoxCollider>()->worldShape());
    Pixels r;
    for (float x : {-1.0f, 1.0f})
      for (float y : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) r.add(at(box.center + box.rotation * (box.halfExtents * glm::vec3(x, y, z))));
    return r;
  }

  // A text's box: its lines tall, a character 0.6 of a line wide, placed by its anchor.
  Pixels text(const Object& o) const {
    const TextMesh& t = *o.get<TextMesh>();
    size_t lines = 1, longest = 0, run = 0;
    for (char c : t.text) {
      if (c == '\n') ++lines, run = 0;
      else longest = std::max(longest, ++run);
    }
    const float line = t.characterSize * 0.1f * static_cast<float>(t.fontSize > 0 ? t.fontSize : 10);
    const glm::vec2 size{0.6f * line * static_cast<float>(longest), line * static_cast<float>(lines)};
    const float column = t.anchor == TextAnchor::MiddleCenter || t.anchor == TextAnchor::UpperCenter ||
                                 t.anchor == TextAnchor::LowerCenter
                             ? 0.5f
                         : t.anchor == TextAnchor::MiddleRight || t.anchor == TextAnchor::UpperRight ||
                                 t.anchor == TextAnchor::LowerRight
                             ? 1.0f
                             : 0.0f;
    const float row = t.anchor == TextAnchor::UpperLeft || t.anchor == TextAnchor::UpperCenter ||
                              t.anchor == TextAnchor::UpperRight
                          ? 1.0f
                      : t.anchor == TextAnchor::MiddleLeft || t.anchor == TextAnchor::MiddleCenter ||
                              t.anchor == TextAnchor::MiddleRight
                          ? 0.5f
                          : 0.0f;
    const glm::vec2 origin{-column * size.x, -row * size.y};
    Pixels r;
    for (float x : {0.0f, 1.0f})
      for (float y : {0.0f, 1.0f}) r.add(at(o.transformPoint(glm::vec3(origin + size * glm::vec2(x, y), 0.0f))));
    return r;
  }

  // Inside the screen with `margin` pixels to spare on every side.
  bool inside(const Pixels& r, float margin = 0.0f) const {
    return r.min.x >= margin && r.min.y >= margin && r.max.x <= static_cast<float>(screen_.width) - margin &&
           r.max.y <= static_cast<float>(screen_.height) - margin;
  }
  float pixelsPerUnit() const { return groundViewOf(camera()).pixelsPerUnit(); }
  // 9 mm in pixels at the screen's density (less a rounding's worth).
  float touchTarget() const { return kTouchTargetPoints * screen_.density * 0.999f; }

 private:
  Game& game_;
  ScreenCase screen_;
};

void setScreen(Game& game, const ScreenCase& screen) {
  game.screen().width = screen.width;
  game.screen().height = screen.height;
  game.screen().dpiScale = screen.density;
}

// Taps each base where it is drawn, through Input, and checks that the tap picked it (and
// selected it when it is the player's), clearing the selection after each.
void tapEveryBase(Battle& b) {
  auto& selection = b.game.shared<globalTouchManager::Shared>();
  // On a map that plays itself the computer's taps would change the selection between ours.
  for (const auto& o : b.game.objects())
    if (auto* bot = o->get<botPlayer>()) bot->setEnabled(false);
  globalTouchManager::deactiveSelection(b.game);
  for (Object* base : b.game.findAllWithTag("Base")) {
    SCOPED_TRACE(base->name());
    const glm::vec2 point = glm::vec2(Camera::main(b.game)->worldToScreenPoint(base->position()));
    b.game.input().beginFrame();
    b.game.input().touchBegan(1, point);
    b.game.tick(presentation::kFrame);
    b.game.input().beginFrame();
    b.game.input().touchEnded(1, point);
    b.game.tick(presentation::kFrame);
    EXPECT_EQ(selection.objectTapped.get(), base);
    if (base->get<baseManager>()->baseAlliance == baseSide::captured) {
      EXPECT_EQ(selection.selectedBase.get(), base);
      EXPECT_EQ(selection.selectionLevel, 1);
    }
    globalTouchManager::deactiveSelection(b.game);
  }
}

class BattleScreens : public testing::TestWithParam<std::tuple<std::string, ScreenCase>> {
 protected:
  void SetUp() override {
    setScreen(b.game, std::get<1>(GetParam()));
    registerMapScenes(b.game.scenes(), std::string(OUTPOSTS_ASSET_DIR) + "/maps");
    load();
  }

  // Loads the map afresh and plays its first frame.
  void load() {
    const std::string& map = std::get<0>(GetParam());
    b.game.loadScene(map);
    b.frame();
    ASSERT_EQ(b.game.activeSceneName(), map);
  }

  std::vector<Object*> bases() { return b.game.findAllWithTag("Base"); }
  Object& counterOf(Object& base) { return *base.findChild("populationCounter"); }
  // The face of a base: its disc inside the rim.
  Pixels faceOf(const Screen& screen, Object& base) {
    return screen.square(base.position(), 0.5f * base.localScale().x * kBaseFaceFraction);
  }

  Battle b;
};

TEST_P(BattleScreens, EveryBaseAndItsCounterAreDrawnInsideTheScreen) {
  const Screen screen(b.game, std::get<1>(GetParam()));
  const float margin = kBattleViewMargin * screen.pixelsPerUnit() * 0.99f;
  for (Object* base : bases()) {
    SCOPED_TRACE(base->name());
    EXPECT_TRUE(screen.inside(faceOf(screen, *base), margin)) << faceOf(screen, *base);
    const Pixels counter = screen.text(counterOf(*base));
    EXPECT_TRUE(screen.inside(counter, margin)) << counter;
    // A base whose whole disc the 16:9 screen shows is shown whole on every screen.
    const float radius = 0.5f * base->localScale().x;
    const glm::vec3 at = base->position();
    if (std::abs(at.x) + radius <= kDesignHalfWidth && std::abs(at.z) + radius <= kDesignHalfHeight) {
      const Pixels disc = screen.square(at, radius);
      EXPECT_TRUE(screen.inside(disc)) << "the whole disc at " << disc;
    }
  }
}

TEST_P(BattleScreens, ATapWhereABaseIsDrawnPicksThatBase) { tapEveryBase(b); }

TEST_P(BattleScreens, TheHudButtonsAreInsideTheScreenAndClearOfTheBattle) {
  const Screen screen(b.game, std::get<1>(GetParam()));
  const Pixels pause = screen.collider(b.object("pauseBtn"));
  const Pixels sound = screen.collider(b.object("_sound"));
  const Pixels speed = screen.collider(b.object("speedBtn"));
  const Pixels clock = screen.text(b.object("GUIClockText"));
  for (const Pixels& r : {pause, sound, speed, clock}) EXPECT_TRUE(screen.inside(r)) << r;
  EXPECT_FALSE(pause.overlaps(sound)) << pause << " and " << sound;
  EXPECT_FALSE(speed.overlaps(pause) || speed.overlaps(sound)) << "the speed button " << speed;
  EXPECT_FALSE(clock.overlaps(pause) || clock.overlaps(sound) || clock.overlaps(speed)) << "the clock " << clock;
  for (const Pixels& r : {pause, sound, speed})
    EXPECT_GE(std::min(r.size().x, r.size().y), screen.touchTarget()) << r;
  for (Object* base : bases()) {
    const Pixels counter = screen.text(counterOf(*base));
    EXPECT_FALSE(counter.overlaps(pause) || counter.overlaps(sound) || counter.overlaps(clock) ||
                 counter.overlaps(speed))
        << "the counter of " << base->name() << " at " << counter;
  }
}

TEST_P(BattleScreens, TheResultsPanelIsShownInsideTheScreen) {
  for (const char* result : {"WIN", "LOSE"}) {
    SCOPED_TRACE(result);
    load();
    presentation::Outcome outcome;
    outcome.result = result;
    b.finishAndReveal(outcome);
    const Screen screen(b.game, std::get<1>(GetParam()));
    std::vector<Pixels> buttons;
    for (const char* name : {"__backToMenu", "__reloadLevel", "__nextLevel"}) {
      Object& button = b.object(name);
      if (!button.activeInHierarchy()) continue;
      const Pixels r = screen.collider(button);
      EXPECT_TRUE(screen.inside(r)) << name << " at " << r;
      EXPECT_GE(std::min(r.size().x, r.size().y), screen.touchTarget()) << name << " at " << r;
      for (const Pixels& other : buttons) EXPECT_FALSE(r.overlaps(other)) << name << " at " << r;
      buttons.push_back(r);
    }
    EXPECT_EQ(buttons.size(), std::string(result) == "WIN" ? 3u : 2u);
    // The backdrop, a quad of 1 x 1 under the panel's scale, covers the whole screen.
    const Object& panel = b.object("winPlane");
    Pixels backdrop;
    for (float x : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) backdrop.add(screen.at(panel.transformPoint(glm::vec3(x, 0.0f, z))));
    EXPECT_TRUE(backdrop.min.x <= 0.0f && backdrop.min.y <= 0.0f && backdrop.max.x >= float(std::get<1>(GetParam()).width) &&
                backdrop.max.y >= float(std::get<1>(GetParam()).height))
        << "the backdrop at " << backdrop;
    for (const auto& o : b.game.objects()) {
      if (!o->activeInHierarchy() || !o->get<TextMesh>() || !o->parent()) continue;
      if (o->name() == "GUIClockText" || o->name() == "Wave3DText") continue;
      bool onPanel = false;
      for (const Object* up = o->parent(); up; up = up->parent()) onPanel |= up->name() == "holder";
      if (onPanel) {
        EXPECT_TRUE(screen.inside(screen.text(*o))) << o->name() << " at " << screen.text(*o);
      }
    }
  }
}

std::string caseName(const testing::TestParamInfo<std::tuple<std::string, ScreenCase>>& info) {
  std::string name = std::get<0>(info.param) + "_on_" + std::get<1>(info.param).name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryMapOnEveryScreen, BattleScreens,
                         testing::Combine(testing::ValuesIn(shipped::maps()), testing::ValuesIn(kScreens)),
                         caseName);

// A window resized or a phone turned mid-battle: the next frame shows the battle fitted to
// the new screen, taps meet the bases where they are now drawn, the battle goes on where it
// was, and turning back gives the 16:9 view exactly as it was.
TEST(BattleScreenChange, RefitsTheBattleAtOnceAndLosesNothing) {
  Battle b;
  setScreen(b.game, kScreens[0]);
  registerMapScenes(b.game.scenes(), std::string(OUTPOSTS_ASSET_DIR) + "/maps");
  b.game.loadScene("scene18");
  b.seconds(3.0);
  Camera& camera = *Camera::main(b.game);
  const float landscapeSize = camera.orthographicSize;
  std::vector<glm::vec2> landscape;
  for (Object* base : b.game.findAllWithTag("Base")) landscape.push_back(glm::vec2(camera.worldToScreenPoint(base->position())));
  const std::string clock = b.text("GUIClockText");

  for (const ScreenCase& screen : {kScreens[5], kScreens[6], kScreens[2]}) {
    SCOPED_TRACE(screen.name);
    setScreen(b.game, screen);
    b.frame();
    const Screen view(b.game, screen);
    for (Object* base : b.game.findAllWithTag("Base")) {
      const Pixels face = view.square(base->position(), 0.5f * base->localScale().x * kBaseFaceFraction);
      EXPECT_TRUE(view.inside(face)) << base->name() << " at " << face;
    }
    // The pause button stays inside, in the top-right corner.
    const Pixels pause = view.collider(b.object("pauseBtn"));
    EXPECT_TRUE(view.inside(pause)) << pause;
    EXPECT_GT(pause.min.x, 0.6f * static_cast<float>(screen.width)) << pause;
    EXPECT_GT(pause.min.y, 0.6f * static_cast<float>(screen.height)) << pause;
    tapEveryBase(b);
  }
  EXPECT_EQ(b.game.activeSceneName(), "scene18");
  EXPECT_GT(b.text("GUIClockText"), clock);  // the clock ran on from "00 : 03"

  setScreen(b.game, kScreens[0]);
  b.frame();
  EXPECT_EQ(camera.orthographicSize, landscapeSize);
  EXPECT_EQ(groundTurnOf(&camera), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  size_t i = 0;
  for (Object* base : b.game.findAllWithTag("Base"))
    EXPECT_EQ(glm::vec2(camera.worldToScreenPoint(base->position())), landscape[i++]) << base->name();

  // A selected base keeps its ring under it, turned with the view, through a turn and back.
  Object* own = nullptr;
  for (Object* base : b.game.findAllWithTag("Base"))
    if (base->get<baseManager>()->baseAlliance == baseSide::captured) own = base;
  ASSERT_NE(own, nullptr);
  const glm::vec2 point = glm::vec2(camera.worldToScreenPoint(own->position()));
  b.game.input().beginFrame();
  b.game.input().touchBegan(1, point);
  b.game.tick(presentation::kFrame);
  b.game.input().beginFrame();
  b.game.input().touchEnded(1, point);
  b.game.tick(presentation::kFrame);
  ASSERT_EQ(b.game.shared<globalTouchManager::Shared>().selectionCircleTarget.get(), own);
  for (const ScreenCase& screen : {kScreens[5], kScreens[0]}) {
    SCOPED_TRACE(screen.name);
    setScreen(b.game, screen);
    b.frame();
    const glm::quat turn = groundTurnOf(&camera);
    const Object& ring = b.object("SelectionCircle");
    EXPECT_LT(glm::length(ring.rotation() * glm::vec3(1.0f, 0.0f, 0.0f) - turn * glm::vec3(1.0f, 0.0f, 0.0f)), 1e-4f);
    EXPECT_LT(glm::distance(ring.position(), own->position() - turn * glm::vec3(0.0f, 0.05f, 0.35f)), 1e-4f);
  }
}

// Two peers of a network match, one on a desktop and one on a phone that is turned and
// turned back: each fits the battle to its own screen, and the state they compare stays the
// same frame for frame (a match's view stays straight, and what the screen sizes is one
// screen's).
TEST(BattleScreenChange, PeersOfAMatchOnDifferentScreensKeepOneState) {
  match::Peer desktop("scene18", 7, 0);
  match::Peer phone("scene18", 7, 0);
  setScreen(desktop.game, kScreens[0]);
  const ScreenCase phoneScreens[] = {kScreens[5], kScreens[6], kScreens[3], kScreens[4]};
  for (int second = 0; second < 24; ++second) {
    setScreen(phone.game, phoneScreens[(second / 6) % 4]);
    for (int frame = 0; frame < 60; ++frame) {
      desktop.frame();
      phone.frame();
    }
    ASSERT_EQ(stateDigest(desktop.game), stateDigest(phone.game)) << "after " << second + 1 << " s";
  }
  EXPECT_FALSE(match::columnsOf(phone.game).empty() && desktop.game.findAllWithTag("Troop").empty())
      << "the seat bots played nothing";
  EXPECT_EQ(groundTurnOf(Camera::main(phone.game)), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace outposts
