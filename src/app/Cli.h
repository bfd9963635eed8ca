// The command line of `outposts` (see README.md): play, play --headless, prefs, and the
// later commands. Returns the process's exit status.
#pragma once

#include <iosfwd>

namespace outposts {

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace outposts
