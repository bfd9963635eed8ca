// The command line of `outposts` (see README.md): play, play --headless, sim, validate,
// shot and prefs. Returns the process's exit status: 0 done, 1 failed while running (or
// validate found faults), 2 refused before anything ran: a bad option or value (with
// CLI11's message naming the option), a faulty script (with its line) or an unknown scene.
#pragma once

#include <iosfwd>

namespace outposts {

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace outposts
