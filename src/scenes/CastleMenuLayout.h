// CastleMenuLayout: how the castle battle's two menus over the battle — the settings menu
// ("Settings menu content", CastleSettingsMenu.h) and the pause menu ("Pause menu",
// CastleLevelMenu.h) — sit on a screen of any shape: each panel no larger than the screen
// less its margins, centred, and on a phone its tabs, rows and buttons a fingertip tall, the
// panel as much taller as its rows need (while the screen has the room). On a wide desktop
// screen the result is the menus as built.
//
// Plain functions that CastleLayout calls on every layout (at start, and in the frame that
// sees a new screen size or density), after it has put every place back as built; they
// change only the rectangles of the menu's tree.
#pragma once

#include <glm/vec2.hpp>

namespace outposts {

class Object;

// `screen` is the screen in points; `finger` the least side of a control on it in points,
// 0 off a phone.
void layOutSettingsMenu(Object* content, glm::vec2 screen, float finger);
void layOutPauseMenu(Object* pause, glm::vec2 screen, float finger);

}  // namespace outposts
