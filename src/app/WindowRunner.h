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

namespace outposts {

class Game;
class Window;
struct WindowOptions;

struct WindowedOptions {
  std::string scene;      // "" starts at build position 0
  std::string prefsPath;  // "" the default store; ":memory:" a store in memory
  uint64_t seed = 1;
  int width = 1280;       // window size, points
  int height = 720;
  bool fullscreen = false;
  bool log = false;       // echo the engine log to `err`
  bool dev = false;       // developer switches (DeveloperOptions)
};

// Plays until the window is closed or the game quits. Exit status 0; 1 when there is no
// display (with one line on `err` that says to use --headless) or the window is larger
// than the display; 2 for an unknown scene. A store that cannot be written does not stop
// the game (see openPrefsFor).
int runWindowed(const WindowedOptions& options, std::ostream& out, std::ostream& err);

// The window of a run that draws (the shot's hidden one too), or null after one line on
// `err` saying why not: only a missing display points to --headless; a window too large for
// the display, or one the system refuses, is named as it is.
std::unique_ptr<Window> openWindow(const WindowOptions& options, std::ostream& err);

// The units of each column that `shot --columns` keeps marching.
inline constexpr int32_t kMeasuringColumnUnits = 5;

// Sends columns of kMeasuringColumnUnits over the routes of a conquest map until `count`
// columns are on their way, round the bases in their order and round each base's routes
// (`next` keeps the place between calls), so that a battle of that many columns can be drawn
// and timed. A sender holding fewer units is first given what it lacks, as the measuring
// run's own reserve (brought in, in the unit ledger): every column carries units its base
// held, and no population goes below empty. Returns the number on their way after the call;
// 0 when the scene has no bases with routes.
int keepColumnsMarching(Game& game, int count, size_t& next);

}  // namespace outposts
