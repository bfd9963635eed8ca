// Peers of a match as separate processes of the game's own binary, for the tests over the
// loopback interface: each started with its arguments and its output kept in files of a
// scratch folder, waited for with a limit (and killed past it), or killed on purpose.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace outposts::testnet {

class Peer {
 public:
  // Starts `outposts ARGS…` with `env` added to the environment; its standard output and
  // error go to NAME.out and NAME.err in `folder`.
  Peer(const std::string& folder, const std::string& name, const std::vector<std::string>& args,
       const std::map<std::string, std::string>& env = {});
  ~Peer();  // kills a peer still running
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // The rest of the first line of its output that begins with `prefix`, once it is there
  // (within `seconds`); nullopt when it never came or the peer ended first.
  std::optional<std::string> waitForLine(const std::string& prefix, double seconds);
  // Whether its standard error holds `text` within `seconds`.
  bool waitForErrLine(const std::string& text, double seconds);
  // Its exit status once it ends (within `seconds`; past that it is killed and -1 given).
  int wait(double seconds);
  void kill9();

  std::string out() const;
  std::string err() const;
  // The lines of its output from "result:" on (the result lines and the digest).
  std::string resultLines() const;

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  bool ended_ = false;
  std::string outPath_, errPath_;
};

// A fresh scratch folder for one test's peers.
std::string scratchFolder(const std::string& test);

// The port of a host's "address: HOST:PORT" line.
std::string portOf(const std::string& address);

}  // namespace outposts::testnet
