// The windowed game: the catalogue's scenes in an SDL window drawn with OpenGL ES, played
// with mouse, keyboard, wheel or touch, at the real frame time. A Session with the device's
// events for input, DisplayPacing and WindowOutput. (The screenshot run, which plays in a
// hidden window, is ShotCommand.h.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/DataFolder.h"

namespace outposts {

class Game;
class Window;
struct WindowOptions;

struct WindowedOptions {
  std::string scene;      // "" starts at build position 0 (or at the data's map file)
  DataFolder data;        // where the scenes and the game's own pages are read from
  std::string prefsPath;  // "" the default store; ":memory:" a store in memory
  uint64_t seed = 1;
  int width = 1280;       // window size, points
  int height = 720;
  bool fullscreen = false;
  float density = 0.0f;   // the interface's pixels per point; 0: from the display's DPI
  bool log = false;       // echo the engine log to `err`
  bool dev = false;       // developer switches (DeveloperOptions)
  bool wholeFrames = false;  // every frame drawn whole, not only its damage (GlDrawer::setDrawsDamage)
  std::string record;     // --record FILE: the last battle's replay (or the session's) goes there
};

// Plays until the window is closed or the game quits, recording the session: each battle's
// replay joins the player's shelf (ReplayFolder.h), and with --record the last one (or the
// whole session) is written where asked. Exit status 0; 1 when there is no
// display (with one line on `err` that says to use --headless) or the window is larger
// than the display; 2 for an unknown scene or a refused map file (--map). A store that
// cannot be written does not stop the game (see openPrefsFor). With the environment's
// OUTPOSTS_QUIT_AFTER_FIRST_FRAME set (and not "0") the game quits as soon as its first
// frame is shown, for measuring the start-up (README's benchmarks).
int runWindowed(const WindowedOptions& options, std::ostream& out, std::ostream& err);

// The window of a run that draws (the shot's hidden one too), or null after one line on
// `err` saying why not: only a missing display points to --headless; a window too large for
// the display, or one the system refuses, is named as it is. A font that cannot be read is
// one line on `err` too, but the window opens: the game plays without its texts.
std::unique_ptr<Window> openWindow(const WindowOptions& options, std::ostream& err);

}  // namespace outposts
