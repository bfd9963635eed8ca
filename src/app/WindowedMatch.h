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
#include <string>

namespace outposts {

class MatchConnection;
class Window;
struct MatchPlayOptions;

// Opens a window and plays the match in it (`outposts host`, `outposts join`). Exit status
// as playMatchHeadless; 1 too when there is no display.
int playMatchInWindow(MatchConnection& connection, const MatchPlayOptions& options, std::ostream& out,
                      std::ostream& err);

struct WindowedMatchEnd {
  int status = 0;            // as playMatchInWindow's
  bool windowClosed = false; // the player closed the window (or the game quit): the run ends
  std::string next;          // the scene the player left the battle for; "" none; or, with
                             // status 1, why the match stopped
};
// Plays the match in `window`, which the front end's run already has ("Play with friends").
WindowedMatchEnd playMatchIn(Window& window, MatchConnection& connection, const MatchPlayOptions& options,
                             std::ostream& out, std::ostream& err);

}  // namespace outposts
