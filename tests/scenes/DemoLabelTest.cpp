// The demo battle (the computer plays the player's side too) says it is a demo and how to
// play, under the clock, on every screen shape, clear of every base; a battle of one's own
// says nothing of the kind.
#include <gtest/gtest.h>

#include <string>

#include "../results/PresentationFixture.h"
#include "game/SceneNames.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "results/ColumnLabelClearance.h"
#include "scenes/MapLoader.h"

namespace outposts {
namespace {

using presentation::Battle;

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
    const Rect label = worldTextBound(camera, text);
    EXPECT_GE(label.x, 0.0f);
    EXPECT_LE(label.x + label.width, static_cast<float>(s.width));
    EXPECT_LE(label.y + label.height, static_cast<float>(s.height));
    for (const Object* base : b.game.findAllWithTag("Base")) {
      // The disc's square on the screen (the view may be turned a quarter: both ways alike).
      const glm::vec3 at = base->position();
      const float r = 0.5f * base->localScale().x;
      const glm::vec3 a = camera.worldToScreenPoint(at - glm::vec3(r, 0.0f, r));
      const glm::vec3 c = camera.worldToScreenPoint(at + glm::vec3(r, 0.0f, r));
      const Rect disc{std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
      EXPECT_FALSE(overlap(label, disc)) << "the label covers " << base->name();
    }
  }
}

TEST(DemoLabel, ABattleOfOnesOwnHasNone) {
  Battle b;
  open(b, "scene11", 1280, 720);
  EXPECT_EQ(b.game.find("DemoText"), nullptr);
}

}  // namespace
}  // namespace outposts
