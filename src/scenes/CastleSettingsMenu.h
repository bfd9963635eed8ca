// CastleSettingsMenu: the castle battle's settings menu as the scene builds it — the
// "Settings" object with its Settings behaviour, and its content panel "Settings menu
// content" over the battle (a freezer on it holds the game still while it shows, and a veil
// under it, "Settings menu veil", keeps presses beside it from the battle): a title,
// the four tabs General, Music, Lighting and Camera over their panels ("General panel" …
// "Camera panel"), each a list of rows with a label, the control and its note (why the
// device cannot honour it), and Close. Every drop-down lists its options by name and
// every slider writes its value; each control's handler stores and applies it at once
// (Settings); "Touch controls" stores the preference touchControls (1: the touch scheme from
// the start; 0: from the first touch). The "Settings button" of the game panel opens it.
//
// Built after the battle's own interface, so that the menu's tree lies over it, in a layer
// of its own above the pause menu's (it opens over the pause menu too); sizes are in points
// of the screen, the menu built at its full size and fitted to every screen, and again to
// each new one, by the interface layout (CastleMenuLayout.h).
#pragma once

namespace outposts {

class Game;
class Object;

// The menu, and its button in `gamePanel`.
void buildSettingsMenu(Game& game, Object& gamePanel);

}  // namespace outposts
