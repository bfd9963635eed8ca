// The castle battle's interface follows a screen that changes mid-battle (a window resized,
// a phone turned): in the frame of the change every element the layout check sees is where
// it is in the same battle begun on the new screen, and turning back gives the first
// screen's places exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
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
  explicit CastleBattle(const Shape& shape, bool touchScheme = true) {
    GameConfig config;
    config.fonts = std::make_unique<TtfFontMetrics>();
    game = std::make_unique<Game>(std::move(config));
    registerScenes(*game, shippedData());
    game->prefs().setInt("touchControls", touchScheme ? 1 : 0);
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

// A menu open over the battle follows the change too: the layout check finds no fault with
// it open, every control of the menu lies inside the screen, it is where the same menu is
// in a battle begun on the new screen, and turning back gives its first places exactly.
struct OpenMenu {
  const char* name;
  const char* button;  // the game panel's button that opens it
  const char* panel;   // the menu's own panel
};

constexpr OpenMenu kMenus[] = {{"settings", "Settings button", "Settings menu content"},
                               {"pause menu", "Pause button", "Pause menu"}};

// Every control of `root`'s tree that shows, with the rectangle it takes on the screen.
void controlsOf(const Object& root, std::vector<std::pair<std::string, Rect>>& out) {
  if (!root.activeInHierarchy()) return;
  for (const auto& component : root.components())
    if (const auto* rect = dynamic_cast<const UIRect*>(component.get()))
      if (dynamic_cast<const UIButton*>(rect) || dynamic_cast<const UISlider*>(rect) ||
          dynamic_cast<const UIDropdown*>(rect))
        out.emplace_back(root.name(), rect->screenRect());
  for (const Object* child : root.children()) controlsOf(*child, out);
}

TEST(CastleLayout, AnOpenMenuFollowsAScreenChangeAndTurnsBackExactly) {
  for (const OpenMenu& menu : kMenus) {
    SCOPED_TRACE(menu.name);
    CastleBattle battle(kWide);
    battle.game->find(menu.button)->get<UIButton>()->click();
    battle.frames(1);
    const Object* panel = battle.game->find(menu.panel);
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    const auto wide = battle.places();
    EXPECT_EQ(layoutFaults(*battle.game, layoutRulesFor(battle.game->screen())), std::vector<std::string>{});
    for (const Shape& shape : kNarrow) {
      SCOPED_TRACE(shape.name);
      battle.setScreen(shape);
      battle.frames(1);
      EXPECT_EQ(layoutFaults(*battle.game, layoutRulesFor(battle.game->screen())), std::vector<std::string>{});
      CastleBattle fresh(shape);  // the same menu opened in a battle begun on this screen
      fresh.game->find(menu.button)->get<UIButton>()->click();
      fresh.frames(1);
      EXPECT_EQ(battle.places(), fresh.places());
      std::vector<std::pair<std::string, Rect>> controls;
      controlsOf(*panel, controls);
      ASSERT_FALSE(controls.empty());
      const Rect screen{0.0f, 0.0f, static_cast<float>(shape.width), static_cast<float>(shape.height)};
      for (const auto& [name, r] : controls) {
        EXPECT_GE(r.x, screen.x) << name;
        EXPECT_GE(r.y, screen.y) << name;
        EXPECT_LE(r.x + r.width, screen.width) << name;
        EXPECT_LE(r.y + r.height, screen.height) << name;
      }
      battle.setScreen(kWide);
      battle.frames(1);
      EXPECT_EQ(battle.places(), wide);
    }
  }
}

// The row of controls over the unit cards flows only the controls that show: with the mouse
// scheme (no Deploy, no Move) every row of it is centred on the screen, with no gap where
// those two would be; when the touch scheme comes on mid-battle they join the row, centred
// again, as in a battle begun with the touch scheme.
const char* const kControls[] = {"Game panel/Character selection button", "Game panel/Bomb button",
                                 "Game panel/Show/hide units", "Game panel/Show/hide minimap",
                                 "Mobile/Buttons/Deploy units button", "Mobile/Buttons/Switch selection mode button"};

// The span across of each row of the shown controls, by the row's centre height.
std::map<float, std::pair<float, float>> controlRows(CastleBattle& battle) {
  std::map<float, std::pair<float, float>> rows;
  for (const auto& [name, r] : battle.places()) {
    if (std::find(std::begin(kControls), std::end(kControls), name) == std::end(kControls)) continue;
    auto [row, fresh] = rows.try_emplace(r.y + 0.5f * r.height, r.x, r.x + r.width);
    row->second = {std::min(row->second.first, r.x), std::max(row->second.second, r.x + r.width)};
  }
  return rows;
}

size_t shownControls(CastleBattle& battle) {
  size_t n = 0;
  for (const auto& [name, r] : battle.places())
    n += std::find(std::begin(kControls), std::end(kControls), name) != std::end(kControls);
  return n;
}

void expectCentred(CastleBattle& battle, float width) {
  const auto rows = controlRows(battle);
  ASSERT_FALSE(rows.empty());
  for (const auto& [y, span] : rows)
    EXPECT_NEAR(0.5f * (span.first + span.second), 0.5f * width, 1.0f) << "the row at height " << y;
}

TEST(CastleLayout, TheControlsRowFlowsOnlyTheShownControlsInEitherScheme) {
  for (const Shape& shape : kNarrow) {
    SCOPED_TRACE(shape.name);
    CastleBattle battle(shape, false);
    EXPECT_EQ(shownControls(battle), 4u);
    expectCentred(battle, static_cast<float>(shape.width));
    EXPECT_EQ(layoutFaults(*battle.game, layoutRulesFor(battle.game->screen())), std::vector<std::string>{});
    battle.game->prefs().setInt("touchControls", 1);  // as the settings' drop-down sets it
    battle.frames(2);
    EXPECT_EQ(shownControls(battle), 6u);
    expectCentred(battle, static_cast<float>(shape.width));
    CastleBattle touch(shape);
    EXPECT_EQ(battle.places(), touch.places());
  }
}

}  // namespace
}  // namespace outposts
