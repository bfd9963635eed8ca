// MatchServer: the rooms of one process and the guard in front of them — the host's one
// room, or a dedicated server's many — over one listening NetHost.
//
// Owned by the command that hosts or serves, used on its thread; service() is its whole
// loop: the network's events in, each message checked, the rooms ticked, their messages
// out. A connection's first message must make a room (MakeRoom, with a fresh code) or join
// one (Join, with a room's code: compared in constant time, a wrong one refused); every
// message after it goes to its room. Before a room sees a message the guard checks it:
//   - a rate: each connection has a budget of messages, filled by time and by the frames
//     its room closes; a message past it is dropped (flooding);
//   - its bytes: anything decodeMessage() refuses is dropped (malformed);
//   - its kind: only what a peer may send (a Frames message from a peer is forged);
//   - the room's verdict: a command of another seat (forged), of a closed or far frame
//     (out of the window), or not allowed now.
// Everything dropped is counted (counts()); a connection with too many faults is thrown
// out. The host's own peer is a local connection: its messages take the same path as
// everyone's, bytes and all, without the network.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/NetHost.h"
#include "net/Room.h"

namespace outposts {

// Messages dropped and connections refused or thrown out, since the server started.
struct GuardCounts {
  uint64_t malformed = 0;    // bytes that are no message of this protocol
  uint64_t forged = 0;       // a room's message from a peer; a command for another seat
  uint64_t outOfWindow = 0;  // a frame closed already, too far ahead, or out of order
  uint64_t notAllowed = 0;   // a kind its sender may not send now
  uint64_t flooding = 0;     // past the sender's rate
  uint64_t refused = 0;      // joins refused (wrong code, another build, no seat)
  uint64_t thrownOut = 0;    // connections closed for their faults
  uint64_t dropped() const { return malformed + forged + outOfWindow + notAllowed + flooding; }
};
// "dropped messages: 3 malformed, 1 forged, 0 out of the window, 0 not allowed, 0 flooding;
// 1 join refused, 0 connections thrown out"
std::string describe(const GuardCounts& counts);

// A connection is thrown out after this many faulty messages, or this many past its rate.
inline constexpr uint64_t kMostFaults = 50;
inline constexpr uint64_t kMostFloods = 2000;
// Its budget: this many messages, refilled by this many a second and for each frame its
// room closes (a peer sends one or two a frame).
inline constexpr double kBudgetMessages = 600.0;
inline constexpr double kBudgetPerSecond = 60.0;
inline constexpr double kBudgetPerFrame = 3.0;

inline constexpr ConnectionId kLocalConnection = 0x7fffffff;

class MatchServer {
 public:
  // `network` may be null (every peer local: tests). `rooms`: how many at once.
  MatchServer(std::unique_ptr<NetHost> network, size_t rooms, std::string build);
  ~MatchServer();

  // The host's room, made here with `code` (normalJoinCode form); the host's own peer is
  // the local connection, in seat 0. Its messages go to `toLocal`.
  Room& makeLocalRoom(const std::string& code, const MatchSetup& setup, std::function<void(std::string)> toLocal);
  // A message of the local connection (the host's own peer), as bytes.
  void receiveLocal(std::string bytes);
  void localGone();  // the host's own peer left

  // Waits up to `timeoutMs` for the network, then does all there is to do.
  void service(uint32_t timeoutMs);
  // The lines the server writes (joins, leaves, faults): where they go; null nowhere.
  void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

  const GuardCounts& counts() const { return counts_; }
  size_t roomCount() const { return rooms_.size(); }
  const Room* roomAt(size_t i) const { return i < rooms_.size() ? rooms_[i].room.get() : nullptr; }
  NetHost* network() { return network_.get(); }
  const NetHost* network() const { return network_.get(); }
  uint64_t nowMs() const;

 private:
  struct Connection {
    Room* room = nullptr;
    std::string address;
    double budget = kBudgetMessages;
    uint64_t budgetAt = 0;       // ms of its last refill
    uint64_t framesSeen = 0;     // its room's closed frame at its last refill
    uint64_t faults = 0, floods = 0;
    bool closing = false;
  };
  class Out;
  struct RoomEntry {
    std::unique_ptr<Out> out;
    std::unique_ptr<Room> room;
  };

  void handle(ConnectionId who, std::string_view bytes);
  void firstMessage(ConnectionId who, Connection& c, const Message& message);
  bool spend(Connection& c);
  void fault(ConnectionId who, Connection& c, uint64_t& counter, const std::string& why);
  void throwOut(ConnectionId who, Connection& c, const std::string& why);
  void gone(ConnectionId who);
  void sendTo(ConnectionId to, const Message& message);
  void closeConnection(ConnectionId who);
  void closeOverRooms();
  void write(const std::string& line);
  Room* roomWithCode(const std::string& typed);

  std::unique_ptr<NetHost> network_;
  size_t mostRooms_;
  std::string build_;
  std::vector<RoomEntry> rooms_;
  std::map<ConnectionId, Connection> connections_;
  std::function<void(std::string)> toLocal_;
  std::deque<std::string> localIn_;
  std::vector<NetEvent> events_;  // reused by each service
  GuardCounts counts_;
  std::function<void(const std::string&)> log_;
};

}  // namespace outposts
