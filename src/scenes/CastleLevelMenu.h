// CastleLevelMenu: the castle battle's level menu as the scene builds it — the "Level menu"
// object with its levelmenu behaviour, the source of every choice that leaves or restarts
// the battle: its pause menu "Pause menu" (Escape held, or the game panel's "Pause button":
// Continue, Retry, Next level when that level is open, Main menu; a freezer on it holds the
// game still while it shows, and a veil under it, "Pause menu veil", keeps presses beside
// it from the battle), and the two end panels "Game over panel" and "Victory panel"
// (the title, the battle's figures that the battle manager writes into "Battle figures",
// the battle's graphs (game/BattleGraph.h: both castles' strength and both sides' units over
// time), and Retry, Next level on victory when there is one, and Main menu).
//
// The end panels lie in the end layer over every menu; sizes are in points of the screen,
// panels anchored at the screen's centre and kept inside it. The pause menu is built at its
// full size and fitted to every screen, and again to each new one, by the interface layout
// (CastleMenuLayout.h).
#pragma once

#include <string>

namespace outposts {

class Game;
class Object;

// The scene after `levelScene` in build order when it is the next castle level
// ("scene3" after "scene2"); "" when there is none.
std::string nextLevelScene(Game& game, const std::string& levelScene);

// The level menu, its pause menu (and its button in `gamePanel`) and the end panels.
void buildLevelMenu(Game& game, Object& gamePanel, const std::string& levelScene);

}  // namespace outposts
