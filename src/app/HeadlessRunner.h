// The headless game: the catalogue's scenes at a fixed frame time of 1/60 s, as fast as
// the machine goes, with a script standing in for the player. Nothing is drawn or heard.
// A Session with a script (or nobody) for input, FixedPacing and NoOutput.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/FramePacings.h"
#include "app/InputSources.h"  // scriptHooksFor
#include "app/Session.h"       // openPrefsFor

namespace outposts {

struct HeadlessOptions {
  std::string scriptPath;       // "" plays without a script
  std::string scriptText;       // used instead of the file when scriptPath is ""
  uint64_t seed = 1;
  std::string scene;            // "" starts at build position 0 (or at the data's map file)
  DataFolder data;              // where the scenes are read from
  std::string prefsPath;        // "" the default store; ":memory:" a store in memory
  bool log = false;             // echo the engine log to `err`
  bool dev = false;             // developer switches (DeveloperOptions)
  std::optional<double> seconds;  // stop after this much real play time
  int width = 1280;             // the screen laid out for, pixels; script points are on it
  int height = 720;
  float density = 1.0f;         // pixels per point
  std::string record;  // --record FILE: the last battle's replay (or the session's) goes there
};

inline constexpr double kHeadlessFrameTime = kFixedFrameSeconds;
// Without a script and without --seconds, a headless run ends after this long.
inline constexpr double kHeadlessDefaultSeconds = 10.0;

// Plays; prints "scene: NAME" to `out` at every scene change. Exit status: 0 when the
// script ran to its end or quit, 1 when it failed while playing (expect-scene, a missing
// object) or the replay of --record could not be written, 2 when the script, the scene or the data's map file was refused before playing.
int runHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace outposts
