// The windowed game: the catalogue's scenes in an SDL window drawn with OpenGL ES, played
// with mouse, keyboard, wheel or touch, at the real frame time. Also the screenshot run of
// `outposts shot`, which plays a scene in a hidden window at a fixed frame time and saves
// the last frame as a PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/DataFolder.h"

namespace outposts {

class Game;

struct WindowedOptions {
  std::string scene;      // "" starts at build position 0 (or at the data's map file)
  DataFolder data;        // where the scenes and the game's own pages are read from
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
// than the display; 2 for an unknown scene or a refused map file (--map). A store that cannot be written does not stop
// the game (see openPrefsFor).
int runWindowed(const WindowedOptions& options, std::ostream& out, std::ostream& err);

struct ShotOptions {
  std::string scene;             // required, unless the data has a map file (then "" starts there)
  DataFolder data;               // where the scenes are read from
  int frames = 120;              // frames played before the picture is taken, at 1/60 s each
  std::string scriptPath;        // "" none
  std::string outPath;           // the PNG written
  std::string prefsPath = ":memory:";  // a screenshot leaves the player's progress alone
  uint64_t seed = 1;
  int width = 1280;              // the picture's size in pixels
  int height = 720;
  bool log = false;
  bool stats = false;            // print frame timings and draw calls on `out`
  int columns = 0;               // columns kept marching between the bases from the first frame on
};

// Plays the frames, saves the last one and prints the file's path on `out`. With `stats`,
// also prints, over the frames played after the first, the median and 99th percentile of
// the game's update (the frame without drawing), of drawing (the drawer up to glFinish,
// so the GL driver's work is counted) and the draw calls of a frame. Exit status 0;
// 1 for no display, a picture the GL driver cannot draw, a failing script or an unwritable
// file; 2 for a refused script, an unknown scene or a refused map file (--map).
int runShot(const ShotOptions& options, std::ostream& out, std::ostream& err);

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
