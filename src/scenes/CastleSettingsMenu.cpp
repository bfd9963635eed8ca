/*
 * Builds the settings menu in one pass: the veil and content panel, the Settings component, four
 * tab panels filled row by row, then the tabs and the buttons that open and close the menu. Rows
 * places the controls and ties them to Settings methods, and the references it returns go into
 * Settings fields; the touch choice goes straight to the preferences instead. Two small components
 * refresh the tab colours and the mute caption by polling. layOutSettingsMenu finds the pieces by
 * their names and built measures, so a change here has to be matched there.
 */
#include "scenes/CastleSettingsMenu.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "castle/DESTROY.h"
#include "castle/Settings.h"
#include "platform/Game.h"
#include "platform/PrefStore.h"
#include "platform/UI.h"
#include "scenes/InterfaceBuild.h"
#include "scenes/MenuVeil.h"

namespace outposts {

namespace {

using namespace interfacebuild;

// Points.
constexpr float kWidth = 800.0f, kHeight = 560.0f;
// The rows start at 64 + 44 + 16 = 124, the sum layOutSettingsMenu forms from its own copies of
// these numbers.
constexpr float kTabsTop = 64.0f, kTabHeight = 44.0f, kRowsTop = 124.0f;
constexpr float kRowHeight = 50.0f, kControlHeight = 34.0f;
constexpr int kLabelSize = 17, kNoteSize = 13;
// The columns of a row, as parts of the tab panel's width.
constexpr float kLabelEnd = 0.33f, kControlStart = 0.35f, kControlEnd = 0.7f, kNoteStart = 0.72f;

// In this and the following lists the order matters: a handler receives the option's index, not
// its text, so moving an entry changes what a choice means.
const std::vector<std::string> kQualityNames{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
const std::vector<std::string> kSampleNames{"Off", "2\u00d7 multisampling", "4\u00d7 multisampling",
                                            "8\u00d7 multisampling"};
const std::vector<std::string> kVsyncNames{"Off", "Every refresh", "Every second refresh"};
const std::vector<std::string> kTextureNames{"Full size", "Half size", "Quarter size", "Eighth size"};
// The index is not the bone count: "4 bones" arrives at the handler as 2.
const std::vector<std::string> kBoneNames{"1 bone", "2 bones", "4 bones"};
const std::vector<std::string> kFilterNames{"Off", "Ground and walls", "Everything"};
const std::vector<std::string> kShadowNames{"Off", "Blob shadows", "Wide blob shadows"};
const std::vector<std::string> kProjectionNames{"Close fit", "Stable fit"};
// Here the index is itself the stored preference: 0 for the first touch, 1 for always.
const std::vector<std::string> kTouchNames{"On first touch", "Always"};
constexpr const char* kTouchControlsKey = "touchControls";

// One tab panel's rows, top down: a label left, the control in the middle, its note right.
class Rows {
 public:
  Rows(Game& g, Object& panel, Settings& settings) : g_(g), panel_(panel), settings_(settings), s_(1.0f) {}

  // A drop-down whose handler the caller adds.
  UIDropdown& plainDropdown(const std::string& name, const std::string& caption,
                            const std::vector<std::string>& options) {
    // Takes the next row like the other controls, but ties nothing to Settings, so the caller must
    // add a handler or a choice has no effect.
    UIDropdown& d = control<UIDropdown>(name, caption);
    d.options = options;
    addNote(d.object());
    return d;
  }

  // Adds a drop-down that passes the chosen index to `set`. The caller keeps the returned
  // reference in the Settings field that belongs to the control.
  ObjectRef dropdown(const std::string& name, const std::string& caption, const std::vector<std::string>& options,
                     void (Settings::*set)(int)) {
    UIDropdown& d = control<UIDropdown>(name, caption);
    d.options = options;
    // The handler captures the component's pointer rather than `this`, because the Rows object is
    // a local of buildSettingsMenu and is gone when the player makes a choice.
    Settings* settings = &settings_;
    d.onValueChanged.push_back([settings, set](int option) { (settings->*set)(option); });
    addNote(d.object());
    return ObjectRef(&d.object());
  }

  // Adds a slider from `lo` to `hi` starting at `value`. The shown figures affect only the text:
  // with a scale of 100, no decimals and "%", a value of 0.5 reads 50%.
  ObjectRef slider(const std::string& name, const std::string& caption, float lo, float hi, float value,
                   void (Settings::*set)(), float shownScale = 1.0f, int decimals = 1, std::string unit = "") {
    UISlider& sl = control<UISlider>(name, caption);
    sl.minValue = lo;
    sl.maxValue = hi;
    sl.shownScale = shownScale;
    sl.shownDecimals = decimals;
    sl.shownUnit = std::move(unit);
    // Set silently and before the handler is attached, so building the menu doesn't count as a
    // change by the player.
    sl.setValueWithoutNotify(value);
    Settings* settings = &settings_;
    // The new value is dropped because the Settings method takes no argument, unlike a
    // drop-down's, which is given the index.
    sl.onValueChanged.push_back([settings, set](float) { (settings->*set)(); });
    return ObjectRef(&sl.object());
  }

  // A button in the control's column.
  Object& pushButton(const std::string& name, const std::string& caption, std::function<void()> onClick) {
    // The empty caption keeps control() from making a label on the left; the text goes on the
    // button itself.
    UIButton& b = control<UIButton>(name, "");
    b.addListener(std::move(onClick));
    return dressButton(g_, b.object(), caption, kLabelSize);
  }

 private:
  template <class T>
  T& control(const std::string& name, const std::string& caption) {
    // The control is centred in its row: the fourth row (row_ 3) gets 3 * 50 + 0.5 * (50 - 34) =
    // 158. layOutSettingsMenu turns that back into row 3 by (158 - 8) / 50, so label and control
    // must share this top.
    const float top = static_cast<float>(row_++) * kRowHeight * s_ + 0.5f * (kRowHeight - kControlHeight) * s_;
    if (!caption.empty()) {
      UIText& text = inRow<UIText>(g_, name + " label", &panel_, 0.0f, kLabelEnd, top, kControlHeight * s_);
      text.text = caption;
      text.fontSize = kLabelSize;
      text.color = kLightText;
      text.alignment = TextAnchor::MiddleRight;
      text.raycastTarget = false;
    }
    // Made even when there is no caption, so a button without a label still uses up a whole row.
    return inRow<T>(g_, name, &panel_, kControlStart, kControlEnd, top, kControlHeight * s_);
  }

  // The note to the right of a control, outside its rectangle, in the row's note column:
  // anchors past the control's right edge, in widths of the control.
  void addNote(Object& holder) {
    // The note is a child of the control, so its anchors are fractions of the control's width: it
    // runs from 1 + 0.02 / 0.35, about 1.06, to 1 + 0.3 / 0.35, about 1.86, which is 0.72 to 1.0
    // of the panel. Stretched from 0 to 1 in height, it follows the control when the layout makes
    // that taller.
    constexpr float kWide = kControlEnd - kControlStart;
    UIText& note = g_.createObject("Note", &holder).add<UIText>();
    note.anchorMin = {1.0f + (kNoteStart - kControlEnd) / kWide, 0.0f};
    note.anchorMax = {1.0f + (1.0f - kControlEnd) / kWide, 1.0f};
    note.sizeDelta = {0.0f, 0.0f};
    note.fontSize = kNoteSize;
    note.color = Color{1.0f, 0.75f, 0.45f, 1.0f};
    note.alignment = TextAnchor::MiddleLeft;
    note.raycastTarget = false;
  }

  Game& g_;
  Object& panel_;
  Settings& settings_;
  // Scales row heights and tops but not the columns, which are fractions. The layout reads rows
  // back at the unscaled pitch of 50, so it relies on this being 1.
  float s_;
  // The next free row; control() advances it, so the order of calls is the order on the panel.
  int row_ = 0;
};

// Colours the tabs' buttons by which panel shows.
class TabStrip : public Component {
 public:
  std::vector<std::pair<ObjectRef, ObjectRef>> tabs;  // (button, panel)

  // Reads which panel is active instead of being told, so the colours stay right whichever way a
  // panel was switched. A missing panel counts as not showing.
  void update() override {
    for (const auto& [button, panel] : tabs)
      if (Object* b = button.get())
        if (UIImage* look = b->get<UIImage>())
          look->color = panel && panel->activeSelf() ? kButtonColor : Color{0.45f, 0.42f, 0.36f, 1.0f};
  }
};

// Writes "Mute" or "Unmute" on the mute button as the volume stands.
class MuteCaption : public Component {
 public:
  ObjectRef volume;
  ObjectRef caption;

  // Follows the slider's value, so dragging it to 0 changes the caption just as the button does.
  void update() override {
    const UISlider* slider = volume ? volume->get<UISlider>() : nullptr;
    UIText* text = caption ? caption->get<UIText>() : nullptr;
    if (slider && text) text->text = slider->value() <= 0.0f ? "Unmute" : "Mute";
  }
};

Object& menuPanel(Game& g) {
  const float s = 1.0f;  // sizes are points: the layout scales them by the density
  // At its full size: the interface layout fits it to the screen (CastleMenuLayout.h).
  const float w = kWidth * s, h = kHeight * s;
  // The veil is created before the content and shares its layer, so that the content lies over it.
  // It is a separate root object, and MenuVeil is given the content to go by.
  Object& veil = fullPanel(g, "Settings menu veil", nullptr, kMenuVeilColor);
  veil.get<UIImage>()->layer = kSettingsLayer;
  Object& content = panel(g, "Settings menu content", nullptr, {0.5f, 0.5f}, {0.0f, 0.0f}, {w, h},
                          Color{0.08f, 0.08f, 0.1f, 0.96f});
  content.get<UIImage>()->layer = kSettingsLayer;
  content.add<Timestop>();  // the game stands still while the menu shows
  veil.add<MenuVeil>().menu = ObjectRef(&content);  // and nothing reaches it past the menu
  UIText& title = inRow<UIText>(g, "Settings title", &content, 0.0f, 1.0f, 12.0f * s, 40.0f * s);
  title.text = "Settings";
  title.fontSize = 26;
  title.color = kLightText;
  title.alignment = TextAnchor::MiddleCenter;
  title.raycastTarget = false;
  return content;
}

}  // namespace

void buildSettingsMenu(Game& g, Object& play) {
  const float s = 1.0f;  // sizes are points: the layout scales them by the density
  Object& content = menuPanel(g);
  const char* panelNames[4] = {"General panel", "Music panel", "Lighting panel", "Camera panel"};
  Object* tabs[4];
  for (int i = 0; i < 4; ++i) {
    // All four panels fill the same rectangle, inset 16 at the sides, 76 at the bottom and 124 at
    // the top. Of the 560 points 360 remain, enough for the seven rows of General at 50 each.
    UIImage& p = stretched<UIImage>(g, panelNames[i], &content, glm::vec4(16.0f, 76.0f, 16.0f, kRowsTop) * s);
    p.color = kClear;
    p.raycastTarget = false;
    tabs[i] = &p.object();
  }
  // Must exist before any Rows, since each handler is bound to this component as its control is
  // made.
  Settings& settings = g.createObject("Settings").add<Settings>();
  Rows general(g, *tabs[0], settings);
  settings.qualityDropdown = general.dropdown("Quality dropdown", "Quality", kQualityNames, &Settings::SetQuality);
  settings.antiAliasingDropdown =
      general.dropdown("Anti-aliasing dropdown", "Anti-aliasing", kSampleNames, &Settings::AntiAliasing);
  settings.VsyncDropdown = general.dropdown("Vsync dropdown", "Vertical sync", kVsyncNames, &Settings::VSync);
  settings.textureQualityDropdown =
      general.dropdown("Texture quality dropdown", "Textures", kTextureNames, &Settings::TextureQuality);
  settings.anisotropicFilteringDropdown = general.dropdown("Anisotropic filtering dropdown", "Anisotropic filtering",
                                                           kFilterNames, &Settings::SetAnisotropicFiltering);
  settings.blendWeightsDropdown =
      general.dropdown("Blend weights dropdown", "Blend weights", kBoneNames, &Settings::SetBlendWeights);
  // The touch scheme: on at the first touch, or always (the level's switch reads the key).
  UIDropdown& touch = general.plainDropdown("Touch controls dropdown", "Touch controls", kTouchNames);
  // Any stored number other than 1 shows as "On first touch". Setting it silently avoids writing
  // the preference back.
  touch.setValueWithoutNotify(g.prefs().getInt(kTouchControlsKey) == 1 ? 1 : 0);
  touch.onValueChanged.push_back([&g](int option) { g.prefs().setInt(kTouchControlsKey, option); });

  Rows music(g, *tabs[1], settings);
  settings.volumeSlider =
      music.slider("Volume slider", "Volume", 0.0f, 1.0f, 1.0f, &Settings::SetVolume, 100.0f, 0, "%");
  // Mute, and back to the volume it had when the volume is 0.
  auto heard = std::make_shared<float>(1.0f);
  // The remembered volume is shared with the handler so that it outlives this function. It is
  // written only when the button mutes: muting at 0.4 stores 0.4 and the next press restores it,
  // while a press at 0 with nothing stored yet gives the initial 1.0.
  Object& mute = music.pushButton("Mute button", "Mute", [&settings, heard] {
    UISlider* volume = settings.volumeSlider ? settings.volumeSlider->get<UISlider>() : nullptr;
    if (!volume) return;
    if (volume->value() > 0.0f) {
      *heard = volume->value();
      settings.Mute();
    } else {
      // Uses the notifying setter, so SetVolume runs as it would after a drag.
      volume->setValue(*heard);
    }
  });
  MuteCaption& caption = mute.add<MuteCaption>();
  caption.volume = settings.volumeSlider;
  // Looked up by the button's name plus " caption", so renaming the button means changing this
  // too; without a match the caption is left alone.
  caption.caption = ObjectRef(mute.findChild("Mute button caption"));

  Rows lighting(g, *tabs[2], settings);
  settings.brightnessSlider =
      lighting.slider("Brightness slider", "Brightness", 0.0f, 1.0f, 0.5f, &Settings::SetAmbientLight, 100.0f, 0, "%");
  settings.shadowCascadesDropdown =
      lighting.dropdown("Shadow cascades dropdown", "Shadows", kShadowNames, &Settings::SetShadowCascades);
  settings.shadowDistanceSlider = lighting.slider("Shadow distance slider", "Shadow distance", 0.0f, 300.0f, 150.0f,
                                                  &Settings::SetShadowDistance, 1.0f, 0, " m");
  settings.shadowProjectionDropdown = lighting.dropdown("Shadow projection dropdown", "Shadow projection",
                                                        kProjectionNames, &Settings::SetShadowProjection);

  Rows camera(g, *tabs[3], settings);
  settings.camMoveSpeedSlider = camera.slider("Camera move speed slider", "Move speed", 1.0f, 100.0f, 20.0f,
                                              &Settings::SetCamMoveSpeed, 1.0f, 0, " m/s");
  settings.camZoomSpeedSlider =
      camera.slider("Camera zoom speed slider", "Zoom speed", 10.0f, 500.0f, 200.0f, &Settings::SetCamZoomSpeed, 1.0f, 0);
  settings.camMouseSensitivitySlider = camera.slider("Camera sensitivity slider", "Mouse sensitivity", 10.0f, 300.0f,
                                                     100.0f, &Settings::SetCamMouseSensitivity, 1.0f, 0);
  settings.camClampAngleSlider = camera.slider("Camera clamp angle slider", "Pitch limit", 10.0f, 90.0f, 80.0f,
                                               &Settings::SetCamClampAngle, 1.0f, 0, "\u00b0");

  // Wraps a Settings method as a click handler. `settings` refers to the component itself, so the
  // handlers stay valid after this function returns.
  auto onSettings = [&settings](void (Settings::*m)()) { return [&settings, m] { (settings.*m)(); }; };
  // Keep the order of panelNames: the loop pairs button i with tabs[i] for the colouring.
  const std::pair<const char*, void (Settings::*)()> tabButtons[] = {{"General", &Settings::GeneralPanelActive},
                                                                     {"Music", &Settings::MusicPanelActive},
                                                                     {"Lighting", &Settings::LightningPanelActive},
                                                                     {"Camera", &Settings::CameraPanelActive}};
  TabStrip& strip = content.add<TabStrip>();
  for (int i = 0; i < 4; ++i) {
    // Four tabs of 0.24 with 0.02 left free at each side: they start at 0.02, 0.26, 0.5 and 0.74,
    // and the last ends at 0.98.
    const float x0 = 0.02f + 0.24f * static_cast<float>(i);
    UIButton& tab = inRow<UIButton>(g, std::string(tabButtons[i].first) + " tab", &content, x0, x0 + 0.24f,
                                    kTabsTop * s, kTabHeight * s, 8.0f * s);
    tab.addListener(onSettings(tabButtons[i].second));
    dressButton(g, tab.object(), tabButtons[i].first, 18);
    strip.tabs.emplace_back(ObjectRef(&tab.object()), ObjectRef(tabs[i]));
  }
  // Its centre is 36 above the panel's bottom, so it covers 13 to 59 and leaves 17 points below
  // the rows' edge at 76.
  button(g, "Settings close button", &content, "Close", {1.0f, 0.0f}, {-90.0f * s, 36.0f * s},
         {150.0f * s, 46.0f * s}, onSettings(&Settings::closeSettingsMenu));
  button(g, "Settings button", &play, "Settings", {1.0f, 1.0f}, {-250.0f, -70.0f}, {100.0f, 36.0f},
         onSettings(&Settings::openSettingsMenu));
}

}  // namespace outposts
