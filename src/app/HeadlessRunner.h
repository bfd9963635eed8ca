// The headless game: the catalogue's scenes at a fixed frame time of 1/60 s, as fast as
// the machine goes, with a script standing in for the player. Nothing is drawn or heard.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/DataFolder.h"
#include "platform/Script.h"

namespace outposts {

class Game;
class PrefStore;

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
};

inline constexpr double kHeadlessFrameTime = 1.0 / 60.0;
// Without a script and without --seconds, a headless run ends after this long.
inline constexpr double kHeadlessDefaultSeconds = 10.0;

// Plays; prints "scene: NAME" to `out` at every scene change. Exit status: 0 when the
// script ran to its end or quit, 1 when it failed while playing (expect-scene, a missing
// object), 2 when the script, the scene or the data's map file was refused before playing.
int runHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

// What a script needs of the game: taps at a named object aim at the centre of its
// collider seen through the main camera; expect-scene reads the active scene.
ScriptPlayer::Hooks scriptHooksFor(Game& game);

// The store for --prefs PATH ("" the default location, ":memory:" none on disk); reports
// on `err` a damaged file that was moved aside, or why progress will not be saved (a file
// the game cannot write gives a store in memory, and the game shows a notice). Never null.
std::unique_ptr<PrefStore> openPrefsFor(const std::string& path, std::ostream& err);

}  // namespace outposts
