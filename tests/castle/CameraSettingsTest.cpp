// The castle battle's settings menu (stored under its preference keys and read back), the
// camera controller, the touch pan buttons, the quarter-turn button, the tutorial pictures
// and the freezer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CastleBattleScene.h"
#include "castle/CamController.h"
#include "castle/DESTROY.h"
#include "castle/Mobile.h"
#include "castle/Settings.h"
#include "castle/camrotate.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace outposts {
namespace {

using castletest::CastleBattle;
using castletest::SceneSetup;

struct SliderPositions {
  float brightness = 0.6f;
  float volume = 0.8f;
  float shadowDistance = 70.7f;
  float camMoveSpeed = 25.0f;
  float camZoomSpeed = 150.0f;
  float camMouseSensitivity = 90.0f;
  float camClampAngle = 60.0f;
};

// The maximum goes in before the value, so the value is never set against a limit it does not
// belong to. Setting it without notifying keeps the set-up from looking like a player's drag.
ObjectRef slider(Game& g, const std::string& name, float max, float value) {
  Object& o = g.createObject(name);
  UISlider& s = o.add<UISlider>();
  s.raycastTarget = false;
  s.maxValue = max;
  s.setValueWithoutNotify(value);
  return ObjectRef(&o);
}

// The labels are just "0", "1" and so on; tests look at the index of the chosen option, so only
// the number of options matters.
ObjectRef dropdown(Game& g, const std::string& name, int options) {
  Object& o = g.createObject(name);
  UIDropdown& d = o.add<UIDropdown>();
  d.raycastTarget = false;
  for (int i = 0; i < options; ++i) d.options.push_back(std::to_string(i));
  return ObjectRef(&o);
}

// The settings menu with its controls, its tabs and its content panel; started by a frame.
Settings& addSettingsMenu(CastleBattle& b, SliderPositions p = {}, bool reset = false) {
  Game& g = b.game;
  // The panels exist before the menu component's first frame, because starting it already closes
  // the content and leaves only the general tab showing.
  for (const char* name : {"Settings menu content", "General panel", "Music panel", "Lighting panel", "Camera panel"})
    g.createObject(name);
  // Every control is hooked up and the reset switch set before the frame below. The start either
  // stores the sliders' positions or writes stored values back into them, so anything assigned
  // later would miss it.
  Settings& s = g.createObject("Settings").add<Settings>();
  s.qualityDropdown = dropdown(g, "quality", 6);
  s.antiAliasingDropdown = dropdown(g, "anti-aliasing", 4);
  s.VsyncDropdown = dropdown(g, "vsync", 3);
  s.textureQualityDropdown = dropdown(g, "textures", 4);
  s.blendWeightsDropdown = dropdown(g, "blend weights", 3);
  s.anisotropicFilteringDropdown = dropdown(g, "anisotropic", 3);
  s.shadowCascadesDropdown = dropdown(g, "cascades", 3);
  s.shadowProjectionDropdown = dropdown(g, "projection", 2);
  s.brightnessSlider = slider(g, "brightness", 1.0f, p.brightness);
  s.volumeSlider = slider(g, "volume", 1.0f, p.volume);
  s.shadowDistanceSlider = slider(g, "shadow distance", 200.0f, p.shadowDistance);
  s.camMoveSpeedSlider = slider(g, "move speed", 100.0f, p.camMoveSpeed);
  s.camZoomSpeedSlider = slider(g, "zoom speed", 500.0f, p.camZoomSpeed);
  s.camMouseSensitivitySlider = slider(g, "sensitivity", 200.0f, p.camMouseSensitivity);
  s.camClampAngleSlider = slider(g, "clamp angle", 90.0f, p.camClampAngle);
  s.deletePlayerPrefs = reset;
  b.frame();
  return s;
}

// Gives the index of the shown option, which for some settings differs from both the stored number
// and the engine's value. The holder must still refer to a living object that has a drop-down.
int option(const ObjectRef& holder) { return holder->get<UIDropdown>()->value(); }
UISlider& sliderOf(const ObjectRef& holder) { return *holder->get<UISlider>(); }

// Keeps the order in which the store lists its entries. The caller compares whole vectors, so the
// order counts as well as the names: capitals come before small letters.
std::vector<std::string> keys(Game& g) {
  std::vector<std::string> out;
  for (const PrefEntry& e : g.prefs().list()) out.push_back(e.key);
  return out;
}

// With nothing stored yet, the menu's start takes the quality values from the engine and the rest
// from the sliders, then reads everything back. The test checks both halves: first the stored
// numbers, then the engine, camera state and controls.
TEST(SettingsStore, FirstVisitStoresTheEngineQualityAndTheSliders) {
  CastleBattle b;
  b.open();
  RenderSettings& rs = b.game.renderSettings();
  // These must be set before the menu is added, since its start copies them. Several are chosen so
  // that the engine's value and the option's index differ, as with 4 cascades at option 2.
  rs.qualityLevel = 4;
  rs.antiAliasing = 4;
  rs.vSyncCount = 0;
  rs.textureLimit = 1;
  rs.shadowCascades = 4;
  rs.blendWeights = 4;
  rs.anisotropic = 2;
  rs.shadowProjection = 0;
  Settings& s = addSettingsMenu(b);
  PrefStore& prefs = b.game.prefs();

  // Nine whole numbers and six fractions, fifteen keys in all. The "camera" key is absent because
  // the quarter-turn button writes it, not this menu.
  const std::vector<std::string> expectedKeys{
      "AntiAliasing",  "QualityLevel",    "Vsync",        "ambientLight",     "anisotropicFiltering",
      "blendWeights",  "camClampAngle",   "camMouseSensitivity", "camMoveSpeed", "camZoomSpeed",
      "shadowCascades", "shadowDistance", "shadowProjection", "textureQuality", "volume"};
  EXPECT_EQ(keys(b.game), expectedKeys) << "the reset writes its own keys and no other";

  struct IntKey {
    const char* key;
    int value;
  };
  // The stored forms differ by setting. Anti-aliasing keeps the engine's own number, 4, while
  // cascades and blend weights keep the option's index, so an engine value of 4 is stored as 2 for
  // both.
  for (const IntKey& k : {IntKey{"QualityLevel", 4}, IntKey{"AntiAliasing", 4}, IntKey{"Vsync", 0},
                          IntKey{"textureQuality", 1}, IntKey{"shadowCascades", 2}, IntKey{"blendWeights", 2},
                          IntKey{"anisotropicFiltering", 2}, IntKey{"shadowProjection", 0},
                          IntKey{"shadowDistance", 70}})
    EXPECT_EQ(prefs.getInt(k.key), k.value) << k.key;
  struct FloatKey {
    const char* key;
    float value;
  };
  for (const FloatKey& k : {FloatKey{"ambientLight", 0.6f}, FloatKey{"volume", 0.8f}, FloatKey{"camMoveSpeed", 25.0f},
                            FloatKey{"camZoomSpeed", 150.0f}, FloatKey{"camMouseSensitivity", 90.0f},
                            FloatKey{"camClampAngle", 60.0f}})
    EXPECT_EQ(prefs.getFloat(k.key), k.value) << k.key;

  // Read back and applied: the drop-downs show the options of the stored values.
  EXPECT_EQ(option(s.qualityDropdown), 4);
  // Anti-aliasing options 0, 1, 2 and 3 stand for the values 0, 2, 4 and 8, so the stored 4 shows
  // as option 2.
  EXPECT_EQ(option(s.antiAliasingDropdown), 2);
  EXPECT_EQ(option(s.shadowCascadesDropdown), 2);
  EXPECT_EQ(option(s.blendWeightsDropdown), 2);
  // The way back from index to engine value: the stored 2 has to give 4 again, or each start would
  // lower the setting.
  EXPECT_EQ(rs.shadowCascades, 4);
  EXPECT_EQ(rs.blendWeights, 4);
  EXPECT_EQ(rs.shadowDistance, 70.0f);
  // One brightness value fills red, green and blue alike, giving a grey light; alpha stays at 1.
  EXPECT_EQ(rs.ambientLight, (Color{0.6f, 0.6f, 0.6f, 1.0f}));
  EXPECT_EQ(b.game.listenerVolume(), 0.8f);
  const CamControllerState& cam = b.game.shared<CamControllerState>();
  EXPECT_EQ(cam.movespeed, 25.0f);
  EXPECT_EQ(cam.zoomSpeed, 150.0f);
  EXPECT_EQ(cam.mouseSensitivity, 90.0f);
  EXPECT_EQ(cam.clampAngle, 60.0f);
  // The slider stood at 70.7 and is moved to the stored 70, which shows that the start writes
  // stored values back into the controls.
  EXPECT_EQ(sliderOf(s.shadowDistanceSlider).value(), 70.0f);
}

// Each choice is followed through three places: the preference, the engine at once, and the engine
// and drop-down after a new start. The start of the second menu must find the stored values and
// not overwrite them.
TEST(SettingsStore, ChoicesAreStoredAndReadBackAtTheNextStart) {
  // One choice with its three numbers, which need not agree: SetBlendWeights(0) stores 0, puts 1
  // in the engine and shows option 0, while AntiAliasing(3) stores 8, puts 8 in the engine and
  // shows option 3.
  struct Row {
    const char* key;
    std::function<void(Settings&)> choose;
    int stored;
    std::function<int(const RenderSettings&)> engine;
    int engineValue;
    // Returns the menu's own reference. The lambdas in the table spell out their return type,
    // since a deduced one would copy the reference and leave this function returning a dangling
    // one.
    std::function<const ObjectRef&(Settings&)> dropdown;
    int shownOption;
  };
  const std::vector<Row> rows{
      {"AntiAliasing", [](Settings& s) { s.AntiAliasing(0); }, 0, [](const RenderSettings& r) { return r.antiAliasing; }, 0,
       [](Settings& s) -> const ObjectRef& { return s.antiAliasingDropdown; }, 0},
      {"AntiAliasing", [](Settings& s) { s.AntiAliasing(1); }, 2, [](const RenderSettings& r) { return r.antiAliasing; }, 2,
       [](Settings& s) -> const ObjectRef& { return s.antiAliasingDropdown; }, 1},
      {"AntiAliasing", [](Settings& s) { s.AntiAliasing(2); }, 4, [](const RenderSettings& r) { return r.antiAliasing; }, 4,
       [](Settings& s) -> const ObjectRef& { return s.antiAliasingDropdown; }, 2},
      {"AntiAliasing", [](Settings& s) { s.AntiAliasing(3); }, 8, [](const RenderSettings& r) { return r.antiAliasing; }, 8,
       [](Settings& s) -> const ObjectRef& { return s.antiAliasingDropdown; }, 3},
      {"Vsync", [](Settings& s) { s.VSync(2); }, 2, [](const RenderSettings& r) { return r.vSyncCount; }, 2,
       [](Settings& s) -> const ObjectRef& { return s.VsyncDropdown; }, 2},
      {"textureQuality", [](Settings& s) { s.TextureQuality(3); }, 3, [](const RenderSettings& r) { return r.textureLimit; }, 3,
       [](Settings& s) -> const ObjectRef& { return s.textureQualityDropdown; }, 3},
      {"blendWeights", [](Settings& s) { s.SetBlendWeights(0); }, 0, [](const RenderSettings& r) { return r.blendWeights; }, 1,
       [](Settings& s) -> const ObjectRef& { return s.blendWeightsDropdown; }, 0},
      {"anisotropicFiltering", [](Settings& s) { s.SetAnisotropicFiltering(2); }, 2,
       [](const RenderSettings& r) { return r.anisotropic; }, 2,
       [](Settings& s) -> const ObjectRef& { return s.anisotropicFilteringDropdown; }, 2},
      {"shadowCascades", [](Settings& s) { s.SetShadowCascades(2); }, 2, [](const RenderSettings& r) { return r.shadowCascades; }, 4,
       [](Settings& s) -> const ObjectRef& { return s.shadowCascadesDropdown; }, 2},
      {"shadowProjection", [](Settings& s) { s.SetShadowProjection(0); }, 0,
       [](const RenderSettings& r) { return r.shadowProjection; }, 0,
       [](Settings& s) -> const ObjectRef& { return s.shadowProjectionDropdown; }, 0},
      {"QualityLevel", [](Settings& s) { s.SetQuality(5); }, 5, [](const RenderSettings& r) { return r.qualityLevel; }, 5,
       [](Settings& s) -> const ObjectRef& { return s.qualityDropdown; }, 5},
  };
  // A new battle for each row, so that no row finds preferences stored by the one before.
  for (const Row& row : rows) {
    CastleBattle b;
    b.open();
    row.choose(addSettingsMenu(b));
    EXPECT_EQ(b.game.prefs().getInt(row.key), row.stored) << row.key;
    EXPECT_EQ(row.engine(b.game.renderSettings()), row.engineValue) << row.key << " applied at once";

    b.open();  // the next battle: a fresh engine state and menu
    // Wiping the engine's settings means that the values checked below can only have come from the
    // preferences, not from what the first menu applied.
    b.game.renderSettings() = RenderSettings{};
    // The move speed slider stands at 40 while 25 is stored from the first start. If the second
    // start reset the menu, the preference would turn into 40.
    Settings& again = addSettingsMenu(b, {.camMoveSpeed = 40.0f});
    EXPECT_EQ(row.engine(b.game.renderSettings()), row.engineValue) << row.key << " read back";
    EXPECT_EQ(option(row.dropdown(again)), row.shownOption) << row.key;
    EXPECT_EQ(b.game.prefs().getFloat("camMoveSpeed"), 25.0f) << "a stored menu is not reset";
  }
}

// Changing the quality level applies the stored choices again on top of it: stored anti-aliasing 8
// returns as 8 and cascade option 1 returns as 2, although the engine held 0 for both.
TEST(SettingsStore, QualityLevelPutsTheOtherChoicesBack) {
  CastleBattle b;
  b.open();
  Settings& s = addSettingsMenu(b);
  s.AntiAliasing(3);
  s.SetShadowCascades(1);
  RenderSettings& rs = b.game.renderSettings();
  rs.antiAliasing = 0;  // as if the engine's new level had reset them
  rs.shadowCascades = 0;
  s.SetQuality(1);
  EXPECT_EQ(rs.qualityLevel, 1);
  EXPECT_EQ(rs.antiAliasing, 8);
  EXPECT_EQ(rs.shadowCascades, 2);
  EXPECT_EQ(option(s.antiAliasingDropdown), 3);
}

// Valid options run from 0 to 3, so 4 and -1 lie just past each end. A valid choice comes first,
// so that a stray write would show against its value of 4.
TEST(SettingsStore, UnknownAntiAliasingOptionStoresNothing) {
  CastleBattle b;
  b.open();
  Settings& s = addSettingsMenu(b);
  s.AntiAliasing(2);
  s.AntiAliasing(4);
  s.AntiAliasing(-1);
  EXPECT_EQ(b.game.prefs().getInt("AntiAliasing"), 4);
  EXPECT_EQ(b.game.renderSettings().antiAliasing, 4);
}

// The setters take no argument: they read the slider's present position, store it and apply it.
// The slider therefore has to be moved before its setter is called.
TEST(SettingsStore, SlidersStoreAndApplyTheirValues) {
  CastleBattle b;
  b.open();
  Settings& s = addSettingsMenu(b);
  PrefStore& prefs = b.game.prefs();
  sliderOf(s.brightnessSlider).setValue(0.25f);
  s.SetAmbientLight();
  EXPECT_EQ(prefs.getFloat("ambientLight"), 0.25f);
  EXPECT_EQ(b.game.renderSettings().ambientLight, (Color{0.25f, 0.25f, 0.25f, 1.0f}));
  sliderOf(s.volumeSlider).setValue(0.3f);
  s.SetVolume();
  EXPECT_EQ(prefs.getFloat("volume"), 0.3f);
  EXPECT_EQ(b.game.listenerVolume(), 0.3f);
  sliderOf(s.shadowDistanceSlider).setValue(120.9f);
  s.SetShadowDistance();
  EXPECT_EQ(prefs.getInt("shadowDistance"), 120) << "the whole part";
  EXPECT_EQ(b.game.renderSettings().shadowDistance, 120.0f);

  // Member pointers tie each preference key to its slider, its setter and its field in the shared
  // camera state, so a setter wired to a neighbour's slider or field fails on its own row.
  struct CamRow {
    const char* key;
    ObjectRef Settings::*slider;
    void (Settings::*set)();
    float CamControllerState::*value;
  };
  for (const CamRow& row : {CamRow{"camMoveSpeed", &Settings::camMoveSpeedSlider, &Settings::SetCamMoveSpeed,
                                   &CamControllerState::movespeed},
                            CamRow{"camZoomSpeed", &Settings::camZoomSpeedSlider, &Settings::SetCamZoomSpeed,
                                   &CamControllerState::zoomSpeed},
                            CamRow{"camMouseSensitivity", &Settings::camMouseSensitivitySlider,
                                   &Settings::SetCamMouseSensitivity, &CamControllerState::mouseSensitivity},
                            CamRow{"camClampAngle", &Settings::camClampAngleSlider, &Settings::SetCamClampAngle,
                                   &CamControllerState::clampAngle}}) {
    // 33 lies within the range of all four sliders, the smallest maximum being 90, and differs
    // from every starting position.
    sliderOf(s.*row.slider).setValue(33.0f);
    (s.*row.set)();
    EXPECT_EQ(prefs.getFloat(row.key), 33.0f) << row.key;
    EXPECT_EQ(b.game.shared<CamControllerState>().*row.value, 33.0f) << row.key;
  }

  // The volume was left at 0.3, so all three zeros are the work of this call: preference, listener
  // and slider go down together.
  s.Mute();
  EXPECT_EQ(prefs.getFloat("volume"), 0.0f);
  EXPECT_EQ(b.game.listenerVolume(), 0.0f);
  EXPECT_EQ(sliderOf(s.volumeSlider).value(), 0.0f);
}

// Each pass uses one trigger alone: a stored move speed of 0 with the switch off, or the switch on
// with a speed of 25 stored. The volume of 0.1 stored beforehand must give way to the new slider's
// 0.9, which tells a reset from a read-back.
TEST(SettingsStore, ZeroMoveSpeedOrTheResetSwitchResetsAtTheNextStart) {
  for (bool zeroSpeed : {true, false}) {
    CastleBattle b;
    b.open();
    Settings& s = addSettingsMenu(b);
    sliderOf(s.volumeSlider).setValue(0.1f);
    s.SetVolume();
    if (zeroSpeed) {
      sliderOf(s.camMoveSpeedSlider).setValue(0.0f);
      s.SetCamMoveSpeed();
    }
    b.open();
    addSettingsMenu(b, {.volume = 0.9f, .camMoveSpeed = 12.0f}, /*reset=*/!zeroSpeed);
    EXPECT_EQ(b.game.prefs().getFloat("volume"), 0.9f) << "the sliders' positions are stored afresh";
    EXPECT_EQ(b.game.prefs().getFloat("camMoveSpeed"), 12.0f);
    EXPECT_EQ(b.game.listenerVolume(), 0.9f);
  }
}

TEST(SettingsMenu, KeyPOpensAndClosesExceptBehindTheStartPanel) {
  CastleBattle b;
  b.open();
  addSettingsMenu(b);
  // A full press: down for one tick, up for the next, each in its own input frame. Without the
  // release, the next call would find the key still held and there would be no new press to react
  // to.
  auto pressP = [&] {
    b.game.input().beginFrame();
    b.game.input().keyDown(Key::P);
    b.game.tick(castletest::kStep);
    b.game.input().beginFrame();
    b.game.input().keyUp(Key::P);
    b.game.tick(castletest::kStep);
  };
  EXPECT_FALSE(b.showing("Settings menu content"));
  pressP();
  EXPECT_FALSE(b.showing("Settings menu content")) << "nothing while the start panel shows";
  b.startAndFade();
  pressP();
  EXPECT_TRUE(b.showing("Settings menu content"));
  EXPECT_EQ(b.game.clock().timeScale(), 0.0f);
  // The menu has set the time scale to 0, yet the key must still be read, or the player could
  // never leave the menu. Closing then sets the time scale back to 1.
  pressP();
  EXPECT_FALSE(b.showing("Settings menu content"));
  EXPECT_EQ(b.game.clock().timeScale(), 1.0f);
}

// Calls the menu directly, as the key is ignored at this point. Closing may let time run again
// only once the start panel is gone; otherwise the battle would begin unseen behind it.
TEST(SettingsMenu, ClosingBehindTheStartPanelKeepsTheGameStill) {
  CastleBattle b;
  b.open();
  Settings& s = addSettingsMenu(b);
  s.openSettingsMenu();
  s.closeSettingsMenu();
  EXPECT_FALSE(b.showing("Settings menu content"));
  EXPECT_EQ(b.game.clock().timeScale(), 0.0f);
}

TEST(SettingsMenu, TabsShowOnePanelEach) {
  CastleBattle b;
  b.open();
  Settings& s = addSettingsMenu(b);
  const std::vector<std::string> panels{"General panel", "Music panel", "Lighting panel", "Camera panel"};
  // Collects every visible panel, so comparing with a list of one name also proves that the other
  // three are hidden.
  auto shown = [&] {
    std::vector<std::string> out;
    for (const std::string& p : panels)
      if (b.showing(p)) out.push_back(p);
    return out;
  };
  EXPECT_EQ(shown(), std::vector<std::string>{"General panel"});
  s.LightningPanelActive();
  EXPECT_EQ(shown(), std::vector<std::string>{"Lighting panel"});
  s.CameraPanelActive();
  EXPECT_EQ(shown(), std::vector<std::string>{"Camera panel"});
  s.MusicPanelActive();
  EXPECT_EQ(shown(), std::vector<std::string>{"Music panel"});
  s.GeneralPanelActive();
  EXPECT_EQ(shown(), std::vector<std::string>{"General panel"});
}

// The key flips between 1 and 0 at every turn and once at the start, while both turns go the same
// way round, which is why two of them add up to half a circle.
TEST(CastleCameraTurn, QuarterTurnTogglesTheCameraKey) {
  CastleBattle b;
  b.open();
  Object& camera = Camera::main(b.game)->object();
  camera.setEulerAngles({40.0f, 0.0f, 0.0f});
  // Taken before the component starts, so the checks below also show that starting it changes the
  // key but leaves the camera where it looked.
  const glm::vec3 forward = camera.forward();
  b.game.prefs().setInt("camera", 0);
  camrotate& turn = b.object("Manager").add<camrotate>();
  b.frame();
  EXPECT_EQ(b.game.prefs().getInt("camera"), 1) << "written at its start";
  turn.camrotation();
  EXPECT_EQ(b.game.prefs().getInt("camera"), 0);
  // Only the ground part of the direction is compared. A dot product of 0 proves a right angle but
  // not to which side.
  const glm::vec2 flat(forward.x, forward.z);
  EXPECT_NEAR(glm::dot(glm::vec2(camera.forward().x, camera.forward().z), flat), 0.0f, 1e-5f) << "a quarter turn";
  EXPECT_NEAR(camera.forward().y, forward.y, 1e-5f) << "still looking down as steeply";
  turn.camrotation();
  EXPECT_EQ(b.game.prefs().getInt("camera"), 1);
  // Half a circle about the vertical axis negates x and z and keeps y.
  EXPECT_NEAR(glm::distance(camera.forward(), glm::vec3(-forward.x, forward.y, -forward.z)), 0.0f, 1e-5f)
      << "two turns face the other way over the same ground";
  b.game.prefs().setInt("camera", 7);
  turn.camrotation();
  EXPECT_EQ(b.game.prefs().getInt("camera"), 1) << "anything but 1 turns into 1";
}

// Keys move the camera along its own axes, not the world's: W goes along the camera's up and only
// the wheel goes along its forward. The start panel has to be gone first, since it holds the game
// still.
TEST(CastleCameraController, DesktopKeysPanAndTheWheelZooms) {
  struct Row {
    Key key;
    glm::vec3 move;  // in the camera's own axes: right, up, forward
  };
  for (const Row& row : {Row{Key::A, {-1.0f, 0.0f, 0.0f}}, Row{Key::D, {1.0f, 0.0f, 0.0f}},
                         Row{Key::W, {0.0f, 1.0f, 0.0f}}, Row{Key::S, {0.0f, -1.0f, 0.0f}}}) {
    // A new battle for each key, so a key still held from one row cannot add to the next.
    CastleBattle b;
    b.open();
    b.startAndFade();
    b.game.shared<CamControllerState>().movespeed = 16.0f;
    Object& camera = Camera::main(b.game)->object();
    camera.add<CamController>();
    b.frame();  // started
    const glm::vec3 before = camera.position();
    // A speed of 16 over a step of 0.0625 s is exactly one unit along the chosen axis.
    const glm::vec3 expected = before + 16.0f * 0.0625f *
                                            (row.move.x * camera.right() + row.move.y * camera.up() +
                                             row.move.z * camera.forward());
    b.game.input().beginFrame();
    b.game.input().keyDown(row.key);
    b.game.tick(castletest::kStep);
    EXPECT_NEAR(glm::distance(camera.position(), expected), 0.0f, 1e-4f) << keyName(row.key);
  }
  CastleBattle b;
  b.open();
  b.startAndFade();
  b.game.shared<CamControllerState>().zoomSpeed = 32.0f;
  Object& camera = Camera::main(b.game)->object();
  camera.add<CamController>();
  b.frame();
  const glm::vec3 before = camera.position();
  b.game.input().beginFrame();
  b.game.input().wheel(2.0f);
  b.game.tick(castletest::kStep);
  // Two notches of the wheel at zoom speed 32 over 0.0625 s come to 4 units forward.
  EXPECT_NEAR(glm::distance(camera.position(), before + camera.forward() * (2.0f * 0.0625f * 32.0f)), 0.0f, 1e-4f);
}

// In the touch scheme the "up" button moves along the camera's forward, unlike the W key of the
// desktop scheme, which moves along its up.
TEST(CastleCameraController, TouchSchemeMovesOnlyByThePanButtons) {
  SceneSetup setup;
  setup.mobile = true;
  CastleBattle b(setup);
  b.open();
  b.startAndFade();
  b.game.shared<CamControllerState>().movespeed = 16.0f;
  Object& camera = Camera::main(b.game)->object();
  camera.add<CamController>();
  b.frame();
  const glm::vec3 before = camera.position();
  b.game.input().beginFrame();
  b.game.input().keyDown(Key::D);
  b.game.input().wheel(3.0f);
  b.game.tick(castletest::kStep);
  EXPECT_EQ(camera.position(), before) << "keys and wheel do nothing in the touch scheme";
  b.game.input().keyUp(Key::D);

  Mobile& mobile = *b.object("Mobile").get<Mobile>();
  mobile.moveCameraButtonDown("right");
  mobile.moveCameraButtonDown("up");
  // An unknown direction is ignored: the expected move below holds only the right and forward
  // parts.
  mobile.moveCameraButtonDown("sideways");
  b.frame();
  // One unit along each axis with no scaling down, so the diagonal is about 1.41 units long,
  // faster than a single button.
  const glm::vec3 expected = before + 16.0f * 0.0625f * (camera.right() + camera.forward());
  EXPECT_NEAR(glm::distance(camera.position(), expected), 0.0f, 1e-4f) << "held together they add up";
  // Each button is held until its own release, so both have to be let go before the camera stands
  // still.
  mobile.moveCameraButtonUp("right");
  mobile.moveCameraButtonUp("up");
  const glm::vec3 still = camera.position();
  b.frame();
  EXPECT_EQ(camera.position(), still);
  mobile.moveCameraButtonDown("left");
  mobile.moveCameraButtonDown("down");
  b.frame();
  // Left and down are the exact opposites of right and up, so the camera ends where it began.
  EXPECT_NEAR(glm::distance(camera.position(), still - 16.0f * 0.0625f * (camera.right() + camera.forward())), 0.0f,
              1e-4f);
}

// The buttons follow the state of the game once per frame, so every opening, closing or victory
// needs a frame before it can be checked.
TEST(CastleCameraController, TouchButtonsHideWhileAPanelCoversTheBattle) {
  SceneSetup setup;
  setup.mobile = true;
  CastleBattle b(setup);
  b.open();
  EXPECT_FALSE(b.showing("Buttons")) << "behind the start panel";
  b.startAndFade();
  b.frame();  // the touch controls run before the manager in this scene
  EXPECT_TRUE(b.showing("Buttons"));
  Settings& s = addSettingsMenu(b);
  s.openSettingsMenu();
  b.frame();
  EXPECT_FALSE(b.showing("Buttons")) << "under the settings menu";
  s.closeSettingsMenu();
  b.frame();
  EXPECT_TRUE(b.showing("Buttons"));
  b.battle().victory = true;
  b.frame();
  EXPECT_FALSE(b.showing("Buttons")) << "after the battle";
}

TEST(Tutorial, PicturesHoldTheGameUntilTheLastIsClosed) {
  CastleBattle b;
  b.open();
  b.manager().startGame();
  DESTROY& tutorial = b.object("Manager").add<DESTROY>();
  // Pointers to the tutorial's own fields, in page order: filling them below fills the component,
  // which must happen before the frame that starts it and hides all but the first page.
  std::vector<ObjectRef*> pictures{&tutorial.image,  &tutorial.image2, &tutorial.image3,
                                   &tutorial.image4, &tutorial.image5, &tutorial.image6};
  for (size_t i = 0; i < pictures.size(); ++i)
    *pictures[i] = ObjectRef(&b.game.createObject("Tutorial picture " + std::to_string(i + 1)));
  b.frame();
  // Looks at all six pictures even after their pages are closed, so a closed picture has to be
  // hidden and not removed, whatever the methods' names suggest.
  auto shownPictures = [&] {
    std::vector<size_t> out;
    for (size_t i = 0; i < pictures.size(); ++i)
      if ((*pictures[i])->activeSelf()) out.push_back(i + 1);
    return out;
  };
  EXPECT_EQ(shownPictures(), std::vector<size_t>{1});
  EXPECT_EQ(b.game.clock().timeScale(), 0.0f);
  // Entry i closes page i + 1 and opens page i + 2: the first call shows picture 2 and the fifth
  // shows picture 6. The sixth method is left out because it opens nothing and ends the tutorial.
  const std::vector<void (DESTROY::*)()> next{&DESTROY::DestroyObject, &DESTROY::DestroyObject2,
                                              &DESTROY::DestroyObject3, &DESTROY::DestroyObject4,
                                              &DESTROY::DestroyObject5};
  for (size_t i = 0; i < next.size(); ++i) {
    b.game.clock().setTimeScale(1.0f);  // whatever set it meanwhile, a page holds the game again
    (tutorial.*next[i])();
    EXPECT_EQ(shownPictures(), std::vector<size_t>{i + 2});
    EXPECT_EQ(b.game.clock().timeScale(), 0.0f);
  }
  tutorial.DestroyObject6();
  EXPECT_TRUE(shownPictures().empty());
  EXPECT_EQ(b.game.clock().timeScale(), 1.0f);
  EXPECT_TRUE(tutorial.finished());
  // Before the end this call would show picture 2 and stop time; afterwards it must do neither, or
  // a late click would freeze the running battle.
  tutorial.DestroyObject();
  EXPECT_TRUE(shownPictures().empty()) << "the finished tutorial does nothing more";
  EXPECT_EQ(b.game.clock().timeScale(), 1.0f);
}

// The freezer works through its frames: while active it sets the time scale to 0, and once
// inactive it leaves the scale alone. The test sets the scale back to 1 itself and checks only
// that it stays there.
TEST(Tutorial, FreezerHoldsTheGameWhileActive) {
  CastleBattle b;
  b.open();
  b.startAndFade();
  Object& freezer = b.game.createObject("Freezer");
  freezer.add<Timestop>();
  b.frame();
  EXPECT_EQ(b.game.clock().timeScale(), 0.0f);
  freezer.setActive(false);
  b.game.clock().setTimeScale(1.0f);
  b.frame();
  EXPECT_EQ(b.game.clock().timeScale(), 1.0f);
}

}  // namespace
}  // namespace outposts
