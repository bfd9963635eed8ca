// Settings: the castle battle's settings menu — graphics quality drop-downs, the brightness,
// volume and shadow-distance sliders and the four camera sliders, each stored in the
// preference store under its own key and applied at once (engine render settings, the
// listener's master volume, the camera controller's values). At its start it reads every
// key back and applies it, after writing them all afresh from the engine and the sliders
// on a first visit ("camMoveSpeed" reads 0) or when deletePlayerPrefs is set.
//
// The menu's content panel, "Settings menu content", is process-wide
// (game.shared<Settings::Shared>().settingsMenu): the battle manager and the touch controls
// look at it. While it is open the game stands still. Key "p" opens and closes it, except
// behind the start panel and once the battle has ended.
//
// Every frame it greys what the device that draws cannot honour, as the device reports it
// (RenderAbilities): anti-aliasing options above its most samples, vertical sync, anisotropic
// filtering, blend weights and shadow projection; the reason goes into the text of the
// control's child "Note" when it has one. Until a device has reported, nothing is greyed.
#pragma once

#include <array>
#include <string>

#include "castle/CastleState.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class UIDropdown;
class UISlider;

class Settings : public Component {
 public:
  using Shared = SettingsMenuState;

  // Anti-aliasing drop-down option i is this many samples.
  static constexpr std::array<int, 4> kAntiAliasingSamples{0, 2, 4, 8};
  // Blend-weight drop-down option i is this many bone weights.
  static constexpr std::array<int, 3> kBoneWeights{1, 2, 4};

  // --- Scene settings: objects carrying a UIDropdown or a UISlider ---
  ObjectRef qualityDropdown;
  ObjectRef antiAliasingDropdown;
  ObjectRef VsyncDropdown;
  ObjectRef textureQualityDropdown;
  ObjectRef blendWeightsDropdown;
  ObjectRef anisotropicFilteringDropdown;
  ObjectRef shadowCascadesDropdown;
  ObjectRef shadowProjectionDropdown;
  ObjectRef brightnessSlider;
  ObjectRef volumeSlider;
  ObjectRef shadowDistanceSlider;
  ObjectRef camMoveSpeedSlider;
  ObjectRef camZoomSpeedSlider;
  ObjectRef camMouseSensitivitySlider;
  ObjectRef camClampAngleSlider;
  bool deletePlayerPrefs = false;  // reset the settings at every start

  // --- Found at start ---
  ObjectRef generalPanel;   // "General panel"
  ObjectRef musicPanel;     // "Music panel"
  ObjectRef lightingPanel;  // "Lighting panel"
  ObjectRef cameraPanel;    // "Camera panel"

  void start() override;
  void update() override;  // key "p"

  void openSettingsMenu();
  void closeSettingsMenu();
  void GeneralPanelActive();
  void MusicPanelActive();
  void LightningPanelActive();
  void CameraPanelActive();

  // Drop-downs, with the chosen option.
  void SetQuality(int qualityLevel);
  void AntiAliasing(int antiAliasingOptions);
  void VSync(int vsync);
  void TextureQuality(int textureQuality);
  void SetBlendWeights(int weights);
  void SetAnisotropicFiltering(int Filtering);
  void SetShadowCascades(int cascades);
  void SetShadowProjection(int projection);

  // Sliders (each reads its own slider) and the mute button.
  void SetAmbientLight();
  void SetVolume();
  void Mute();
  void SetShadowDistance();
  void SetCamMoveSpeed();
  void SetCamZoomSpeed();
  void SetCamMouseSensitivity();
  void SetCamClampAngle();

  // Writes every settings key afresh from the engine's quality and the sliders' positions.
  void resetSettings();
  // Greys what the device cannot honour and says why (see above).
  void showAbilities();

  // The drop-down option of a stored anti-aliasing sample count; 0 for any other count.
  static int antiAliasingOption(int samples);
  // The drop-down option of a bone-weight count; 0 for any other count.
  static int blendWeightsOption(int boneWeights);

 private:
  void applyQualityKeys();  // every quality key but "QualityLevel", to the engine and drop-downs
  void showPanel(const ObjectRef& panel);
  float slider(const ObjectRef& holder) const;
  void note(const ObjectRef& holder, const std::string& text);
};

}  // namespace outposts
