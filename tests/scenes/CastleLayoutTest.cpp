// The castle battle's interface follows a screen that changes mid-battle (a window resized,
// a phone turned): in the frame of the change every element the layout check sees is where
// it is in the same battle begun on the new screen, and turning back gives the first
// screen's places exactly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/TtfFontMetrics.h"
#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/LayoutCheck.h"
#include "platform/PrefStore.h"
#include "platform/UI.h"
#include "scenes/CastleLayout.h"
#include "scenes/SceneList.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

struct Shape {
  const char* name;
  int width, height;
  float density;
};

constexpr Shape kWide{"1280x720", 1280, 720, 1.0f};
constexpr Shape kNarrow[] = {{"720x1280", 720, 1280, 1.0f}, {"1080x2340", 1080, 2340, 3.0f}, {"800x600", 800, 600, 1.0f}};

class CastleBattle {
 public:
  explicit CastleBattle(const Shape& shape) {
    GameConfig config;
    config.fonts = std::make_unique<TtfFontMetrics>();
    game = std::make_unique<Game>(std::move(config));
    registerScenes(*game, shippedData());
    game->prefs().setInt("touchControls", 1);
    game->prefs().setInt("TutorialSeen_scene2", 1);
    setScreen(shape);
    game->loadScene("scene2");
    frames(2);
    game->find("Start button")->get<UIButton>()->click();
    frames(60);
  }

  void setScreen(const Shape& shape) {
    game->screen().width = shape.width;
    game->screen().height = shape.height;
    game->screen().dpiScale = shape.density;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      game->input().beginFrame();
      game->tick(1.0 / 60.0);
    }
  }
  // Every element the layout check sees, by name, where it is.
  std::vector<std::pair<std::string, Rect>> places() {
    std::vector<std::pair<std::string, Rect>> out;
    for (const LayoutElement& e : layoutElements(*game)) out.emplace_back(e.name, e.rect);
    return out;
  }
  bool compact() { return game->find("Interface layout")->get<CastleLayout>()->compact(); }

  std::unique_ptr<Game> game;
};

TEST(CastleLayout, FollowsAScreenChangedMidBattleAndTurnsBackExactly) {
  CastleBattle battle(kWide);
  EXPECT_FALSE(battle.compact());
  const auto wide = battle.places();
  ASSERT_FALSE(wide.empty());
  for (const Shape& shape : kNarrow) {
    SCOPED_TRACE(shape.name);
    battle.setScreen(shape);
    battle.frames(1);
    EXPECT_TRUE(battle.compact());
    CastleBattle fresh(shape);
    EXPECT_EQ(battle.places(), fresh.places());
    EXPECT_EQ(layoutFaults(*battle.game, layoutRulesFor(battle.game->screen())), std::vector<std::string>{});
    battle.setScreen(kWide);
    battle.frames(1);
    EXPECT_EQ(battle.places(), wide);
  }
}

}  // namespace
}  // namespace outposts
