// The castle bomb in a shipped level, as the player uses it: a quick click on the "Bomb"
// button, the blast circle on the ground under the pointer while aiming, and the blast —
// its picture and its boom — where the next click falls, gone after its time.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <glm/geometric.hpp>

#include "castle/CastleState.h"
#include "castle/CharacterManager.h"
#include "castle/Manager.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Services.h"
#include "platform/UI.h"
#include "scenes/LevelFile.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;
const std::string kLevel = "scene2";  // scene1 opens with its tutorial pages

class LevelBombTest : public testing::Test {
 protected:
  void SetUp() override {
    registerScenes(game, shippedData());
    game.loadScene(kLevel);
    frame();
    ASSERT_EQ(game.activeSceneName(), kLevel);
    const LevelReadResult read = readLevelFile(OUTPOSTS_ASSET_DIR "/levels/" + kLevel + ".json", kLevel);
    ASSERT_TRUE(read.ok());
    range = read.level.bomb.range;
    game.find("Manager")->get<Manager>()->startGame();
    for (int i = 0; i < 600 && !game.find("Game panel"); ++i) frame();
    ASSERT_NE(game.find("Game panel"), nullptr) << "the start panel never faded";
    zoomUntilTheGroundLiesUnderTheBombButton();
    roster().bombProgress = 1.0f;
    frame();  // the full bar unlocks the button
  }

  CharacterManager& roster() { return *game.find("Manager")->get<CharacterManager>(); }
  int gold() { return game.shared<CharacterState>().gold; }
  RecordingAudio& audio() { return static_cast<RecordingAudio&>(game.audio()); }
  glm::vec2 screenOf(glm::vec3 world) { return *game.physics().worldToScreenPoint(world); }
  glm::vec2 bombButton() { return game.find("Bomb button")->get<UIButton>()->screenRect().center(); }
  bool groundUnder(glm::vec2 point) {
    const std::optional<RaycastHit> hit = game.physics().raycastFromScreen(point);
    return hit && hit->object->tag() == "Battle ground";
  }
  // Moved along its view as the wheel moves it: a click on the button then also sees the
  // ground through it, which the interface's cancel rule looks at.
  void zoomUntilTheGroundLiesUnderTheBombButton() {
    Object& camera = Camera::main(game)->object();
    for (int i = 0; i < 200 && !groundUnder(bombButton()); ++i) camera.translate(camera.forward() * 0.5f);
    ASSERT_TRUE(groundUnder(bombButton()));
  }

  // Frames in which the gold is watched: a unit bought would show as a fall.
  void frame() {
    const int before = game.shared<CharacterState>().gold;
    game.tick(kFrame);
    game.input().beginFrame();
    goldFell = goldFell || game.shared<CharacterState>().gold < before;
  }
  void pointAt(glm::vec2 point) {
    game.input().mouseMoved(point);
    frame();
  }
  void quickClick(glm::vec2 point) {
    game.input().mouseMoved(point);
    game.input().mouseButtonDown(MouseButton::Primary);
    game.input().mouseButtonUp(MouseButton::Primary);
    frame();
  }
  void click(glm::vec2 point) {
    game.input().mouseMoved(point);
    game.input().mouseButtonDown(MouseButton::Primary);
    frame();
    game.input().mouseButtonUp(MouseButton::Primary);
    frame();
  }
  Object* blastCircle() {
    Object* circle = game.find("Blast circle");
    return circle && circle->activeInHierarchy() ? circle : nullptr;
  }

  Game game;
  float range = 0.0f;
  bool goldFell = false;
};

TEST_F(LevelBombTest, AQuickClickArmsItTheCircleFollowsThePointerAndTheBlastFallsWhereClicked) {
  quickClick(bombButton());
  ASSERT_TRUE(roster().isPlacingBomb) << "armed and cancelled by the same click";
  EXPECT_EQ(blastCircle(), nullptr) << "no circle while the pointer is on the button";

  for (const glm::vec3 aim : {glm::vec3(-6.0f, 0.0f, 4.0f), glm::vec3(5.0f, 0.0f, -2.0f)}) {
    pointAt(screenOf(aim));
    Object* circle = blastCircle();
    ASSERT_NE(circle, nullptr) << "the circle shows while aiming";
    EXPECT_NEAR(circle->position().x, aim.x, 0.1f);
    EXPECT_NEAR(circle->position().z, aim.z, 0.1f);
    EXPECT_GT(circle->position().y, 0.0f) << "on the ground, not under it";
    EXPECT_LT(circle->position().y, 0.2f) << "on the ground, not over the units";
    const Renderer* ring = circle->get<Renderer>();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->mesh, "ring");
    EXPECT_FLOAT_EQ(circle->lossyScale().x * 0.5f, range * 0.5f) << "the ring's rim is the bomb's reach";
  }

  const glm::vec3 target{5.0f, 0.0f, -2.0f};
  const int before = gold();
  click(screenOf(target));
  EXPECT_FALSE(roster().isPlacingBomb);
  EXPECT_EQ(blastCircle(), nullptr) << "the circle goes when the bomb falls";
  EXPECT_TRUE(game.findAllWithTag("Knight").empty()) << "the field click bought a unit";
  EXPECT_FALSE(goldFell) << "gold went on a unit";
  EXPECT_GE(gold(), before);

  Object* blast = game.find("Explosion");
  ASSERT_NE(blast, nullptr);
  EXPECT_LT(glm::distance(blast->position(), target), 0.1f) << "the blast falls where the field was clicked";
  const Renderer* burst = blast->getInChildren<Renderer>();
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->material.mainTexture, "fx/burst");
  EXPECT_FLOAT_EQ(burst->object().lossyScale().x, range) << "the burst covers what the bomb reaches";
  EXPECT_EQ(audio().countOf("oneshot", "sfx/boom"), 1u) << "the blast's boom is asked for";

  const ObjectRef held(blast);
  for (int i = 0; i < 54; ++i) frame();  // 0.9 s
  EXPECT_TRUE(held) << "the blast shows for a second";
  for (int i = 0; i < 12; ++i) frame();
  EXPECT_FALSE(held) << "the blast is removed after its second";
}

// A point of the unit buttons' panel itself (between its buttons) with the ground seen
// through it; none when the panel hides no ground.
std::optional<glm::vec2> panelPointOverGround(Game& game) {
  Object* panel = game.find("Character panel");
  if (!panel) return std::nullopt;
  const Rect r = panel->get<UIRect>()->screenRect();
  for (float y = r.y + 2.0f; y < r.y + r.height; y += 4.0f)
    for (float x = r.x + 2.0f; x < r.x + r.width; x += 4.0f) {
      const UIRect* top = game.ui().elementAt({x, y});
      const std::optional<RaycastHit> hit = game.physics().raycastFromScreen({x, y});
      if (top && &top->object() == panel && hit && hit->object->tag() == "Battle ground") return glm::vec2{x, y};
    }
  return std::nullopt;
}

TEST_F(LevelBombTest, AQuickClickOnTheInterfaceWhileAimingCancelsItAndTakesTheCircleAway) {
  const std::optional<glm::vec2> panel = panelPointOverGround(game);
  ASSERT_TRUE(panel.has_value());
  quickClick(bombButton());
  pointAt(screenOf({0.0f, 0.0f, 0.0f}));
  ASSERT_NE(blastCircle(), nullptr);

  quickClick(*panel);
  EXPECT_FALSE(roster().isPlacingBomb);
  EXPECT_EQ(roster().bombProgress, 1.0f) << "the loading bar stays full";
  EXPECT_EQ(blastCircle(), nullptr) << "the circle goes with the cancelled bomb";
  click(screenOf({0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(game.find("Explosion"), nullptr) << "the next field click drops nothing";
  EXPECT_EQ(audio().countOf("oneshot", "sfx/boom"), 0u);
}

}  // namespace
}  // namespace outposts
