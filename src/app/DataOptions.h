// DataOptions: --data DIR and --map FILE, the options of every command that reads the game's
// data (play, play --headless, sim, shot, validate), and the one look-up of the data folder
// that follows them at start-up.
//
// The data folder is --data DIR, else $OUTPOSTS_DATA, else the one next to the executable
// (see platform/DataFolder.h); with it come the player's folders of maps and levels and the
// map file of --map. A folder that is missing or incomplete is one line on standard error,
// and the command is refused (status 2) before anything runs.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/DataFolder.h"

namespace outposts {

struct DataOptions {
  std::string dir;      // --data DIR; "" none
  std::string mapFile;  // --map FILE; "" none
};

// Adds --data to `command`, and --map too when `withMap`; --map excludes `scene` (the
// command's --scene) when it is given. Returns the --map option (null without it).
CLI::Option* addDataOptions(CLI::App& command, DataOptions& options, bool withMap, CLI::Option* scene = nullptr);

// The data folder of `options`, found once; on a fault, writes it to `err` and gives nothing.
// `argv0` stands in for the executable's path when the system cannot tell it.
std::optional<DataFolder> findDataFor(const DataOptions& options, const char* argv0, std::ostream& err);

}  // namespace outposts
