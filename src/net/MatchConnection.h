// MatchConnection: a peer's way to its room, the same to the match whichever it is.
//
//   HostedRoom  the host: a MatchServer listening for the others, with the match's room
//               made here; this peer is its local connection (no network between them)
//   RemoteRoom  a peer that joins a room over the network, or a host whose room is made
//               on a dedicated server (`host --server`)
//
// Owned by the command that plays the match, on its thread. service() moves messages both
// ways (and, on the host, serves everyone else); the peer (MatchPeer) holds what came.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/MatchPeer.h"
#include "net/MatchServer.h"
#include "net/NetHost.h"

namespace outposts {

class MatchConnection {
 public:
  virtual ~MatchConnection() = default;
  MatchPeer& peer() { return peer_; }
  const MatchPeer& peer() const { return peer_; }
  // Waits up to `timeoutMs` for the network; delivers what came to the peer.
  virtual void service(uint32_t timeoutMs) = 0;
  // Says goodbye: what was sent goes out, then the connection closes (a moment at most).
  virtual void leave() = 0;
  virtual NetTraffic traffic() const = 0;
  // The host's guard counts (a peer that joined has none of its own: nullopt).
  virtual const GuardCounts* counts() const { return nullptr; }

 protected:
  explicit MatchConnection(std::function<void(const Message&)> send) : peer_(std::move(send)) {}
  MatchPeer peer_;
};

class HostedRoom final : public MatchConnection {
 public:
  // Listens on `port` (0: any free one) with a room of `code` for `setup`; null and
  // `error` when the port cannot be had.
  static std::unique_ptr<HostedRoom> open(uint16_t port, const std::string& code, const std::string& build,
                                          const MatchSetup& setup, std::string& error);
  void service(uint32_t timeoutMs) override;
  void leave() override;
  NetTraffic traffic() const override;
  const GuardCounts* counts() const override { return &server_.counts(); }
  MatchServer& server() { return server_; }
  uint16_t port() const;

 private:
  HostedRoom(std::unique_ptr<NetHost> network, const std::string& build);
  MatchServer server_;
};

class RemoteRoom final : public MatchConnection {
 public:
  // Joins the room of `join.code` at host:port.
  static std::unique_ptr<RemoteRoom> join(const std::string& host, uint16_t port, const JoinMessage& join,
                                          std::string& error);
  // Makes a room on a dedicated server and plays in it as its owner.
  static std::unique_ptr<RemoteRoom> make(const std::string& host, uint16_t port, const MakeRoomMessage& make,
                                          std::string& error);
  void service(uint32_t timeoutMs) override;
  void leave() override;
  NetTraffic traffic() const override { return network_->traffic(); }
  // Bytes as they are, past the peer's own checks: a hostile peer, for the guard's tests.
  void sendRawForTests(const std::string& bytes) {
    if (connected_ && room_) network_->send(*room_, bytes);
  }

 private:
  RemoteRoom(std::unique_ptr<NetHost> network, Message first);
  static std::unique_ptr<RemoteRoom> connectTo(const std::string& host, uint16_t port, Message first,
                                               std::string& error);
  void sendNow(const Message& message);

  std::unique_ptr<NetHost> network_;
  Message first_;
  std::optional<ConnectionId> room_;
  bool connected_ = false;
  std::vector<NetEvent> events_;
};

}  // namespace outposts
