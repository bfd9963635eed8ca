/*
 * Turns the parsed options of network play into a running match or a running server, and the
 * outcome into an exit status. A host builds a map setup and a join code and opens a room; a
 * joiner connects and checks the setup it was sent. From there both take one path: waitForStart
 * services the connection and watches the peer's phase until the lobby is over, then playAndLeave
 * plays the battle and closes the connection. The server command has a loop of its own and takes
 * no part in that path.
 */
#include "app/MatchCommands.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <ostream>

#include <CLI/CLI.hpp>

#include "app/MatchMaps.h"
#include "app/MatchPlay.h"
#include "app/OptionChecks.h"
#include "app/WindowRunner.h"
#include "app/WindowedMatch.h"
#include "device/Window.h"
#include "net/JoinCode.h"
#include "net/MatchConnection.h"
#include "net/MatchServer.h"

namespace outposts {

namespace {

// A joiner waits this long for the room's Welcome, and for the match to start.
constexpr double kJoinSeconds = 10.0;
constexpr double kStartWaitSeconds = 600.0;
constexpr uint32_t kLobbyServiceMs = 20;

// Uses a clock that does not jump when the system time is set; its starting point is arbitrary, so
// compare two readings.
double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Reads `people` as a bit set, bit s for seat s: 5 (binary 101) gives "0, 2", and 0 gives "none".
std::string seatList(uint8_t people) {
  std::string text;
  for (int s = 0; s < kMatchSeats; ++s)
    if (people & (1u << s)) text += (text.empty() ? "" : ", ") + std::to_string(s);
  return text.empty() ? "none" : text;
}

int countOf(uint8_t people) {
  int n = 0;
  for (int s = 0; s < kMatchSeats; ++s) n += (people >> s) & 1;
  return n;
}

// Prints each seat that joins or leaves while the peer waits.
class RosterLines {
 public:
  explicit RosterLines(std::ostream& out) : out_(out) {}
  // Compares the new set with the one shown last, seat by seat. Going from 3 (seats 0 and 1) to 5
  // (seats 0 and 2) prints that seat 1 left and seat 2 joined; an unchanged set prints nothing.
  void show(uint8_t people) {
    for (int s = 0; s < kMatchSeats; ++s) {
      const bool now = people & (1u << s), was = shown_ & (1u << s);
      if (now && !was) out_ << "seat " << s << " joined" << std::endl;
      if (!now && was) out_ << "seat " << s << " left" << std::endl;
    }
    shown_ = people;
  }

 private:
  std::ostream& out_;
  // Starts empty, so the first call also announces the people who are already seated.
  uint8_t shown_ = 0;
};

// Serves the connection until the peer leaves the lobby (the match starts or stops) or
// `seconds` pass; the host (with `startAt` people) starts the match itself.
bool waitForStart(MatchConnection& connection, int startAt, double seconds, std::ostream& out, std::ostream& err) {
  MatchPeer& peer = connection.peer();
  RosterLines roster(out);
  const double until = steadySeconds() + seconds;
  // The phase can still be Lobby on the turns after the start is sent; this keeps the request from
  // going out again.
  bool startSent = false;
  while (peer.phase() == MatchPeer::Phase::Lobby || peer.phase() == MatchPeer::Phase::Joining) {
    connection.service(kLobbyServiceMs);
    if (peer.phase() == MatchPeer::Phase::Lobby) roster.show(peer.people());
    // `startAt` has effect for the room's owner alone. With 2, a set of 5 (seats 0 and 2) counts
    // as two people and the start goes out; with 1 the owner waits for nobody else.
    if (peer.owner() && !startSent && peer.phase() == MatchPeer::Phase::Lobby && countOf(peer.people()) >= startAt) {
      peer.sendStart();
      startSent = true;
    }
    if (steadySeconds() > until) {
      err << (peer.phase() == MatchPeer::Phase::Joining ? "nobody answered at that address"
                                                        : "the match did not start in time")
          << "\n";
      return false;
    }
  }
  // A peer that was stopped also ends the loop, so leaving the lobby does not yet mean a start.
  if (peer.stopped()) {
    err << peer.stopText() << "\n";
    return false;
  }
  out << "match: " << peer.setup().scene << ", seed " << peer.setup().seed << ", people in seats "
      << seatList(peer.startPeople()) << ", this peer in seat " << int(peer.seat())
      << (peer.returning() ? " (catching up)" : "") << std::endl;
  return true;
}

// Returns the exit status of the play. The connection is closed here on each path, a window that
// fails to open included, so callers need not call leave() afterwards.
int playAndLeave(MatchConnection& connection, bool headless, const MatchPlayOptions& play, std::ostream& out,
                 std::ostream& err) {
  if (headless) {
    const int status = playMatchHeadless(connection, play, out, err);
    closeAfterMatch(connection);
    return status;
  }
  std::unique_ptr<Window> window = openWindow(WindowOptions{}, err);
  if (!window) {
    connection.leave();
    return 1;
  }
  const WindowedMatchEnd end = playMatchIn(*window, connection, play, out, err);
  // A player who left the battle before its end has left the match: no serving the others.
  if (end.battleOver)
    closeAfterMatch(connection);
  else
    connection.leave();
  return end.status;
}

// What a host's or a joiner's options ask of the match's play.
MatchPlayOptions playOptions(const DataFolder& data, const PeerOptions& o) {
  MatchPlayOptions play;
  play.data = data;
  play.prefsPath = o.prefs;
  play.bot = o.bot;
  play.log = o.log;
  play.recordPath = o.record;
  play.seconds = o.seconds;
  play.realTime = o.realTime;
  return play;
}

// Opens the room in this process, or asks a dedicated server for one when --server is given. On
// failure the reason is already on `err` and the result is null.
std::unique_ptr<MatchConnection> openHostRoom(const HostOptions& options, const MatchSetup& setup,
                                              const std::string& code, std::ostream& out, std::ostream& err) {
  std::string error;
  if (options.server.empty()) {
    std::unique_ptr<HostedRoom> hosted = HostedRoom::open(options.port, code, OUTPOSTS_VERSION, setup, error);
    if (!hosted) {
      err << error << "\n";
      return nullptr;
    }
    // The callback can outlive this function. It refers to the caller's stream, not to a local, so
    // that stream must live as long as the room.
    if (options.log) hosted->server().setLog([&err](const std::string& line) { err << line << "\n"; });
    // Prints the room's own port, since options.port may be 0 and the system then picks one.
    // std::endl flushes, so a program reading this output gets the address while the host still
    // waits.
    out << "address: " << reachableAddress() << ":" << hosted->port() << std::endl;
    return hosted;
  }
  std::string host;
  uint16_t port = kDefaultMatchPort;
  if (!splitAddress(options.server, host, port)) {
    err << "--server: \"" << options.server << "\" is not HOST or HOST:PORT\n";
    return nullptr;
  }
  std::unique_ptr<RemoteRoom> remote =
      RemoteRoom::make(host, port, MakeRoomMessage{OUTPOSTS_VERSION, code, setup}, error);
  if (!remote) {
    err << error << "\n";
    return nullptr;
  }
  out << "address: " << host << ":" << port << std::endl;
  return remote;
}

// The options a host and a guest share; `logs` says what --log writes.
void addPeerOptions(CLI::App* command, PeerOptions& o, const std::string& logs) {
  // The options are bound by reference: `o` is filled when the app parses, after this function has
  // returned, so it must still exist then.
  command->add_flag("--bot", o.bot, "The computer plays your seat");
  command->add_flag("--headless", o.headless, "Play without a window, as fast as the match goes");
  command->add_flag("--real-time", o.realTime, "Headless: play 60 frames a second, as a window does");
  command->add_option("--prefs", o.prefs, "Preference store file (default: under the user's data directory)");
  command->add_option("--record", o.record, "Where to keep the replay of the match");
  command->add_option("--seconds", o.seconds, "Stop after this many seconds of game time (default 900)")
      ->check(secondsCheck());
  command->add_flag("--log", o.log, "Write " + logs + " to standard error");
}

}  // namespace

CLI::App* addHostCommand(CLI::App& app, HostOptions& o) {
  CLI::App* host = app.add_subcommand("host", "Host a conquest battle that people join over the network");
  // The option is kept so that --map can exclude it: giving both is a parse error. The default
  // scene does not count as given.
  CLI::Option* scene = host->add_option("--scene", o.scene, "The conquest map to play (default scene11)")
                           ->check(sceneNameCheck());
  host->add_option("--map", o.map, "A map file to play, sent to everyone who joins")->excludes(scene);
  host->add_option("--port", o.port, "The port to listen on (0: any free one)")->check(CLI::Range(0, 65535));
  host->add_option("--seed", o.seed, "Seed of the random source")->check(seedCheck());
  host->add_option("--players", o.players, "People (you too) to wait for before the match starts")
      ->check(CLI::Range(1, 3));
  host->add_option("--server", o.server, "Make the room on this dedicated server (HOST or HOST:PORT)");
  addPeerOptions(host, o, "the engine log, the room's lines and the network's counts");
  return host;
}

CLI::App* addJoinCommand(CLI::App& app, JoinOptions& o) {
  CLI::App* join = app.add_subcommand("join", "Join a conquest battle hosted over the network");
  join->add_option("ADDRESS", o.address, "The host's address, HOST or HOST:PORT")->required();
  join->add_option("--code", o.code, "The join code the host shows")->required();
  // The check applies to a value that was given, so the default of -1 stands although it lies
  // outside 0 to 2.
  join->add_option("--seat", o.seat, "Take back this seat of a match you left (0 to 2)")->check(CLI::Range(0, 2));
  addPeerOptions(join, o, "the engine log and the network's counts");
  return join;
}

CLI::App* addServeCommand(CLI::App& app, ServeOptions& o) {
  CLI::App* serve = app.add_subcommand("serve", "Hold rooms for matches, with no seat of its own");
  serve->add_option("--port", o.port, "The port to listen on (0: any free one)")->check(CLI::Range(0, 65535));
  serve->add_option("--rooms", o.rooms, "Rooms at most at once (default 16)")->check(CLI::Range(1, 4096));
  serve->add_option("--seconds", o.seconds, "Stop after this many seconds (default: when stopped)")
      ->check(secondsCheck());
  serve->add_flag("--log", o.log, "Write every room's lines and the guard's counts to standard error");
  return serve;
}

// The map is read and checked before the network is touched, and a fault there gives 2. A join
// code, room or start that fails after it gives 1.
int runHost(const HostOptions& options, const DataFolder& data, std::ostream& out, std::ostream& err) {
  std::string error;
  // A map file wins over the scene name, which holds its default even when --map is given.
  std::optional<MatchSetup> setup = options.map.empty() ? setupForScene(data, options.scene, options.seed, error)
                                                        : setupForMapFile(options.map, options.seed, error);
  if (!setup) {
    err << error << "\n";
    return 2;
  }
  std::optional<std::string> code = makeJoinCode();
  if (!code) {
    err << "the system gave no randomness for a join code\n";
    return 1;
  }
  std::unique_ptr<MatchConnection> connection = openHostRoom(options, *setup, *code, out, err);
  if (!connection) return 1;
  out << "code: " << shownJoinCode(*code) << std::endl;
  if (!waitForStart(*connection, options.players, options.lobbySeconds, out, err)) {
    connection->leave();
    return 1;
  }
  return playAndLeave(*connection, options.headless,
                      playOptions(data, options), out, err);
}

int runJoin(const JoinOptions& options, const DataFolder& data, std::ostream& out, std::ostream& err) {
  std::string host;
  uint16_t port = kDefaultMatchPort;
  if (!splitAddress(options.address, host, port)) {
    err << "ADDRESS: \"" << options.address << "\" is not HOST or HOST:PORT\n";
    return 2;
  }
  // The default -1 becomes the any-seat value; a given seat is 0 to 2 after the option check and
  // fits one byte.
  const JoinMessage join{OUTPOSTS_VERSION, options.code,
                         options.seat < 0 ? kAnySeat : static_cast<uint8_t>(options.seat)};
  std::string error;
  std::unique_ptr<RemoteRoom> connection = RemoteRoom::join(host, port, join, error);
  if (!connection) {
    err << error << "\n";
    return 1;
  }
  MatchPeer& peer = connection->peer();
  // This first wait ends once the peer is no longer joining, or after 10 seconds, so a silent
  // address is reported long before the 600 seconds of the wait for the start.
  const double until = steadySeconds() + kJoinSeconds;
  while (peer.phase() == MatchPeer::Phase::Joining && steadySeconds() < until) connection->service(kLobbyServiceMs);
  if (peer.phase() == MatchPeer::Phase::Joining || peer.stopped()) {
    err << (peer.stopped() ? peer.stopText() : std::string("nobody answered at that address")) << "\n";
    return 1;
  }
  // The host's setup is there once joining is over. Checking it now keeps this peer from going on
  // to a battle built on a different map.
  if (const std::string fault = setupFault(data, peer.setup()); !fault.empty()) {
    err << fault << "\n";
    connection->leave();
    return 1;
  }
  out << "joined seat " << int(peer.seat()) << " of a match on " << peer.setup().scene << std::endl;
  // The 0 is a filler: the number of people is read for the room's owner alone.
  if (!waitForStart(*connection, 0, kStartWaitSeconds, out, err)) {
    connection->leave();
    return 1;
  }
  return playAndLeave(*connection, options.headless,
                      playOptions(data, options), out, err);
}

int runServe(const ServeOptions& options, std::ostream& out, std::ostream& err) {
  std::string error;
  std::unique_ptr<NetHost> network = NetHost::listen(options.port, static_cast<size_t>(options.rooms) * 4 + 16, error);
  if (!network) {
    err << error << "\n";
    return 1;
  }
  // Read now, because the next line moves the network into the server and leaves this pointer
  // null.
  const uint16_t port = network->port();
  MatchServer server(std::move(network), static_cast<size_t>(options.rooms), OUTPOSTS_VERSION);
  if (options.log) server.setLog([&err](const std::string& line) { err << line << "\n"; });
  out << "serving on " << reachableAddress() << ":" << port << ", " << options.rooms << " rooms at most"
      << std::endl;
  // SIGINT and SIGTERM are read as events, not caught by a handler, so stopping is an
  // ordinary step of the loop: the counts are still written.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  // The signals must be blocked for the descriptor to report them; left unblocked, SIGTERM would
  // end the process by its default action.
  sigprocmask(SIG_BLOCK, &stops, nullptr);
  // Non-blocking, so that the read in the loop returns -1 at once when no signal is waiting and
  // the rooms go on being served.
  const int stopFd = signalfd(-1, &stops, SFD_NONBLOCK);
  // 0 stands for no limit, which the loop tests before it compares the time.
  const double until = options.seconds > 0.0 ? steadySeconds() + options.seconds : 0.0;
  for (;;) {
    server.service(20);
    signalfd_siginfo info;
    if (stopFd >= 0 && read(stopFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) break;
    if (until > 0.0 && steadySeconds() > until) break;
  }
  if (stopFd >= 0) close(stopFd);
  out << "stopped with " << server.roomCount() << " rooms open" << std::endl;
  if (options.log) err << describe(server.counts()) << "\n";
  return 0;
}

}  // namespace outposts
