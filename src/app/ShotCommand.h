// `outposts shot --scene NAME | --map FILE [--frames N] [--script FILE] --out FILE.png`:
// plays a scene in a hidden window at a fixed frame time and saves the last frame as a PNG. A Session with the
// script (and the hidden window's events) for input, FixedPacing and OffscreenOutput.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/DataFolder.h"

namespace outposts {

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
  float density = 1.0f;          // the interface's pixels per point
  bool log = false;
  bool stats = false;            // print frame timings and draw calls on `out`
  bool layout = false;           // print the layout faults of the last frame on `out`
  int columns = 0;               // columns kept marching between the bases from the first frame on
};

// Adds the `shot` subcommand to `app`, its options filling `options`.
CLI::App* addShotCommand(CLI::App& app, ShotOptions& options);

// Plays the frames, saves the last one and prints the file's path on `out`. With `stats`,
// also prints, over the frames played after the first, the median and 99th percentile of
// the game's update (the frame without drawing), of drawing (up to the point where the GL
// driver has carried it out, so its work is counted) and the draw calls of a frame. Exit
// status 0; 1 for no display, a picture the GL driver cannot draw, a failing script or an
// unwritable file; 2 for a refused script, an unknown scene or a refused map file (--map).
// With `layout`, also prints the faults of the last frame's layout (LayoutCheck.h), one
// "layout: " line each, after a line that counts them; the faults do not change the exit status.
int runShot(const ShotOptions& options, std::ostream& out, std::ostream& err);

}  // namespace outposts
