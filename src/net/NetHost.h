// NetHost: one ENet host — a server listening on a port, or a client with one connection
// — and the messages that cross it: every message a reliable, ordered packet on channel 0.
//
// Owned by whoever serves or joins a match (MatchServer, RemoteRoom), used on its thread.
// service() waits at most its timeout for the network, then hands over every event that
// is in: connections made, messages received, connections gone (closed by the other side,
// or timed out: a peer that stops answering is gone within a few seconds). ENet's
// headers stay in the .cpp, so nothing outside src/net/ sees them.
//
// Faults for tests: when the environment variable OUTPOSTS_NET_FAULTS is set
// ("loss=0.1,jitter=40,seed=7"), every datagram the host receives is dropped with the
// chance `loss` or held back for up to `jitter` milliseconds, on ENet's receive path
// (its intercept hook), below the reliable channel: what arrives is what the reliable
// channel makes of a lossy, jittery link.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/Room.h"  // ConnectionId

namespace outposts {

struct NetEvent {
  enum class Kind { Connected, Received, Gone };
  Kind kind = Kind::Received;
  ConnectionId who = kNoConnection;
  std::string bytes;    // Received: the message
  std::string address;  // Connected: "127.0.0.1:51234"
};

// Dropping and delaying on the receive path (NetHost's header).
struct NetFaults {
  double loss = 0.0;     // chance a datagram is dropped, 0 to 0.9
  uint32_t jitterMs = 0;  // each datagram kept is held back 0 to this many milliseconds
  uint64_t seed = 1;
  bool any() const { return loss > 0.0 || jitterMs > 0; }
};
// Faults from the text of OUTPOSTS_NET_FAULTS; nullopt (and `error`) for text that is not
// "loss=F,jitter=MS,seed=N" in any order and subset.
std::optional<NetFaults> parseNetFaults(std::string_view text, std::string& error);

struct NetTraffic {
  uint64_t bytesSent = 0;      // UDP payload, ENet's headers and acknowledgements included
  uint64_t bytesReceived = 0;
  uint64_t datagramsDropped = 0;  // by the faults
  uint64_t datagramsHeld = 0;
};

class NetHost {
 public:
  // A server on `port` (0: any free one) for at most `peers` connections; null and
  // `error` when the port cannot be had.
  static std::unique_ptr<NetHost> listen(uint16_t port, size_t peers, std::string& error);
  // A client, for one connection.
  static std::unique_ptr<NetHost> client(std::string& error);
  ~NetHost();
  NetHost(const NetHost&) = delete;
  NetHost& operator=(const NetHost&) = delete;

  // Starts a connection to `host` (a name or an address) and `port`; its Connected (or
  // Gone, when nobody answers) comes through service().
  std::optional<ConnectionId> connect(const std::string& host, uint16_t port, std::string& error);
  void send(ConnectionId to, std::string_view bytes);
  void close(ConnectionId who);      // once what was sent has gone out
  void closeNow(ConnectionId who);   // at once, with no further word
  // Waits up to `timeoutMs` for the first event, then takes every one that is in.
  void service(uint32_t timeoutMs, std::vector<NetEvent>& into);
  void flush();  // sends what is queued now

  uint16_t port() const;
  NetTraffic traffic() const;
  void setFaults(const NetFaults& faults);

  struct Impl;  // ENet's host, kept in the .cpp

 private:
  explicit NetHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Faults from the environment (OUTPOSTS_NET_FAULTS), applied to every host made after;
// a faulty value is written to `err` once and left out.
std::optional<NetFaults> netFaultsFromEnvironment(std::string& error);

// "HOST" or "HOST:PORT" into its parts; `port` keeps its value when none is given. False
// for an empty host or a port that is not 1 to 65535.
bool splitAddress(const std::string& text, std::string& host, uint16_t& port);

// An address other machines may reach this one at (the first IPv4 address of an
// interface that is up and not the loopback), or "127.0.0.1".
std::string reachableAddress();

}  // namespace outposts
