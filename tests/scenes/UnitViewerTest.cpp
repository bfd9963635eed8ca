// The unit viewer: one model at a time with its weapon set's controller, a button that
// cycles through them, and every controller button playing its move on the shown model.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "castle/BaseAnimController.h"
#include "platform/Animation.h"
#include "platform/Game.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/SceneCatalogue.h"
#include "platform/UI.h"
#include "scenes/SceneList.h"
#include "scenes/UnitViewerScene.h"
#include "../ShippedData.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Expected {
  const char* model;
  const char* mesh;
  std::function<bool(const BaseAnimController*)> isItsController;
  size_t buttons;  // the five shared ones and the set's own
};

template <class T>
bool is(const BaseAnimController* c) {
  return dynamic_cast<const T*>(c) != nullptr;
}

const std::vector<Expected>& expectedModels() {
  static const std::vector<Expected> models = {
      {"Knight", "model/knight", is<Sword_Shield>, 9},
      {"Axeman", "model/axeman", is<Axe>, 6},
      {"Spearman", "model/spearman", is<Spear>, 6},
      {"Enemy spearman", "model/enemy_spearman", is<Spear_Shield>, 6},
      {"Archer", "model/archer", is<Weaponless>, 7},
  };
  return models;
}

class UnitViewerScene : public testing::Test {
 protected:
  void SetUp() override {
    registerScenes(game, shippedData());
    game.loadScene(kUnitViewerScene);
    game.tick(kFrame);
    ASSERT_EQ(game.activeSceneName(), kUnitViewerScene);
    viewer = game.find("Unit viewer")->get<UnitViewer>();
    ASSERT_NE(viewer, nullptr);
  }

  void ticks(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) game.tick(kFrame);
  }

  // A primary click at a bottom-left screen point: down in one frame, up in the next.
  void clickAt(glm::vec2 point) {
    Input& input = game.input();
    input.beginFrame();
    input.mouseMoved(point);
    input.mouseButtonDown(MouseButton::Primary);
    game.tick(kFrame);
    input.beginFrame();
    input.mouseButtonUp(MouseButton::Primary);
    game.tick(kFrame);
    input.beginFrame();
  }

  void clickInterface(const std::string& name) {
    Object* o = game.find(name);
    ASSERT_NE(o, nullptr) << name;
    clickAt(o->get<UIButton>()->screenRect().center());
  }

  // The next model's controller starts (and draws) from the frame after the click.
  void nextModel() {
    clickInterface("Next model button");
    game.tick(kFrame);
  }

  // The controller button labelled `label` as this frame's GUI pass drew it.
  const Gui::Command* guiButton(const std::string& label) {
    for (const Gui::Command& c : game.gui().commands())
      if (c.kind == Gui::Command::Kind::Button && c.text == label) return &c;
    return nullptr;
  }

  // Presses it, then lets the animator take the trigger in the frame after.
  void pressGui(const std::string& label) {
    const Gui::Command* c = guiButton(label);
    ASSERT_NE(c, nullptr) << label;
    const GuiRect r = c->rect;
    clickAt({r.x + r.width / 2, static_cast<float>(game.screen().height) - (r.y + r.height / 2)});
    game.tick(kFrame);
  }

  std::vector<BaseAnimController*> activeControllers() {
    std::vector<BaseAnimController*> out;
    for (const auto& o : game.objects())
      if (o->activeInHierarchy())
        if (auto* c = o->get<BaseAnimController>()) out.push_back(c);
    return out;
  }

  Object& shownModel() { return *viewer->models.at(viewer->shown()).model.get(); }
  Animator& shownAnimator() { return *shownModel().get<Animator>(); }

  Game game;
  UnitViewer* viewer = nullptr;
};

TEST_F(UnitViewerScene, IsTheLastSceneOfTheCatalogue) {
  ASSERT_FALSE(game.scenes().all().empty());
  EXPECT_EQ(game.scenes().all().back().name, kUnitViewerScene);
}

TEST_F(UnitViewerScene, ShowsOneModelAtATimeAndTheNextButtonCyclesThem) {
  const auto& expected = expectedModels();
  ASSERT_EQ(viewer->models.size(), expected.size());
  UIText* caption = game.find("Model name")->get<UIText>();
  for (size_t round = 0; round <= expected.size(); ++round) {  // once round and back to the first
    const Expected& e = expected[round % expected.size()];
    SCOPED_TRACE(e.model);
    const auto active = activeControllers();
    ASSERT_EQ(active.size(), 1u) << "every panel shares the same screen places";
    EXPECT_TRUE(e.isItsController(active[0]));
    Object& model = active[0]->object();
    EXPECT_EQ(model.name(), e.model);
    EXPECT_EQ(model.get<Renderer>()->mesh, e.mesh);
    EXPECT_EQ(active[0]->anim(), model.get<Animator>()) << "the controller drives its own model";
    EXPECT_EQ(shownAnimator().state(), "Idle");
    EXPECT_NE(caption->text.find(e.model), std::string::npos) << caption->text;
    size_t buttons = 0;
    for (const Gui::Command& c : game.gui().commands()) buttons += c.kind == Gui::Command::Kind::Button;
    EXPECT_EQ(buttons, e.buttons) << "only the shown model's controller draws";
    nextModel();
  }
}

TEST_F(UnitViewerScene, TheInterfaceKeepsClearOfTheControllerButtons) {
  const float h = static_cast<float>(game.screen().height);
  for (size_t m = 0; m < viewer->models.size(); ++m) {
    for (const char* name : {"Next model button", "Back button"}) {
      const Rect r = game.find(name)->get<UIButton>()->screenRect();
      for (const Gui::Command& c : game.gui().commands()) {
        const Rect gui{c.rect.x, h - c.rect.y - c.rect.height, c.rect.width, c.rect.height};
        const bool apart = r.x + r.width <= gui.x || gui.x + gui.width <= r.x || r.y + r.height <= gui.y ||
                           gui.y + gui.height <= r.y;
        EXPECT_TRUE(apart) << name << " covers " << c.text;
      }
    }
    nextModel();
  }
}

// For every model, every one of its controller's buttons puts its model into the move of
// the same name (the trigger names are the labels by default).
TEST_F(UnitViewerScene, EveryControllerButtonPlaysItsMove) {
  for (size_t m = 0; m < viewer->models.size(); ++m) {
    SCOPED_TRACE(shownModel().name());
    std::vector<std::string> labels;
    for (const Gui::Command& c : game.gui().commands()) labels.push_back(c.text);
    ASSERT_GE(labels.size(), 6u);
    for (const std::string& label : labels) {
      // Start from another move, so that the press has something to change.
      if (shownAnimator().state() == label) pressGui(label == "Run" ? "Idle" : "Run");
      ASSERT_NE(shownAnimator().state(), label);
      pressGui(label);
      EXPECT_EQ(shownAnimator().state(), label);
      EXPECT_TRUE(shownAnimator().isPlaying(label));
    }
    nextModel();
  }
}

struct MoveCase {
  const char* move;
  const char* after;  // the state a few seconds later
};

TEST_F(UnitViewerScene, OneShotMovesReturnToIdleLoopsGoOnAndDeathHolds) {
  // The knight carries the most moves; the archer the two of its own.
  const std::vector<MoveCase> knight = {{"Atack_0", "Idle"},  {"Atack_1", "Idle"}, {"Atack_2", "Idle"},
                                        {"GetDamage", "Idle"}, {"GetDamage_1", "Idle"}, {"Run", "Run"},
                                        {"Threaten", "Threaten"}, {"Die", "Die"}};
  const std::vector<MoveCase> archer = {{"LookInStumik", "Idle"}, {"Walk", "Walk"}};
  auto play = [this](const std::vector<MoveCase>& cases) {
    for (const MoveCase& c : cases) {
      SCOPED_TRACE(c.move);
      pressGui(c.move);
      ASSERT_EQ(shownAnimator().state(), c.move);
      const float length = shownAnimator().clip(c.move)->length;
      ticks(0.5 * length);
      EXPECT_EQ(shownAnimator().state(), c.move) << "left before its clip had played";
      ticks(0.5 * length + 0.5);
      EXPECT_EQ(shownAnimator().state(), c.after);
      if (std::string(c.move) == "Die") {
        EXPECT_FLOAT_EQ(shownAnimator().normalizedTime("Die"), 1.0f) << "does not hold its last frame";
      }
      if (shownAnimator().state() != "Idle") pressGui("Idle");
      ticks(0.3);
    }
  };
  play(knight);
  for (int i = 0; i < 4; ++i) nextModel();  // the knight to the archer
  ASSERT_EQ(shownModel().name(), "Archer");
  play(archer);
}

// Pressing the button of the move already playing must not leave a trigger waiting, which
// would throw the next move straight out again.
TEST_F(UnitViewerScene, APressOfThePlayingMoveDoesNotCutTheNextShort) {
  ASSERT_EQ(shownAnimator().state(), "Idle");
  pressGui("Idle");
  pressGui("Atack_0");
  ticks(0.3);
  EXPECT_EQ(shownAnimator().state(), "Atack_0");
}

TEST_F(UnitViewerScene, BackAndEscapeLeadToTheMenu) {
  clickInterface("Back button");
  game.tick(kFrame);
  EXPECT_EQ(game.activeSceneName(), "menu");

  game.loadScene(kUnitViewerScene);
  game.tick(kFrame);
  ASSERT_EQ(game.activeSceneName(), kUnitViewerScene);
  game.input().beginFrame();
  game.input().keyDown(Key::Escape);
  game.tick(kFrame);
  game.input().beginFrame();
  game.input().keyUp(Key::Escape);
  game.tick(kFrame);
  EXPECT_EQ(game.activeSceneName(), "menu");
}

}  // namespace
}  // namespace outposts
