// BattlePresentation: the conquest battle's HUD (pause page, pause overlay, sound switch,
// pause button) and its results panel (texts, rank badge, experience bar, gold badge, the
// next, replay and back buttons), built as world objects under the top-down camera.
//
// All of it is one screen's (Object::perScreen): the peers of a network match place, pause
// and fill it each their own way without their battle states parting.
//
// Called while a conquest battle scene is built, after its camera exists. `sceneName` is the
// scene being built: on "Multiplayer demo", whose player side the computer plays, the results
// panel shows its results and saves nothing.
//
// Buttons a script can tap by name: "pauseBtn" and "_sound" at the top right; "_resume",
// "_replay", "_menu" and "_back" on the pause page (shown while paused); "__backToMenu",
// "__reloadLevel" and "__nextLevel" on the results panel (shown once it has faded in).
//
// Pictures by name: "ui/button", "ui/pause", "ui/sound_on", "ui/sound_off",
// "ui/pause_overlay", "ui/results_backdrop" (kept opaque so the battle does not show
// through), "ui/scanline", "rank/0" ... "rank/5", "ui/gold_badge" (drawn twice as tall as
// wide), "ui/xp_track", "ui/xp_bar", "ui/arrow", "fx/burst"; sounds "sfx/tap", "sfx/boom".
#pragma once

#include <string>

namespace outposts {

class Game;

void addBattlePresentation(Game& game, const std::string& sceneName);

}  // namespace outposts
