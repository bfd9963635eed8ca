// WindowedMatch: a network match played in a window — the person at it plays this peer's
// seat with the mouse, keyboard or touch screen (their taps become the seat's commands in
// the battle), or, with --bot, watches the seat bot play it.
//
// A returning peer first replays what it missed at full speed without drawing, then the
// window shows the battle as it is now. The match's frames are 1/60 s each (MatchPacing)
// while the display paces them. The session ends when the window is closed, or when the
// player leaves the battle's scene (a button of the results panel or of the HUD).
#pragma once

#include <iosfwd>

namespace outposts {

class MatchConnection;
struct MatchPlayOptions;

// Exit status as playMatchHeadless; 1 too when there is no display.
int playMatchInWindow(MatchConnection& connection, const MatchPlayOptions& options, std::ostream& out,
                      std::ostream& err);

}  // namespace outposts
