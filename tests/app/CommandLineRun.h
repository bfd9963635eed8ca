// Runs the game's command line in the test's own process and keeps what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/Cli.h"

namespace outposts::testcli {

struct Outcome {
  int status;
  std::string out, err;
};

// `outposts ARGS...`: its exit status and what it wrote to each stream.
inline Outcome cli(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"outposts"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int status = runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

}  // namespace outposts::testcli
