// BattlePresentation: the conquest battle's HUD (pause page, pause overlay, sound switch,
// pause button, speed button) and its results panel (texts, rank badge, experience bar, gold badge, the
// next, replay and back buttons), built as world objects under the top-down camera. Each
// hangs from a screen anchor (platform/ScreenAnchor.h): the HUD from the top-right corner,
// the pause page and the results panel from the centre (the panel's layout chooses a wide
// or a tall arrangement, results/ResultsPanelLayout.h); the overlays cover the whole view.
//
// All of it is one screen's (Object::perScreen): the peers of a network match place, pause
// and fill it each their own way without their battle states parting.
//
// Called while a conquest battle scene is built, after its camera exists. `sceneName` is the
// scene being built: on "Multiplayer demo", whose player side the computer plays, the results
// panel shows its results and saves nothing.
//
// Buttons a script can tap by name: "pauseBtn" and "_sound" at the top right, "speedBtn"
// (1x, 2x, 4x, showing the speed chosen; none in a network match) at the bottom left; "_resume",
// "_replay", "_menu" and "_back" on the pause page (shown while paused); "__backToMenu",
// "__reloadLevel", "__nextLevel", "__watchReplay" and "__keepReplay" on the results panel
// (shown once it has faded in).
//
// Pictures by name: "ui/button", "ui/pause", "ui/sound_on", "ui/sound_off",
// "ui/pause_overlay", "ui/results_backdrop" (kept opaque so the battle does not show
// through), "ui/scanline", "rank/0" ... "rank/5", "ui/gold_badge" (drawn twice as tall as
// wide), "ui/xp_track", "ui/xp_bar", "ui/arrow", "fx/burst"; sounds "sfx/tap", "sfx/boom".
#pragma once

#include <string>

namespace outposts {

class Game;
class Object;

// The HUD's buttons are this many design units a side: its least touch target (the clock
// and the endless counter scale with it).
inline constexpr float kHudButtonSize = 0.9f;
// How far the HUD reaches below the screen's top edge, design units: its buttons and the
// clock; with the endless counter under the clock.
inline constexpr float kHudBand = 1.2f;
inline constexpr float kHudBandWithWaves = 1.45f;
// With the demo's label under the buttons (a battle the computer plays for the player).
inline constexpr float kHudBandWithDemo = 1.8f;
// The rectangle of the HUD's buttons from the screen's top-right corner, design units
// leftwards and downwards, with a little room: no base may lie under it.
inline constexpr float kHudCornerWidth = 3.2f;
inline constexpr float kHudCornerHeight = kHudBand;
// Half the width of the texts in the middle of the top edge, design units, with a little
// room: the clock ("00 : 00"), and the endless counter under it ("15 Wave to go").
inline constexpr float kHudMiddleHalf = 1.2f;
inline constexpr float kHudMiddleHalfWithWaves = 1.8f;

// `topRow`, when given, is the screen anchor of the texts along the top edge (the clock):
// they are kept clear of the HUD's buttons. The texts of `topRow` and of `otherTexts` (the
// demo's label) are the HUD's too: a column's count is hidden where it would cover them.
void addBattlePresentation(Game& game, const std::string& sceneName, Object* topRow = nullptr,
                           Object* otherTexts = nullptr);

}  // namespace outposts
