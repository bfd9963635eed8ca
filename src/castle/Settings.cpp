/*
 * Keeps each setting in three places at once: the preference store, the live engine or camera
 * value, and the control on screen. start() carries values from the store to the other two, and
 * the setters carry a control's new value into the store and the engine. Some keys hold the
 * drop-down's option and others the engine's own number, so the conversion must match on the
 * saving and loading sides. The menu and the start panel are reached through shared state, and
 * opening or closing the menu also drives the game clock.
 */
#include "castle/Settings.h"

#include <cmath>

#include "castle/CastleUi.h"
#include "game/GameSpeed.h"
#include "platform/Game.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace outposts {

namespace {

namespace key {
// These strings are the names under which values are saved; a changed one no longer finds what a
// player stored before.
constexpr const char* kQualityLevel = "QualityLevel";
constexpr const char* kAntiAliasing = "AntiAliasing";
constexpr const char* kVsync = "Vsync";
constexpr const char* kTextureQuality = "textureQuality";
constexpr const char* kBlendWeights = "blendWeights";
constexpr const char* kAnisotropicFiltering = "anisotropicFiltering";
constexpr const char* kShadowCascades = "shadowCascades";
constexpr const char* kShadowProjection = "shadowProjection";
constexpr const char* kShadowDistance = "shadowDistance";
constexpr const char* kAmbientLight = "ambientLight";
constexpr const char* kVolume = "volume";
constexpr const char* kCamMoveSpeed = "camMoveSpeed";
constexpr const char* kCamZoomSpeed = "camZoomSpeed";
constexpr const char* kCamMouseSensitivity = "camMouseSensitivity";
constexpr const char* kCamClampAngle = "camClampAngle";
}  // namespace key

// Sets the display without notifying, so loading a setting does not run its change handler and
// write it back.
void showOption(const ObjectRef& holder, int option) {
  if (UIDropdown* d = castleUi::element<UIDropdown>(holder)) d->setValueWithoutNotify(option);
}

void showValue(const ObjectRef& holder, float value) {
  if (UISlider* s = castleUi::element<UISlider>(holder)) s->setValueWithoutNotify(value);
}

Color grey(float v) { return Color{v, v, v, 1.0f}; }

}  // namespace

// The anti-aliasing key holds samples, not the option, so loading needs this way back: 4 samples
// give option 2.
int Settings::antiAliasingOption(int samples) {
  for (size_t i = 0; i < kAntiAliasingSamples.size(); ++i)
    if (kAntiAliasingSamples[i] == samples) return static_cast<int>(i);
  return 0;
}

// Blend weights are stored as the option, so this is needed only when resetSettings() turns the
// engine's count into one: 4 bones become option 2.
int Settings::blendWeightsOption(int boneWeights) {
  for (size_t i = 0; i < kBoneWeights.size(); ++i)
    if (kBoneWeights[i] == boneWeights) return static_cast<int>(i);
  return 0;
}

// A holder without a slider reads as 0, and the callers store that 0 like any other value.
float Settings::slider(const ObjectRef& holder) const {
  const UISlider* s = castleUi::element<UISlider>(holder);
  return s ? s->value() : 0.0f;
}

// The reset has to come before all the reads, since it fills every key read below. The sliders
// still stand where the scene put them at that point, which makes those positions the defaults of
// a first visit.
void Settings::start() {
  Game& g = game();
  PrefStore& prefs = g.prefs();
  RenderSettings& rs = g.renderSettings();

  // 1. First visit, or asked to: store the engine's quality and the sliders as they are.
  if (deletePlayerPrefs || prefs.getFloat(key::kCamMoveSpeed) == 0.0f) resetSettings();

  // 2. The camera values.
  CamControllerState& cam = g.shared<CamControllerState>();
  cam.movespeed = prefs.getFloat(key::kCamMoveSpeed);
  cam.zoomSpeed = prefs.getFloat(key::kCamZoomSpeed);
  cam.mouseSensitivity = prefs.getFloat(key::kCamMouseSensitivity);
  cam.clampAngle = prefs.getFloat(key::kCamClampAngle);
  showValue(camMoveSpeedSlider, cam.movespeed);
  showValue(camZoomSpeedSlider, cam.zoomSpeed);
  showValue(camMouseSensitivitySlider, cam.mouseSensitivity);
  showValue(camClampAngleSlider, cam.clampAngle);

  // 3. The quality level, then the keys that a level would reset.
  rs.qualityLevel = prefs.getInt(key::kQualityLevel);
  showOption(qualityDropdown, rs.qualityLevel);
  applyQualityKeys();

  // 4. Light, sound, shadows.
  const float ambient = prefs.getFloat(key::kAmbientLight);
  rs.ambientLight = grey(ambient);
  showValue(brightnessSlider, ambient);
  const float volume = prefs.getFloat(key::kVolume);
  // The listener takes volume and pause together, so the current pause state is handed back
  // unchanged.
  g.setListener(volume, g.listenerPaused());
  showValue(volumeSlider, volume);
  const int distance = prefs.getInt(key::kShadowDistance);
  rs.shadowDistance = static_cast<float>(distance);
  showValue(shadowDistanceSlider, static_cast<float>(distance));

  // 5. The tabs and the menu itself.
  generalPanel = ObjectRef(g.find("General panel"));
  musicPanel = ObjectRef(g.find("Music panel"));
  lightingPanel = ObjectRef(g.find("Lighting panel"));
  cameraPanel = ObjectRef(g.find("Camera panel"));
  showPanel(generalPanel);
  Shared& s = g.shared<Shared>();
  s.settingsMenu = ObjectRef(g.find("Settings menu content"));
  castleUi::show(s.settingsMenu, false);
}

void Settings::resetSettings() {
  Game& g = game();
  PrefStore& prefs = g.prefs();
  const RenderSettings& rs = g.renderSettings();
  prefs.setInt(key::kQualityLevel, rs.qualityLevel);
  prefs.setInt(key::kAntiAliasing, rs.antiAliasing);
  prefs.setInt(key::kVsync, rs.vSyncCount);
  prefs.setInt(key::kTextureQuality, rs.textureLimit);
  // Stored as the drop-down option, half the engine's count: 4 cascades become 2, and
  // applyQualityKeys() doubles it again.
  prefs.setInt(key::kShadowCascades, rs.shadowCascades / 2);
  prefs.setInt(key::kBlendWeights, blendWeightsOption(rs.blendWeights));
  prefs.setInt(key::kAnisotropicFiltering, rs.anisotropic);
  prefs.setInt(key::kShadowProjection, rs.shadowProjection);
  prefs.setFloat(key::kAmbientLight, slider(brightnessSlider));
  prefs.setFloat(key::kVolume, slider(volumeSlider));
  prefs.setInt(key::kShadowDistance, static_cast<int32_t>(std::trunc(slider(shadowDistanceSlider))));
  prefs.setFloat(key::kCamMoveSpeed, slider(camMoveSpeedSlider));
  prefs.setFloat(key::kCamZoomSpeed, slider(camZoomSpeedSlider));
  prefs.setFloat(key::kCamMouseSensitivity, slider(camMouseSensitivitySlider));
  prefs.setFloat(key::kCamClampAngle, slider(camClampAngleSlider));
}

// Shared by start() and SetQuality(). It only reads the store, so the player's single choices
// survive a change of level, which would otherwise replace them in the engine.
void Settings::applyQualityKeys() {
  PrefStore& prefs = game().prefs();
  RenderSettings& rs = game().renderSettings();
  rs.antiAliasing = prefs.getInt(key::kAntiAliasing);
  showOption(antiAliasingDropdown, antiAliasingOption(rs.antiAliasing));
  rs.vSyncCount = prefs.getInt(key::kVsync);
  showOption(VsyncDropdown, rs.vSyncCount);
  rs.textureLimit = prefs.getInt(key::kTextureQuality);
  showOption(textureQualityDropdown, rs.textureLimit);
  const int cascades = prefs.getInt(key::kShadowCascades);
  rs.shadowCascades = 2 * cascades;
  showOption(shadowCascadesDropdown, cascades);
  const int weights = prefs.getInt(key::kBlendWeights);
  // The sign is tested before the cast, since a negative number would turn into a huge index. An
  // option outside the table leaves the engine's bone weights as they are.
  if (weights >= 0 && static_cast<size_t>(weights) < kBoneWeights.size())
    rs.blendWeights = kBoneWeights[static_cast<size_t>(weights)];
  showOption(blendWeightsDropdown, weights);
  rs.anisotropic = prefs.getInt(key::kAnisotropicFiltering);
  showOption(anisotropicFilteringDropdown, rs.anisotropic);
  rs.shadowProjection = prefs.getInt(key::kShadowProjection);
  showOption(shadowProjectionDropdown, rs.shadowProjection);
}

void Settings::update() {
  Game& g = game();
  // Behind the start panel the key is ignored, so it cannot set the clock running before
  // startGame() does.
  if (castleUi::showing(g.shared<ManagerState>().StartMenu)) return;
  if (!g.input().keyPressed(Key::P)) return;
  if (castleUi::showing(g.shared<Shared>().settingsMenu))
    closeSettingsMenu();
  else
    openSettingsMenu();
}

void Settings::openSettingsMenu() {
  game().clock().setTimeScale(0.0f);
  castleUi::show(game().shared<Shared>().settingsMenu, true);
}

void Settings::closeSettingsMenu() {
  Game& g = game();
  // While the start panel shows, the battle has not begun and the clock must stay stopped;
  // otherwise the scale for the chosen game speed comes back.
  if (!castleUi::showing(g.shared<ManagerState>().StartMenu)) g.clock().setTimeScale(runningTimeScale(g));
  castleUi::show(g.shared<Shared>().settingsMenu, false);
}

// Tabs are told apart by address, not by value: the argument must be one of the four members
// itself, as a copy would match none and hide them all.
void Settings::showPanel(const ObjectRef& panel) {
  for (const ObjectRef* tab : {&generalPanel, &musicPanel, &lightingPanel, &cameraPanel})
    castleUi::show(*tab, tab == &panel);
}

void Settings::GeneralPanelActive() { showPanel(generalPanel); }
void Settings::MusicPanelActive() { showPanel(musicPanel); }
void Settings::LightningPanelActive() { showPanel(lightingPanel); }
void Settings::CameraPanelActive() { showPanel(cameraPanel); }

void Settings::SetQuality(int qualityLevel) {
  game().prefs().setInt(key::kQualityLevel, qualityLevel);
  game().renderSettings().qualityLevel = qualityLevel;
  // A new level resets the other quality settings: the stored choices go back on.
  applyQualityKeys();
}

// An option outside the table is dropped before anything is stored. Option 3 stores 8, the sample
// count, which is what applyQualityKeys() expects to read.
void Settings::AntiAliasing(int antiAliasingOptions) {
  if (antiAliasingOptions < 0 || static_cast<size_t>(antiAliasingOptions) >= kAntiAliasingSamples.size()) return;
  PrefStore& prefs = game().prefs();
  prefs.setInt(key::kAntiAliasing, kAntiAliasingSamples[static_cast<size_t>(antiAliasingOptions)]);
  game().renderSettings().antiAliasing = prefs.getInt(key::kAntiAliasing);
}

// Here the option number is the engine's value, so one number serves store, engine and drop-down
// without conversion. Texture quality, anisotropic filtering and shadow projection work alike.
void Settings::VSync(int vsync) {
  game().prefs().setInt(key::kVsync, vsync);
  game().renderSettings().vSyncCount = vsync;
}

void Settings::TextureQuality(int textureQuality) {
  game().prefs().setInt(key::kTextureQuality, textureQuality);
  game().renderSettings().textureLimit = textureQuality;
}

// Stores the option, not the bone count: option 1 is saved as 1 and gives the engine 2 bones.
void Settings::SetBlendWeights(int weights) {
  game().prefs().setInt(key::kBlendWeights, weights);
  if (weights >= 0 && static_cast<size_t>(weights) < kBoneWeights.size())
    game().renderSettings().blendWeights = kBoneWeights[static_cast<size_t>(weights)];
}

void Settings::SetAnisotropicFiltering(int Filtering) {
  game().prefs().setInt(key::kAnisotropicFiltering, Filtering);
  game().renderSettings().anisotropic = Filtering;
}

// Saves the option and doubles it for the engine, so option 2 gives 4 cascades, the same sum as
// when loading.
void Settings::SetShadowCascades(int cascades) {
  game().prefs().setInt(key::kShadowCascades, cascades);
  game().renderSettings().shadowCascades = 2 * cascades;
}

void Settings::SetShadowProjection(int projection) {
  game().prefs().setInt(key::kShadowProjection, projection);
  game().renderSettings().shadowProjection = projection;
}

// Takes no argument: like the other slider handlers it reads the slider's current position. One
// number becomes equal red, green and blue, so brightness never tints the light.
void Settings::SetAmbientLight() {
  const float v = slider(brightnessSlider);
  game().prefs().setFloat(key::kAmbientLight, v);
  game().renderSettings().ambientLight = grey(v);
}

void Settings::SetVolume() {
  const float v = slider(volumeSlider);
  game().prefs().setFloat(key::kVolume, v);
  game().setListener(v, game().listenerPaused());
}

// Volume 0 is applied and stored before the slider is touched, so muting works without one. The
// slider is moved with setValue, not the silent form; should that lead to SetVolume(), it reads 0
// and writes the same again.
void Settings::Mute() {
  game().setListener(0.0f, game().listenerPaused());
  game().prefs().setFloat(key::kVolume, 0.0f);
  if (UISlider* s = castleUi::element<UISlider>(volumeSlider)) s->setValue(0.0f);
}

// Store and engine get the same whole number, so 37.8 acts as 37 now and after the next start.
void Settings::SetShadowDistance() {
  const auto whole = static_cast<int32_t>(std::trunc(slider(shadowDistanceSlider)));
  game().prefs().setInt(key::kShadowDistance, whole);
  game().renderSettings().shadowDistance = static_cast<float>(whole);
}

// start() takes a stored 0 for a first visit and rewrites every key, so this slider's range needs
// to stay above 0.
void Settings::SetCamMoveSpeed() {
  const float v = slider(camMoveSpeedSlider);
  game().prefs().setFloat(key::kCamMoveSpeed, v);
  game().shared<CamControllerState>().movespeed = v;
}

void Settings::SetCamZoomSpeed() {
  const float v = slider(camZoomSpeedSlider);
  game().prefs().setFloat(key::kCamZoomSpeed, v);
  game().shared<CamControllerState>().zoomSpeed = v;
}

void Settings::SetCamMouseSensitivity() {
  const float v = slider(camMouseSensitivitySlider);
  game().prefs().setFloat(key::kCamMouseSensitivity, v);
  game().shared<CamControllerState>().mouseSensitivity = v;
}

// As with the other camera sliders, the value goes into the shared camera state, so no reference
// to the camera object is needed.
void Settings::SetCamClampAngle() {
  const float v = slider(camClampAngleSlider);
  game().prefs().setFloat(key::kCamClampAngle, v);
  game().shared<CamControllerState>().clampAngle = v;
}

}  // namespace outposts
