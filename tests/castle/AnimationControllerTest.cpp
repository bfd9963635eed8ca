// The animation controllers: each weapon set draws the five shared buttons and its own,
// at their places, and a press fires the trigger named in the field, not the label.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "castle/BaseAnimController.h"
#include "platform/Animation.h"
#include "platform/Game.h"
#include "platform/Gui.h"

namespace outposts {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// The Idle button is placed from the right edge: 1280 - 110 = 1170, which leaves 10 pixels beside
// its width of 100.
constexpr float kW = 1280.0f;

struct Button {
  std::string label;
  float x, y;
  // Differs from the label in all but Idle, so a controller that fired its label would be caught.
  std::string trigger;  // the trigger fired, from the field values set below
};

// The five buttons every controller draws, with the trigger fields set to "run" etc.
std::vector<Button> baseButtons() {
  // Listed in drawing order, which the first test compares index by index. Idle has no field to
  // set, so its trigger is the fixed name.
  return {{"Run", 10, 10, "run"},
          {"Atack_0", 10, 80, "attack 0"},
          {"GetDamage", 10, 380, "damage"},
          {"Die", 10, 500, "die"},
          {"Idle", kW - 110, 10, "Idle"}};
}

void nameBaseTriggers(BaseAnimController& c) {
  c._runTr = "run";
  c._atack_0_Tr = "attack 0";
  c._gd_Tr = "damage";
  c._dieTr = "die";
}

struct Case {
  const char* what;
  // Adds the controller, sets the fields of its own buttons and returns it as the base type, so
  // the shared fields can be set in one place for all sets.
  std::function<BaseAnimController&(Object&)> add;
  std::vector<Button> own;
};

std::vector<Case> cases() {
  return {
      {"BaseAnimController", [](Object& o) -> BaseAnimController& { return o.add<BaseAnimController>(); }, {}},
      {"Axe",
       [](Object& o) -> BaseAnimController& {
         Axe& c = o.add<Axe>();
         c._atack_1 = "axe swing";
         return c;
       },
       {{"Atack_1", 10, 130, "axe swing"}}},
      {"Spear",
       [](Object& o) -> BaseAnimController& {
         Spear& c = o.add<Spear>();
         c._threaten = "spear threat";
         return c;
       },
       {{"Threaten", 10, 260, "spear threat"}}},
      {"Spear_Shield",
       [](Object& o) -> BaseAnimController& {
         Spear_Shield& c = o.add<Spear_Shield>();
         c._threaten = "shield threat";
         return c;
       },
       {{"Threaten", 10, 140, "shield threat"}}},
      {"Sword_Shield",
       [](Object& o) -> BaseAnimController& {
         Sword_Shield& c = o.add<Sword_Shield>();
         c._atack_1 = "cut";
         c._atack_2 = "thrust";
         c._threaten = "sword threat";
         c._gd_1 = "hurt";
         return c;
       },
       {{"Atack_1", 10, 130, "cut"},
        {"Atack_2", 10, 180, "thrust"},
        {"Threaten", 10, 250, "sword threat"},
        {"GetDamage_1", 10, 430, "hurt"}}},
      {"Weaponless",
       [](Object& o) -> BaseAnimController& {
         Weaponless& c = o.add<Weaponless>();
         c._lookInStumik = "look";
         c._walk = "walk";
         return c;
       },
       {{"LookInStumik", 10, 140, "look"}, {"Walk", 10, 200, "walk"}}},
  };
}

struct Model {
  Game game;
  Object* object = nullptr;
  Animator* animator = nullptr;
};

// Everything is in place before the first frame: the screen width, from which Idle's position is
// worked out, the Animator that the controller looks for, and the trigger names.
std::unique_ptr<Model> model(const Case& c) {
  auto m = std::make_unique<Model>();
  m->game.screen().width = static_cast<int>(kW);
  m->game.screen().height = 720;
  m->object = &m->game.createObject("Model");
  m->animator = &m->object->add<Animator>();
  nameBaseTriggers(c.add(*m->object));
  m->game.tick(kFrame);
  return m;
}

TEST(AnimationControllerButtons, EachSetDrawsTheSharedButtonsThenItsOwn) {
  for (const Case& c : cases()) {
    auto m = model(c);
    std::vector<Button> expected = baseButtons();
    expected.insert(expected.end(), c.own.begin(), c.own.end());
    const auto& commands = m->game.gui().commands();
    // Stops the test on a wrong count, since the loop below indexes the drawn commands by the
    // expected ones.
    ASSERT_EQ(commands.size(), expected.size()) << c.what;
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(commands[i].kind, Gui::Command::Kind::Button) << c.what;
      EXPECT_EQ(commands[i].text, expected[i].label) << c.what;
      EXPECT_EQ(commands[i].rect, (GuiRect{expected[i].x, expected[i].y, 100.0f, 50.0f}))
          << c.what << " " << expected[i].label;
    }
  }
}

TEST(AnimationControllerButtons, APressFiresTheFieldsTrigger) {
  for (const Case& c : cases()) {
    std::vector<Button> all = baseButtons();
    all.insert(all.end(), c.own.begin(), c.own.end());
    for (const Button& b : all) {
      // A new model for each button, because a trigger set by an earlier press could still be set
      // and hide a wrong one.
      auto m = model(c);
      Input& input = m->game.input();
      input.beginFrame();
      // Buttons are placed from the top and the mouse is measured from the bottom, so y is turned
      // round: Run at (10, 10) has its centre at (60, 720 - 35 = 685).
      input.mouseMoved({b.x + 50.0f, 720.0f - (b.y + 25.0f)});  // the button's centre, bottom-left pixels
      input.mouseButtonDown(MouseButton::Primary);
      // A click takes two frames, down in one and up in the next, both over the same button.
      m->game.tick(kFrame);
      input.beginFrame();
      input.mouseButtonUp(MouseButton::Primary);
      m->game.tick(kFrame);
      EXPECT_TRUE(m->animator->isTriggerSet(b.trigger)) << c.what << " " << b.label;
      // Checks the remaining triggers too, so a button that fires its own and a neighbour's is
      // also found.
      for (const Button& other : all)
        if (other.trigger != b.trigger) {
          EXPECT_FALSE(m->animator->isTriggerSet(other.trigger)) << c.what << " " << b.label << " fired " << other.label;
        }
    }
  }
}

TEST(AnimationControllerButtons, WithoutAStateMachineAPressDoesNothing) {
  Game game;
  Object& o = game.createObject("Bare model");
  Axe& axe = o.add<Axe>();
  game.tick(kFrame);
  // There is no Animator on the object, so the controller has none to hold after its first frame.
  EXPECT_EQ(axe.anim(), nullptr);
  game.input().beginFrame();
  game.input().mouseMoved({60.0f, 720.0f - 35.0f});
  game.input().mouseButtonUp(MouseButton::Primary);
  game.tick(kFrame);
  // The buttons are drawn even so: the five shared ones and the axe's own.
  EXPECT_EQ(game.gui().commands().size(), 6u);
}

}  // namespace
}  // namespace outposts
