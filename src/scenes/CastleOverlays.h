// CastleOverlays: the parts of a castle battle's interface that a level adds on top of the
// common one (LevelLoader builds that): the tutorial's six pictures over the start panel,
// and the touch scheme's on-screen joystick.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace outposts {

class Game;
class Object;

// The longest line of a tutorial page on its picture, in characters: the builder breaks
// the page's text at spaces to fit.
inline constexpr size_t kTutorialLineLength = 68;

// The tutorial of `pages` (none: no tutorial; else exactly one page per picture): an object
// "Tutorial" with DESTROY and, under it, "Tutorial picture 1" … "6", each a panel over the
// whole screen that catches every click, with its title, the page's text ("Tutorial text
// N") and its button "Tutorial next button N" ("Next"; the last, "Play", also starts the
// battle), beside it "Tutorial back button N" (not on the first) and "Tutorial skip button
// N"; and "How to play button" on the start panel, which shows the first page again. Once
// the player has finished or skipped it, 1 is stored under `seenKey` and the tutorial no
// longer shows at the start by itself. Build it after the rest of the interface.
void buildTutorial(Game& game, const std::vector<std::string>& pages, const std::string& seenKey);

// The joystick of a touch level: its ring "Joystick" (with the knob "Joystick knob") in
// the touch button group `buttons`, left of the battlefield above the mode buttons, and the
// Joystick behaviour on the `mobile` object.
void buildJoystick(Game& game, Object& mobile, Object& buttons);

}  // namespace outposts
