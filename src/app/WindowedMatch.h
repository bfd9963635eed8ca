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

struct WindowedMatchEnd {
  int status = 0;            // as playMatchHeadless's
  bool windowClosed = false; // the player closed the window (or the game quit): the run ends
  bool battleOver = false;   // the battle had finished when the player left it
  std::string next;          // the scene the player left the battle for; "" none; or, with
                             // status 1, why the match stopped
};
// Plays the match in `window`: `outposts host` and `join` open one for it, the front end's
// run ("Play with friends") has its own already.
WindowedMatchEnd playMatchIn(Window& window, MatchConnection& connection, const MatchPlayOptions& options,
                             std::ostream& out, std::ostream& err);

}  // namespace outposts
