// `outposts replay FILE`: a recorded battle (or session) played again. Headless, it plays
// every frame at full speed, checks every state digest and prints the battle's result lines
// as the battle printed them; in a window it shows the battle from its first frame with
// the playback's controls (ReplayWindow.h).
//
// The file must be a replay of this build, of the map files as they are now, whole and
// undamaged: anything else is refused with what and where (status 2) before anything plays.
#pragma once

#include <iosfwd>
#include <string>

#include "platform/DataFolder.h"

namespace CLI {
class App;
}

namespace outposts {

struct ReplayOptions {
  std::string file;
  bool headless = false;
  bool log = false;  // echo the engine log to `err`
  DataFolder data;
};

CLI::App* addReplayCommand(CLI::App& app, ReplayOptions& options);

// Exit status: 0 played to its end with every digest equal (the result lines on `out`);
// 1 at the first frame whose digest differs, or a result line that differs (which frame,
// both digests, on `err`); 2 refused before playing.
int runReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace outposts
