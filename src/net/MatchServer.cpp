/*
 * Runs rooms for many connections and guards them against bad input. service() takes local
 * messages first, then network events, then ticks each room and removes those that are over. A
 * message passes the rate budget, decoding and the check that peers may send its kind; then it
 * either makes or joins a room, or goes to the connection's room, whose verdict may count as a
 * fault. Rooms answer through Out, which leads back to sendTo and closeConnection. Connections
 * point to rooms without owning them, so those pointers are cleared before a room is erased.
 */
#include "net/MatchServer.h"

#include <algorithm>
#include <chrono>

#include "net/JoinCode.h"

namespace outposts {

namespace {

// Faults of one connection written to the log; the rest are only counted.
constexpr uint64_t kLoggedFaults = 5;

}  // namespace

std::string describe(const GuardCounts& c) {
  return "dropped messages: " + std::to_string(c.malformed) + " malformed, " + std::to_string(c.forged) + " forged, " +
         std::to_string(c.outOfWindow) + " out of the window, " + std::to_string(c.notAllowed) + " not allowed, " +
         std::to_string(c.flooding) + " flooding; " + std::to_string(c.refused) +
         (c.refused == 1 ? " join refused, " : " joins refused, ") + std::to_string(c.thrownOut) +
         (c.thrownOut == 1 ? " connection thrown out" : " connections thrown out");
}

// A room's way out: its messages encoded once and sent, its lines written with its code.
class MatchServer::Out final : public RoomOut {
 public:
  Out(MatchServer& server, std::string prefix) : server_(server), prefix_(std::move(prefix)) {}
  void send(ConnectionId to, const Message& message) override { server_.sendTo(to, message); }
  void close(ConnectionId who) override { server_.closeConnection(who); }
  void log(const std::string& line) override { server_.write(prefix_ + line); }

 private:
  MatchServer& server_;
  std::string prefix_;
};

// `rooms` caps how many rooms stand at once. HostedRoom passes 1 and fills it with its local room,
// so a guest's request to make another is refused as Full while that room stands.
MatchServer::MatchServer(std::unique_ptr<NetHost> network, size_t rooms, std::string build)
    : network_(std::move(network)), mostRooms_(rooms), build_(std::move(build)) {}

MatchServer::~MatchServer() = default;

// A steady clock never runs backwards, which spend() needs: it subtracts unsigned times.
uint64_t MatchServer::nowMs() const {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void MatchServer::write(const std::string& line) {
  if (log_) log_(line);
}

Room& MatchServer::makeLocalRoom(const std::string& code, const MatchSetup& setup,
                                 std::function<void(std::string)> toLocal) {
  // Set before admitOwner, so that anything the room sends while admitting the owner reaches the
  // local peer.
  toLocal_ = std::move(toLocal);
  RoomEntry entry;
  // Out and Room are both on the heap, so the reference given to the room and the pointers held by
  // connections stay valid when entries move within rooms_.
  entry.out = std::make_unique<Out>(*this, "");
  entry.room = std::make_unique<Room>(code, build_, setup, *entry.out);
  Room& room = *entry.room;
  rooms_.push_back(std::move(entry));
  Connection& local = connections_[kLocalConnection];
  local.room = &room;
  local.address = "this machine";
  local.budgetAt = nowMs();
  room.admitOwner(kLocalConnection);
  return room;
}

// Only queues. The local peer may answer a ping while the server is still inside a room's call,
// and handling that answer at once would re-enter the room.
void MatchServer::receiveLocal(std::string bytes) { localIn_.push_back(std::move(bytes)); }

void MatchServer::localGone() {
  if (connections_.count(kLocalConnection)) gone(kLocalConnection);
}

void MatchServer::service(uint32_t timeoutMs) {
  events_.clear();
  // Waiting local messages must not sit out the network timeout, so the network is then only
  // polled.
  if (network_) network_->service(localIn_.empty() ? timeoutMs : 0, events_);
  while (!localIn_.empty()) {
    const std::string bytes = std::move(localIn_.front());
    localIn_.pop_front();
    // Checked for each message, since the local connection may have gone while earlier ones were
    // handled.
    if (connections_.count(kLocalConnection)) handle(kLocalConnection, bytes);
  }
  for (NetEvent& e : events_) {
    switch (e.kind) {
      case NetEvent::Kind::Connected: {
        Connection& c = connections_[e.who];
        // Should an entry for this ID exist already, its room, counts and budget must not pass to
        // the new connection.
        c = Connection{};
        c.address = e.address;
        c.budgetAt = nowMs();
        break;
      }
      case NetEvent::Kind::Received:
        if (connections_.count(e.who)) handle(e.who, e.bytes);
        break;
      case NetEvent::Kind::Gone:
        gone(e.who);
        break;
    }
  }
  const uint64_t now = nowMs();
  for (RoomEntry& entry : rooms_) entry.room->tick(now);
  closeOverRooms();
  if (network_) network_->flush();
}

// A token bucket: each message costs 1, and credit returns with time and with frames the room
// closes. After 500 ms and 10 closed frames, half of kBudgetPerSecond and ten times
// kBudgetPerFrame come back, capped at kBudgetMessages.
bool MatchServer::spend(Connection& c) {
  const uint64_t now = nowMs();
  const uint64_t frames = c.room ? c.room->closedFrame() : 0;
  c.budget += static_cast<double>(now - c.budgetAt) / 1000.0 * kBudgetPerSecond +
              static_cast<double>(frames - std::min(frames, c.framesSeen)) * kBudgetPerFrame;
  c.budget = std::min(c.budget, kBudgetMessages);
  c.budgetAt = now;
  c.framesSeen = frames;
  if (c.budget < 1.0) return false;
  c.budget -= 1.0;
  return true;
}

void MatchServer::handle(ConnectionId who, std::string_view bytes) {
  // Callers check that the entry exists, because [] would create one.
  Connection& c = connections_[who];
  // Messages still arriving after a close was asked for are ignored; a closing connection whose
  // room was cleared would otherwise be read as sending its first message.
  if (c.closing) return;
  if (!spend(c)) {
    ++counts_.flooding;
    // Logged only for the first dropped message, so a flood does not fill the log as well.
    if (++c.floods == 1) write("messages from " + c.address + " come faster than its rate: dropped");
    if (c.floods > kMostFloods) throwOut(who, c, "it floods");
    return;
  }
  MessageRead read = decodeMessage(bytes);
  if (!read.message) {
    fault(who, c, counts_.malformed, read.fault);
    return;
  }
  const MessageKind kind = kindOf(*read.message);
  if (!fromPeer(kind)) {
    fault(who, c, counts_.forged, std::string("a ") + kindName(kind) + " message, which only a room sends");
    return;
  }
  if (!c.room) {
    firstMessage(who, c, *read.message);
    return;
  }
  // The room judges what depends on its own state; each verdict but Taken feeds its own counter
  // and the connection's shared fault count.
  switch (c.room->receive(who, *read.message, nowMs())) {
    case Verdict::Taken: break;
    case Verdict::OutOfWindow: fault(who, c, counts_.outOfWindow, std::string("a ") + kindName(kind) + " message out of the frame window"); break;
    case Verdict::Forged: fault(who, c, counts_.forged, std::string("a ") + kindName(kind) + " message with a command it may not give"); break;
    case Verdict::NotAllowed: fault(who, c, counts_.notAllowed, std::string("a ") + kindName(kind) + " message it may not send now"); break;
  }
}

void MatchServer::firstMessage(ConnectionId who, Connection& c, const Message& message) {
  // The refusal is sent before the close, so the peer can learn the reason.
  auto refuse = [&](RefusalReason reason, const std::string& text) {
    ++counts_.refused;
    sendTo(who, RefusedMessage{reason, text});
    write("refused " + c.address + ": " + text);
    closeConnection(who);
  };
  if (const auto* make = std::get_if<MakeRoomMessage>(&message)) {
    const std::string code = normalJoinCode(make->code);
    if (rooms_.size() >= mostRooms_) return refuse(RefusalReason::Full, "this server has no room for another match");
    if (code.empty()) return refuse(RefusalReason::BadRequest, "a room's code is eight symbols");
    if (roomWithCode(code)) return refuse(RefusalReason::Taken, "a room with that code exists");
    RoomEntry entry;
    entry.out = std::make_unique<Out>(*this, "room " + shownJoinCode(code) + ": ");
    entry.room = std::make_unique<Room>(code, make->build, make->setup, *entry.out);
    // The room is linked and stored before admitOwner runs, so the server's tables are complete if
    // the room calls back.
    c.room = entry.room.get();
    rooms_.push_back(std::move(entry));
    write("room " + shownJoinCode(code) + " made by " + c.address + " for " + make->setup.scene);
    c.room->admitOwner(who);
    return;
  }
  if (const auto* join = std::get_if<JoinMessage>(&message)) {
    Room* room = roomWithCode(join->code);
    if (!room) return refuse(RefusalReason::WrongCode, "wrong join code");
    if (!room->admit(who, *join)) {
      ++counts_.refused;
      write("refused " + c.address);
      closeConnection(who);
      return;
    }
    // Linked only once admitted, so a refused connection's end is not reported to the room.
    c.room = room;
    return;
  }
  refuse(RefusalReason::BadRequest, "a first message makes a room or joins one");
}

Room* MatchServer::roomWithCode(const std::string& typed) {
  Room* found = nullptr;
  // Every room's code is compared, so the time taken tells nothing of which were close.
  for (RoomEntry& entry : rooms_)
    if (sameJoinCode(entry.room->code(), typed) && !entry.room->over()) found = entry.room.get();
  return found;
}

// `counter` is the server-wide count for this sort of fault, while c.faults adds up all sorts for
// one connection. The first five are logged; going over kMostFaults throws the connection out.
void MatchServer::fault(ConnectionId who, Connection& c, uint64_t& counter, const std::string& why) {
  ++counter;
  if (++c.faults <= kLoggedFaults) write("dropped a message from " + c.address + ": " + why);
  if (c.faults > kMostFaults) throwOut(who, c, "too many faulty messages");
}

void MatchServer::throwOut(ConnectionId who, Connection& c, const std::string& why) {
  ++counts_.thrownOut;
  write("threw out " + c.address + ": " + why);
  // Marked closing first, so a close the room asks for in gone() does nothing more.
  closeConnection(who);
  if (c.room) c.room->gone(who);
  // Without this, the network's later Gone event would tell the room a second time.
  c.room = nullptr;
}

void MatchServer::gone(ConnectionId who) {
  auto it = connections_.find(who);
  if (it == connections_.end()) return;
  // The room hears of it while the entry still exists, since it may send or close during the call.
  if (it->second.room) it->second.room->gone(who);
  connections_.erase(it);
  closeOverRooms();
}

void MatchServer::sendTo(ConnectionId to, const Message& message) {
  const std::string bytes = encodeMessage(message);
  if (to == kLocalConnection) {
    if (toLocal_) toLocal_(bytes);
    return;
  }
  if (network_) network_->send(to, bytes);
}

void MatchServer::closeConnection(ConnectionId who) {
  auto it = connections_.find(who);
  // Repeated closes are harmless. The entry itself stays until gone() erases it.
  if (it == connections_.end() || it->second.closing) return;
  it->second.closing = true;
  if (who != kLocalConnection && network_) network_->close(who);
}

void MatchServer::closeOverRooms() {
  for (size_t i = 0; i < rooms_.size();) {
    Room* room = rooms_[i].room.get();
    if (!room->over()) {
      ++i;
      continue;
    }
    for (auto& [who, c] : connections_) {
      if (c.room != room) continue;
      // Cleared before the erase below, or the connection would keep a pointer to a destroyed
      // room.
      c.room = nullptr;
      closeConnection(who);
    }
    // The next entry slides into index i, so i is not advanced here.
    rooms_.erase(rooms_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace outposts
