// The commands of network play (see README.md):
//
//   outposts host [--scene NAME | --map FILE] [--port P] [--seed N] [--players N]
//                 [--server HOST[:PORT]] [--bot] [--headless [--real-time]] [--prefs PATH] [--record FILE]
//                 [--seconds S] [--log]
//   outposts join HOST[:PORT] --code CODE [--seat N] [--bot] [--headless [--real-time]] [--prefs PATH]
//                 [--record FILE] [--seconds S] [--log]
//   outposts serve [--port P] [--rooms N] [--seconds S] [--log]
//
// `host` makes a room — on this machine, or with --server on a dedicated server — prints
// "address: HOST:PORT" and "code: XXXX-XXXX", then each seat that joins or leaves, and
// starts the match when --players people (itself included) are in. `join` takes a free
// seat (or, with --seat, the seat of a person who left a match already running, which it
// then catches up with). `serve` holds many rooms and no seat of its own, until --seconds
// have passed or it is stopped (SIGINT, SIGTERM). Each prints its result lines at the end.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/DataFolder.h"

namespace CLI {
class App;
}

namespace outposts {

inline constexpr uint16_t kDefaultMatchPort = 27960;

// What a host and a guest both choose: who plays the seat, how the match is played, where
// its store and replay go.
struct PeerOptions {
  bool bot = false;
  bool headless = false;
  bool realTime = false;  // headless: 60 frames a second, not as fast as the match goes
  std::string prefs;
  std::string record;
  double seconds = 900.0;
  bool log = false;
};

struct HostOptions : PeerOptions {
  std::string scene = "scene11";
  std::string map;
  uint16_t port = kDefaultMatchPort;
  uint64_t seed = 1;
  int players = 1;           // people (the host too) before the match starts
  std::string server;        // "" host here; else a dedicated server's address
  double lobbySeconds = 120.0;  // a headless host waits this long for its people
};

struct JoinOptions : PeerOptions {
  std::string address;
  std::string code;
  int seat = -1;  // -1 any free seat
};

struct ServeOptions {
  uint16_t port = kDefaultMatchPort;
  int rooms = 16;
  double seconds = 0.0;  // 0: until stopped
  bool log = false;
};

CLI::App* addHostCommand(CLI::App& app, HostOptions& options);
CLI::App* addJoinCommand(CLI::App& app, JoinOptions& options);
CLI::App* addServeCommand(CLI::App& app, ServeOptions& options);

// Exit status 0 when the match was played to its end; 1 when it could not be (a port in
// use, a refused join, nobody came, the host left, the match went out of step); 2 when an
// option or the map was refused before anything ran.
// `data` is the game's own data folder: the shipped maps a match may be played on.
int runHost(const HostOptions& options, const DataFolder& data, std::ostream& out, std::ostream& err);
int runJoin(const JoinOptions& options, const DataFolder& data, std::ostream& out, std::ostream& err);
int runServe(const ServeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace outposts
