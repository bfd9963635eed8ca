// The demo battle (the computer plays the player's side too) says it is a demo and how to
// play, under the clock, on every screen shape, clear of every base; a battle of one's own
// says nothing of the kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../results/PresentationFixture.h"
#include "battle/baseManager.h"
#include "battle/troopMover.h"
#include "game/SceneNames.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "results/ColumnLabelClearance.h"
#include "scenes/MapLoader.h"

namespace outposts {
namespace {

using presentation::Battle;

// The screen rectangle of a ground box, through the camera.
Rect onScreen(const Camera& camera, const GroundBox& box) {
  glm::vec2 low{1e30f}, high{-1e30f};
  for (float x : {box.low.x, box.high.x})
    for (float z : {box.low.y, box.high.y}) {
      const glm::vec2 p(camera.worldToScreenPoint({x, 0.0f, z}));
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void open(Battle& b, const std::string& scene, int width, int height) {
  b.game.screen() = Screen{width, height};
  registerMapScenes(b.game.scenes(), std::string(OUTPOSTS_ASSET_DIR) + "/maps");
  b.game.loadScene(scene);
  b.frames(2);
  ASSERT_EQ(b.game.activeSceneName(), scene);
}

TEST(DemoLabel, TheDemoSaysSoAndHowToPlayClearOfEveryBase) {
  struct ScreenSize {
    int width, height;
  };
  for (const ScreenSize s : {ScreenSize{1280, 720}, {720, 1280}, {1024, 768}, {800, 600}, {2560, 1080}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    Battle b;
    open(b, scene::kMultiplayerDemo, s.width, s.height);
    const Object* demo = b.game.find("DemoText");
    ASSERT_NE(demo, nullptr);
    const TextMesh& text = *demo->get<TextMesh>();
    EXPECT_NE(text.text.find("DEMO"), std::string::npos) << text.text;
    EXPECT_NE(text.text.find("To play"), std::string::npos) << text.text;
    const Camera& camera = *Camera::main(b.game);
    const Rect label = onScreen(camera, worldTextBound(text));
    EXPECT_GE(label.x, 0.0f);
    EXPECT_LE(label.x + label.width, static_cast<float>(s.width));
    EXPECT_LE(label.y + label.height, static_cast<float>(s.height));
    for (const Object* base : b.game.findAllWithTag("Base")) {
      const glm::vec3 at = base->position();
      const float r = 0.5f * base->localScale().x;
      const Rect disc = onScreen(camera, GroundBox{{at.x - r, at.z - r}, {at.x + r, at.z + r}});
      EXPECT_FALSE(overlap(label, disc)) << "the label covers " << base->name();
    }
  }
}

// The label is the HUD's as much as the clock is: a column's count is hidden on it.
TEST(DemoLabel, AColumnsCountIsHiddenOnTheLabel) {
  Battle b;
  b.game.setFramesShown(true);  // the counts are kept off the label only where frames are seen
  open(b, scene::kMultiplayerDemo, 1280, 720);
  std::vector<Object*> bases = b.game.findAllWithTag("Base");
  ASSERT_GE(bases.size(), 2u);
  baseManager& from = *bases[0]->get<baseManager>();
  troopMover* mover = launchColumn(b.game, from.troops, *bases[0], *bases[1], troopSide::enemy, 1);
  ASSERT_NE(mover, nullptr);
  b.frame();
  mover->setEnabled(false);  // held where it is put
  Object& column = mover->object();
  Object& label = *mover->troopNumberIndicator.get();
  const glm::vec3 onLabel = b.game.find("DemoText")->position() - glm::vec3(0.0f, 0.0f, 0.4f);
  for (const glm::vec3 target : {onLabel, bases[1]->position()}) {
    for (int settle = 0; settle < 2; ++settle) {
      const glm::vec3 off = target - label.position();
      column.setPosition(column.position() + glm::vec3(off.x, 0.0f, off.z));
      b.frame();
    }
    EXPECT_EQ(label.get<TextMesh>()->enabled(), target != onLabel);
  }
}

TEST(DemoLabel, ABattleOfOnesOwnHasNone) {
  Battle b;
  open(b, "scene11", 1280, 720);
  EXPECT_EQ(b.game.find("DemoText"), nullptr);
}

}  // namespace
}  // namespace outposts
