// `outposts shot --scene NAME [--frames N] [--script FILE] --out FILE.png`: the command
// line of the screenshot run (runShot in WindowRunner.h does the work).
#pragma once

#include <CLI/CLI.hpp>

#include "app/WindowRunner.h"

namespace outposts {

// Adds the `shot` subcommand to `app`, its options filling `options`.
CLI::App* addShotCommand(CLI::App& app, ShotOptions& options);

}  // namespace outposts
