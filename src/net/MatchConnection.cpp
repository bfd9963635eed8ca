/*
 * Carries messages between a MatchPeer and its room. On a host, the peer's messages go into the
 * server's local queue and the server's answers are handed straight to the peer as bytes, so both
 * sides use the same encoding as over the network. A joining peer goes through its own NetHost,
 * and its first message waits until the connection stands. Nothing moves unless service() is
 * called regularly.
 */
#include "net/MatchConnection.h"

#include <chrono>

namespace outposts {

namespace {

// Connections a host takes: its guests, and a margin for those it refuses.
constexpr size_t kHostConnections = 16;
constexpr uint32_t kLeaveMs = 300;  // how long a goodbye may take

uint64_t steadyMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

// The lambda only stores `this`: the base is built before server_, so nothing may be sent until
// construction is done.
HostedRoom::HostedRoom(std::unique_ptr<NetHost> network, const std::string& build)
    : MatchConnection([this](const Message& m) { server_.receiveLocal(encodeMessage(m)); }),
      server_(std::move(network), 1, build) {}

std::unique_ptr<HostedRoom> HostedRoom::open(uint16_t port, const std::string& code, const std::string& build,
                                             const MatchSetup& setup, std::string& error) {
  std::unique_ptr<NetHost> network = NetHost::listen(port, kHostConnections, error);
  if (!network) return nullptr;
  std::unique_ptr<HostedRoom> hosted(new HostedRoom(std::move(network), build));
  MatchPeer& peer = hosted->peer_;
  // The peer lives inside the heap-allocated HostedRoom, so this reference holds when the
  // unique_ptr is returned.
  hosted->server_.makeLocalRoom(code, setup, [&peer](std::string bytes) { peer.receive(bytes); });
  return hosted;
}

void HostedRoom::service(uint32_t timeoutMs) { server_.service(timeoutMs); }

void HostedRoom::leave() {
  server_.localGone();
  // The local player is already out of the room; serving goes on for the full 300 ms so the other
  // peers can still get the room's last messages.
  const uint64_t until = steadyMs() + kLeaveMs;
  while (steadyMs() < until) server_.service(10);
}

NetTraffic HostedRoom::traffic() const {
  return server_.network() ? server_.network()->traffic() : NetTraffic{};
}

uint16_t HostedRoom::port() const { return server_.network() ? server_.network()->port() : 0; }

RemoteRoom::RemoteRoom(std::unique_ptr<NetHost> network, Message first)
    : MatchConnection([this](const Message& m) { sendNow(m); }), network_(std::move(network)), first_(std::move(first)) {}

// Returns before the connection is established: failure to connect shows up later, as a Gone event
// in service().
std::unique_ptr<RemoteRoom> RemoteRoom::connectTo(const std::string& host, uint16_t port, Message first,
                                                  std::string& error) {
  std::unique_ptr<NetHost> network = NetHost::client(error);
  if (!network) return nullptr;
  std::optional<ConnectionId> room = network->connect(host, port, error);
  if (!room) return nullptr;
  std::unique_ptr<RemoteRoom> remote(new RemoteRoom(std::move(network), std::move(first)));
  remote->room_ = room;
  return remote;
}

std::unique_ptr<RemoteRoom> RemoteRoom::join(const std::string& host, uint16_t port, const JoinMessage& join,
                                             std::string& error) {
  return connectTo(host, port, join, error);
}

std::unique_ptr<RemoteRoom> RemoteRoom::make(const std::string& host, uint16_t port, const MakeRoomMessage& make,
                                             std::string& error) {
  return connectTo(host, port, make, error);
}

void RemoteRoom::sendNow(const Message& message) {
  // Before Connected and after Gone a message is dropped, not queued.
  if (connected_ && room_) network_->send(*room_, encodeMessage(message));
}

void RemoteRoom::service(uint32_t timeoutMs) {
  events_.clear();
  network_->service(timeoutMs, events_);
  for (NetEvent& e : events_) {
    switch (e.kind) {
      case NetEvent::Kind::Connected:
        connected_ = true;
        // The join or make request must be the first message, because the server reads a
        // connection without a room that way.
        sendNow(first_);
        break;
      case NetEvent::Kind::Received:
        peer_.receive(e.bytes);
        break;
      case NetEvent::Kind::Gone:
        connected_ = false;
        // Clearing room_ stops further sends and ends the wait in leave().
        room_.reset();
        peer_.lost();
        break;
    }
  }
  network_->flush();
}

// Keeps servicing until Gone arrives or 300 ms have passed.
void RemoteRoom::leave() {
  if (!room_) return;
  network_->close(*room_);
  const uint64_t until = steadyMs() + kLeaveMs;
  while (room_ && steadyMs() < until) service(10);
}

}  // namespace outposts
