// The castle battle's settings menu as a player works it: every drop-down, slider, tab and
// the mute button driven through the input (mouse presses and drags, touches, keys) at the
// control's place on the screen, and the stored key and the applied value read back.
#include "scenes/CastleSettingsMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "castle/CamController.h"
#include "castle/Settings.h"
#include "platform/Game.h"
#include "platform/PrefStore.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "scenes/SceneList.h"
#include "ShippedCastle.h"

namespace outposts {
namespace {

// Every test starts in a running battle of scene2 with the settings menu open and the game held,
// which SetUp reaches by the same clicks a player makes. A test brings up the tab it needs, works
// a control at its place on the screen, and then compares up to three things: the control's own
// value, the stored preference and the value in force in the game. The drop-down and slider tests
// walk tables of cases inside one game, so what one case sets is still set when the next begins.
class CastleSettingsMenuTest : public testing::Test, protected shippedcastle::ShippedCastle {
 protected:
  void SetUp() override {
    game.loadScene("scene2");  // scene1 opens with its tutorial
    frame();
    ASSERT_EQ(game.activeSceneName(), "scene2");
    click("Start button");
    frames(150);  // the start panel fades out
    click("Settings button");
    ASSERT_TRUE(showing("Settings menu content"));
  }

  // The touch begins and ends in different frames at the same point, with one finger id for both,
  // so the game sees a whole press without movement.
  void tap(const std::string& name) {
    const glm::vec2 p = rectOf(name).center();
    game.input().touchBegan(1, p);
    frame();
    game.input().touchEnded(1, p);
    frame();
  }
  // Press, movement and release each get a frame of their own, so the control sees the pointer go
  // down at the start before it moves.
  void drag(glm::vec2 from, glm::vec2 to) {
    game.input().mouseMoved(from);
    game.input().mouseButtonDown(MouseButton::Primary);
    frame();
    game.input().mouseMoved(to);
    frame();
    game.input().mouseButtonUp(MouseButton::Primary);
    frame();
  }
  // The object must exist and carry a T, because the result is dereferenced. ASSERT is not
  // possible in a function that returns a value, so a wrong name is only reported by EXPECT.
  template <class T>
  T& control(const std::string& name) {
    Object* o = game.find(name);
    EXPECT_TRUE(o) << name;
    return *o->get<T>();
  }
};

// One choice in a drop-down and its two effects. The option's index, the number stored and the
// number applied are kept apart because they can differ: option 2 of the anti-aliasing list stores
// and applies 4, while option 2 of the blend weights stores 2 and applies 4.
struct DropdownCase {
  const char* tab;
  const char* name;
  int option;
  const char* key;
  int stored;
  std::function<int(const RenderSettings&)> applied;
  int appliedValue;
};

// Anti-aliasing appears twice on purpose of coverage, and its second row starts from the choice
// the first one left. A new row must pick an option that is not already chosen when its turn
// comes, or the test stops there.
const DropdownCase kDropdowns[] = {
    {"General tab", "Quality dropdown", 1, "QualityLevel", 1, [](const RenderSettings& r) { return r.qualityLevel; }, 1},
    {"General tab", "Anti-aliasing dropdown", 2, "AntiAliasing", 4, [](const RenderSettings& r) { return r.antiAliasing; }, 4},
    {"General tab", "Anti-aliasing dropdown", 3, "AntiAliasing", 8, [](const RenderSettings& r) { return r.antiAliasing; }, 8},
    {"General tab", "Vsync dropdown", 2, "Vsync", 2, [](const RenderSettings& r) { return r.vSyncCount; }, 2},
    {"General tab", "Texture quality dropdown", 3, "textureQuality", 3, [](const RenderSettings& r) { return r.textureLimit; }, 3},
    {"General tab", "Anisotropic filtering dropdown", 0, "anisotropicFiltering", 0,
     [](const RenderSettings& r) { return r.anisotropic; }, 0},
    {"General tab", "Blend weights dropdown", 2, "blendWeights", 2, [](const RenderSettings& r) { return r.blendWeights; }, 4},
    {"Lighting tab", "Shadow cascades dropdown", 0, "shadowCascades", 0,
     [](const RenderSettings& r) { return r.shadowCascades; }, 0},
    {"Lighting tab", "Shadow projection dropdown", 0, "shadowProjection", 0,
     [](const RenderSettings& r) { return r.shadowProjection; }, 0},
};

TEST_F(CastleSettingsMenuTest, EveryDropDownChosenByMouseStoresAndAppliesItsOption) {
  for (const DropdownCase& c : kDropdowns) {
    SCOPED_TRACE(std::string(c.name) + " option " + std::to_string(c.option));
    click(c.tab);
    ASSERT_TRUE(showing(c.name));
    UIDropdown& d = control<UIDropdown>(c.name);
    // Choosing the option already in force would pass without the menu doing anything.
    ASSERT_NE(d.value(), c.option) << "the case must change the choice";
    EXPECT_NE(d.selectedText(), std::to_string(d.value())) << "options are named, not numbered";
    click(c.name);
    ASSERT_EQ(game.ui().openDropdown(), &d);
    // The option's place is asked for only once the list is open, and the click on it must both
    // choose and close the list.
    clickAt(d.optionRect(c.option).center());
    EXPECT_EQ(game.ui().openDropdown(), nullptr);
    EXPECT_EQ(d.value(), c.option);
    EXPECT_EQ(game.prefs().getInt(c.key), c.stored);
    EXPECT_EQ(c.applied(game.renderSettings()), c.appliedValue);
  }
}

TEST_F(CastleSettingsMenuTest, ADropDownIsWorkedByTheKeyboard) {
  UIDropdown& d = control<UIDropdown>("Texture quality dropdown");
  // Sets a known starting point without running the change handler, so the two steps down below
  // end on option 2.
  d.setValueWithoutNotify(0);
  // The limit of 40 presses ends the loop if the focus never arrives, and the check after it then
  // reports the failure.
  for (int i = 0; i < 40 && game.ui().focused() != &d; ++i) key(Key::Tab);
  ASSERT_EQ(game.ui().focused(), &d) << "Tab reaches the drop-down";
  key(Key::Return);
  ASSERT_EQ(game.ui().openDropdown(), &d);
  key(Key::Down);
  key(Key::Down);
  key(Key::Return);
  EXPECT_EQ(game.ui().openDropdown(), nullptr);
  EXPECT_EQ(game.prefs().getInt("textureQuality"), 2);
  EXPECT_EQ(game.renderSettings().textureLimit, 2);
  // Escape closes the list and keeps the choice.
  key(Key::Return);
  // This moves the highlight off option 2, but without a Return nothing is stored.
  key(Key::Down);
  key(Key::Escape);
  EXPECT_EQ(game.ui().openDropdown(), nullptr);
  EXPECT_EQ(game.prefs().getInt("textureQuality"), 2);
}

TEST_F(CastleSettingsMenuTest, AnOptionTheDeviceCannotShowIsRefused) {
  RenderAbilities& can = game.renderSettings().abilities;
  // The abilities are written by hand in place of a real device's. With at most 4 samples, option
  // 2 (4 samples) can still be chosen and option 3 (8 samples) cannot; the frame that follows lets
  // the menu take this in.
  can.known = true;
  can.mostSamples = 4;
  can.vsync = false;
  can.vsyncMissing = "frames are drawn offscreen";
  frame();
  UIDropdown& aa = control<UIDropdown>("Anti-aliasing dropdown");
  EXPECT_TRUE(aa.canChoose(2));
  EXPECT_FALSE(aa.canChoose(3));
  const int before = game.prefs().getInt("AntiAliasing");
  click("Anti-aliasing dropdown");
  clickAt(aa.optionRect(3).center());
  EXPECT_EQ(game.prefs().getInt("AntiAliasing"), before);
  EXPECT_NE(game.renderSettings().antiAliasing, 8);
  // A setting that is missing altogether disables its whole drop-down, and the reason given in the
  // abilities appears in the note beneath its object.
  EXPECT_FALSE(control<UIDropdown>("Vsync dropdown").interactable);
  const Object* note = game.find("Vsync dropdown")->findChild("Note");
  ASSERT_TRUE(note);
  EXPECT_EQ(note->get<UIText>()->text, "frames are drawn offscreen");
}

TEST_F(CastleSettingsMenuTest, TouchControlsAlwaysTurnsTheTouchSchemeOnAtOnce) {
  ASSERT_FALSE(showing("Mobile"));
  UIDropdown& d = control<UIDropdown>("Touch controls dropdown");
  EXPECT_EQ(d.selectedText(), "On first touch");
  // Worked by the mouse, because the setting still reads "On first touch": a tap could bring the
  // touch controls up by itself and hide a choice that did nothing.
  click("Touch controls dropdown");
  clickAt(d.optionRect(1).center());
  EXPECT_EQ(game.prefs().getInt("touchControls"), 1);
  frame();
  EXPECT_TRUE(showing("Mobile"));
}

// One drag and its effect. The applied value is read from the Game as a whole, since volume,
// render settings and camera state live in different places.
struct SliderCase {
  const char* tab;
  const char* name;
  float toFraction;  // where along the slider the drag ends
  const char* key;
  std::function<float(Game&)> applied;
};

// The fractions are 0 or 1, so each drag ends at a limit that can be compared exactly. Each row
// goes to the limit where its slider does not already stand.
const SliderCase kSliders[] = {
    {"Music tab", "Volume slider", 0.0f, "volume", [](Game& g) { return g.listenerVolume(); }},
    {"Lighting tab", "Brightness slider", 1.0f, "ambientLight", [](Game& g) { return g.renderSettings().ambientLight.r; }},
    {"Lighting tab", "Shadow distance slider", 0.0f, "shadowDistance",
     [](Game& g) { return g.renderSettings().shadowDistance; }},
    {"Camera tab", "Camera move speed slider", 1.0f, "camMoveSpeed", [](Game& g) { return g.shared<CamControllerState>().movespeed; }},
    {"Camera tab", "Camera zoom speed slider", 0.0f, "camZoomSpeed", [](Game& g) { return g.shared<CamControllerState>().zoomSpeed; }},
    {"Camera tab", "Camera sensitivity slider", 1.0f, "camMouseSensitivity",
     [](Game& g) { return g.shared<CamControllerState>().mouseSensitivity; }},
    {"Camera tab", "Camera clamp angle slider", 0.0f, "camClampAngle",
     [](Game& g) { return g.shared<CamControllerState>().clampAngle; }},
};

TEST_F(CastleSettingsMenuTest, EverySliderDraggedStoresAndAppliesItsValue) {
  for (const SliderCase& c : kSliders) {
    SCOPED_TRACE(c.name);
    click(c.tab);
    ASSERT_TRUE(showing(c.name));
    UISlider& s = control<UISlider>(c.name);
    const Rect r = s.screenRect();
    const float end = c.toFraction <= 0.0f ? s.minValue : s.maxValue;
    ASSERT_NE(s.value(), end) << "the case must move the slider";
    // The drag ends 20 pixels past the slider, so the value is held at its limit whatever the
    // rounding. For a slider from x 100 to 300, that is 320 for fraction 1 and 80 for fraction 0.
    drag(r.center(), {r.x + c.toFraction * r.width + (c.toFraction <= 0.0f ? -20.0f : 20.0f), r.center().y});
    EXPECT_FLOAT_EQ(s.value(), end);
    // The shadow distance is stored as an integer and the other sliders as floats, so it is read
    // back differently. The std::string makes == compare the text rather than two pointers.
    const float stored = c.key == std::string("shadowDistance") ? static_cast<float>(game.prefs().getInt(c.key))
                                                                  : game.prefs().getFloat(c.key);
    EXPECT_FLOAT_EQ(stored, end);
    EXPECT_FLOAT_EQ(c.applied(game), end);
    EXPECT_FALSE(s.valueText().empty());
  }
}

TEST_F(CastleSettingsMenuTest, ASliderStepsByTheArrowKeysOnceFocused) {
  click("Music tab");
  UISlider& volume = control<UISlider>("Volume slider");
  // A start in the middle leaves room both ways. One step is 0.05, so Right gives 0.55 and two
  // presses of Left then give 0.45.
  volume.setValue(0.5f);
  for (int i = 0; i < 40 && game.ui().focused() != &volume; ++i) key(Key::Tab);
  ASSERT_EQ(game.ui().focused(), &volume);
  key(Key::Right);
  EXPECT_NEAR(game.prefs().getFloat("volume"), 0.55f, 1e-5f);
  key(Key::Left);
  key(Key::Left);
  EXPECT_NEAR(game.listenerVolume(), 0.45f, 1e-5f);
  EXPECT_EQ(volume.valueText(), "45%");
}

TEST_F(CastleSettingsMenuTest, MuteSilencesAndASecondPressBringsTheVolumeBack) {
  tap("Music tab");  // a touch works the tabs as a click does
  ASSERT_TRUE(showing("Volume slider"));
  // A value other than full volume, so that unmuting has to bring back what was set and not just a
  // default.
  control<UISlider>("Volume slider").setValue(0.7f);
  click("Mute button");
  EXPECT_EQ(game.prefs().getFloat("volume"), 0.0f);
  EXPECT_EQ(game.listenerVolume(), 0.0f);
  // The caption is read a frame after the press, while the volume is checked straight away.
  frame();
  EXPECT_EQ(game.find("Mute button caption")->get<UIText>()->text, "Unmute");
  tap("Mute button");
  EXPECT_FLOAT_EQ(game.prefs().getFloat("volume"), 0.7f);
  EXPECT_FLOAT_EQ(game.listenerVolume(), 0.7f);
  frame();
  EXPECT_EQ(game.find("Mute button caption")->get<UIText>()->text, "Mute");
}

TEST_F(CastleSettingsMenuTest, TabsShowOnePanelAtATimeAndCloseLetsTheBattleRunAgain) {
  // The two arrays run in parallel: tab t belongs to panel t. All 16 pairs are checked, so a panel
  // left showing behind another is caught too.
  const char* tabs[] = {"General tab", "Music tab", "Lighting tab", "Camera tab"};
  const char* panels[] = {"General panel", "Music panel", "Lighting panel", "Camera panel"};
  for (int t = 0; t < 4; ++t) {
    click(tabs[t]);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(showing(panels[p]), p == t) << tabs[t] << " / " << panels[p];
  }
  EXPECT_EQ(game.clock().timeScale(), 0.0f) << "the game stands still behind the menu";
  click("Settings close button");
  EXPECT_FALSE(showing("Settings menu content"));
  EXPECT_EQ(game.clock().timeScale(), 1.0f);
  key(Key::P);
  EXPECT_TRUE(showing("Settings menu content")) << "p opens it again";
}

}  // namespace
}  // namespace outposts
