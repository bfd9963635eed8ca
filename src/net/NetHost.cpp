/*
 * Runs one ENet host and turns its events into NetEvents, with each peer known outside by a
 * ConnectionId in place of ENet's pointer. listen() and client() build the host through
 * makeHost(); connect() enters a peer in Impl's map, send() and the two closes look it up there,
 * and service() passes what ENet reports through take(). Sent messages are queued and leave with a
 * later service() or flush(). With faults on, an intercept hook moves arriving datagrams into a
 * queue sorted by due time, and service() wakes ENet with loopback datagrams so that they come out
 * again when due.
 */
#include "net/NetHost.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <enet/enet.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>

namespace outposts {

namespace {

// One channel keeps all messages of a connection in a single order; ENet orders packets only
// within a channel.
constexpr size_t kChannels = 1;
// A reliable packet unanswered for this long (or retried this often past the minimum)
// means the other side is gone.
constexpr enet_uint32 kTimeoutLimit = 32, kTimeoutLeastMs = 2000, kTimeoutMostMs = 20000;
// An idle link still sends a reliable ping this often, so a silent other side leaves something
// unanswered and the timeouts above can run out.
constexpr enet_uint32 kPingIntervalMs = 250;

// splitmix64: the faults' own random numbers, apart from the game's.
struct FaultRandom {
  uint64_t state;
  // The top 53 bits over 2^53 give a value from 0 up to but not including 1, so a loss of 0 drops
  // nothing. The same seed gives the same sequence.
  double fraction() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
  }
};

// The datagrams held back by the faults, released in the order they fall due.
struct FaultLine {
  NetFaults faults;
  FaultRandom random{1};
  struct Held {
    enet_uint32 due;
    ENetAddress from;
    std::vector<enet_uint8> bytes;
  };
  std::deque<Held> held;          // sorted by due
  // ENet goes on reading these bytes after the intercept hook has returned, so they live here
  // until the next datagram is let through.
  std::vector<enet_uint8> current;  // the one ENet is reading now
  uint64_t dropped = 0, kept = 0;
  // A datagram from this socket is a kick: it lets a held datagram that fell due through
  // when nothing else arrives (NetHost::service sends one for each).
  ENetSocket kick = ENET_SOCKET_NULL;
  ENetAddress kickAddress{};

  // Counts the held datagrams whose time has come and removes none. The signed difference survives
  // the wrap of ENet's 32-bit clock: due 0xfffffffe at now 5 gives -7, which is due.
  size_t due(enet_uint32 now) const {
    size_t n = 0;
    while (n < held.size() && static_cast<int32_t>(held[n].due - now) <= 0) ++n;
    return n;
  }
};

bool isKick(const FaultLine& line, const ENetAddress& from) {
  return line.kick != ENET_SOCKET_NULL && from.port == line.kickAddress.port && from.host == line.kickAddress.host;
}

// ENet's compressor is the one place a host carries a pointer of ours: the faults ride on
// it. It never compresses (0 means "send as it is"), and refuses compressed datagrams.
size_t ENET_CALLBACK noCompress(void*, const ENetBuffer*, size_t, size_t, enet_uint8*, size_t) { return 0; }
// A result of 0 makes ENet discard a datagram that is marked as compressed.
size_t ENET_CALLBACK noDecompress(void*, const enet_uint8*, size_t, enet_uint8*, size_t) { return 0; }

// ENet calls this for each datagram, before parsing it. Returning 1 swallows the datagram;
// returning 0 lets ENet parse whatever receivedData points at by then. At most one held datagram
// comes out per call, and it need not be the one that just arrived.
int ENET_CALLBACK interceptFaults(ENetHost* host, ENetEvent*) {
  auto* line = static_cast<FaultLine*>(host->compressor.context);
  const enet_uint32 now = enet_time_get();
  if (isKick(*line, host->receivedAddress)) {
    // nothing to hold: it only lets the next one through
  } else if (line->random.fraction() < line->faults.loss) {
    ++line->dropped;
  } else {
    // The fraction is cut to whole milliseconds: a jitter of 40 with a fraction of 0.5 waits 20
    // ms, and the longest wait is 39. Different waits are what put datagrams out of order.
    const auto wait = static_cast<enet_uint32>(line->random.fraction() * line->faults.jitterMs);
    FaultLine::Held h{now + wait, host->receivedAddress,
                      std::vector<enet_uint8>(host->receivedData, host->receivedData + host->receivedDataLength)};
    // upper_bound places a datagram behind others due at the same millisecond, so equal times keep
    // their order of arrival.
    auto at = std::upper_bound(line->held.begin(), line->held.end(), h.due,
                               [](enet_uint32 due, const FaultLine::Held& other) { return due < other.due; });
    line->held.insert(at, std::move(h));
    ++line->kept;
  }
  // A datagram that arrives (or a kick) lets one that fell due through.
  if (line->held.empty() || static_cast<int32_t>(line->held.front().due - now) > 0) return 1;
  line->current = std::move(line->held.front().bytes);
  // The sender is put back together with the bytes, because ENet checks a datagram against its
  // peer's address and receivedAddress may now be that of a kick or of another peer.
  host->receivedAddress = line->held.front().from;
  line->held.pop_front();
  host->receivedData = line->current.data();
  host->receivedDataLength = line->current.size();
  return 0;
}

std::string addressText(const ENetAddress& address) {
  char ip[64] = "?";
  enet_address_get_host_ip(&address, ip, sizeof ip);
  return std::string(ip) + ":" + std::to_string(address.port);
}

// The text is copied because strtod needs a terminated string, which a string_view does not
// promise. The whole text must be used up: "40ms" and an empty text fail.
bool readNumber(std::string_view text, double& value) {
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  return !copy.empty() && end == copy.c_str() + copy.size();
}

}  // namespace

// The hook keeps a pointer to `faults`, so an Impl must stay at one address once faults are
// started; NetHost holds it by unique_ptr, and moving that leaves the Impl where it is.
struct NetHost::Impl {
  ENetHost* host = nullptr;
  std::map<ConnectionId, ENetPeer*> peers;
  // Ids start at 1 because a null peer->data means "no id yet". They count up and are not handed
  // out again when ENet reuses a peer's slot.
  ConnectionId nextId = 1;
  FaultLine faults;
  bool faulty = false;

  ~Impl() {
    if (host) enet_host_destroy(host);
    if (faults.kick != ENET_SOCKET_NULL) enet_socket_destroy(faults.kick);
  }

  // One kick for each held datagram that is due; the time until the next falls due.
  enet_uint32 kickDue() {
    const enet_uint32 now = enet_time_get();
    const size_t due = faults.due(now);
    ENetAddress self{};
    enet_socket_get_address(host->socket, &self);
    // The listening socket may be bound to every interface, so its own address is no target; the
    // loopback with the same port reaches it.
    enet_address_set_host_ip(&self, "127.0.0.1");
    enet_uint8 byte = 0;
    ENetBuffer buffer{&byte, 1};
    // Each kick releases one datagram at most, so three that are due need three. One too many does
    // no harm: the hook swallows it.
    for (size_t i = 0; i < due; ++i) enet_socket_send(faults.kick, &self, &buffer, 1);
    if (faults.held.size() <= due) return 1000;
    // At least 1 ms, so that the loop in service() does not spin.
    return std::max<enet_uint32>(1, faults.held[due].due - now);
  }

  // The hook is installed once per host. A later call only changes the rates and restarts the
  // random sequence; with all faults at zero the hook stays and passes datagrams through its queue
  // without a wait.
  void startFaults(const NetFaults& f) {
    faults.faults = f;
    faults.random.state = f.seed;
    if (faulty || !f.any()) return;
    faults.kick = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ENetAddress loopback{};
    enet_address_set_host_ip(&loopback, "127.0.0.1");
    if (faults.kick != ENET_SOCKET_NULL && enet_socket_bind(faults.kick, &loopback) == 0)
      enet_socket_get_address(faults.kick, &faults.kickAddress);
    // ENet copies this struct, so a local one is enough. The null last member is the destroy
    // callback: ENet must not free `faults`, which belongs to Impl.
    ENetCompressor carrier{&faults, noCompress, noDecompress, nullptr};
    enet_host_compress(host, &carrier);
    host->intercept = interceptFaults;
    faulty = true;
  }

  // Gives a peer its id at first sight, and its timeouts with it. An outgoing peer gets its id in
  // connect(), so its later Connected or Gone event carries the id the caller already has.
  ConnectionId idOf(ENetPeer* peer) {
    if (!peer->data) {
      const ConnectionId id = nextId++;
      peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
      peers[id] = peer;
      enet_peer_timeout(peer, kTimeoutLimit, kTimeoutLeastMs, kTimeoutMostMs);
      enet_peer_ping_interval(peer, kPingIntervalMs);
    }
    return static_cast<ConnectionId>(reinterpret_cast<uintptr_t>(peer->data));
  }

  void take(const ENetEvent& e, std::vector<NetEvent>& into) {
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT:
        into.push_back({NetEvent::Kind::Connected, idOf(e.peer), {}, addressText(e.peer->address)});
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        // The bytes are copied out because the packet is ours to destroy once ENet has handed it
        // over.
        into.push_back({NetEvent::Kind::Received, idOf(e.peer),
                        std::string(reinterpret_cast<const char*>(e.packet->data), e.packet->dataLength), {}});
        enet_packet_destroy(e.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT: {
        const ConnectionId id = idOf(e.peer);
        peers.erase(id);
        // ENet reuses peer slots and leaves `data` alone, so the next connection in this slot
        // would otherwise inherit the old id.
        e.peer->data = nullptr;
        into.push_back({NetEvent::Kind::Gone, id, {}, {}});
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
};

NetHost::NetHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NetHost::~NetHost() = default;

namespace {

std::unique_ptr<NetHost::Impl> makeHost(const ENetAddress* address, size_t peers, std::string& error) {
  // On the systems we build for, enet_initialize only sets ENet's clock: safe to repeat.
  if (enet_initialize() != 0) {
    error = "the network library could not start";
    return nullptr;
  }
  auto impl = std::make_unique<NetHost::Impl>();
  // The two zeros leave bandwidth unlimited in both directions. A null address makes a host that
  // accepts no connections.
  impl->host = enet_host_create(address, peers, kChannels, 0, 0);
  if (!impl->host) {
    error = address ? "port " + std::to_string(address->port) + " cannot be listened on (is it in use?)"
                    : "no network socket could be made";
    return nullptr;
  }
  // No message is larger than a Welcome with a map; nothing larger is ever taken in.
  impl->host->maximumPacketSize = kMostMessageBytes + 64;
  // Bounds what ENet stores for one peer while it waits to be delivered, so a peer cannot fill
  // memory with packets we have not yet taken.
  impl->host->maximumWaitingData = 4 * kMostMessageBytes;
  std::string faultError;
  if (std::optional<NetFaults> faults = netFaultsFromEnvironment(faultError); faults && faults->any())
    impl->startFaults(*faults);
  return impl;
}

}  // namespace

std::unique_ptr<NetHost> NetHost::listen(uint16_t port, size_t peers, std::string& error) {
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  auto impl = makeHost(&address, peers, error);
  return impl ? std::unique_ptr<NetHost>(new NetHost(std::move(impl))) : nullptr;
}

std::unique_ptr<NetHost> NetHost::client(std::string& error) {
  auto impl = makeHost(nullptr, 1, error);
  return impl ? std::unique_ptr<NetHost>(new NetHost(std::move(impl))) : nullptr;
}

// Looking up a name can block the calling thread. An id returned here means only that the attempt
// has begun; a client host has one slot, so a second attempt fails while the first holds it.
std::optional<ConnectionId> NetHost::connect(const std::string& host, uint16_t port, std::string& error) {
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    error = "no address is known for \"" + host + "\"";
    return std::nullopt;
  }
  address.port = port;
  ENetPeer* peer = enet_host_connect(impl_->host, &address, kChannels, 0);
  if (!peer) {
    error = "no connection could be started to " + host + ":" + std::to_string(port);
    return std::nullopt;
  }
  return impl_->idOf(peer);
}

void NetHost::send(ConnectionId to, std::string_view bytes) {
  auto it = impl_->peers.find(to);
  // A peer may have gone since the caller last looked, so an unknown id is ignored.
  if (it == impl_->peers.end()) return;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  // ENet owns the packet once it is queued; when queueing fails it is still ours to destroy.
  if (packet && enet_peer_send(it->second, 0, packet) != 0) enet_packet_destroy(packet);
}

void NetHost::close(ConnectionId who) {
  if (auto it = impl_->peers.find(who); it != impl_->peers.end()) enet_peer_disconnect_later(it->second, 0);
}

// ENet reports no event for this kind of disconnect, so no Gone follows and the caller must forget
// the connection itself. The id is cleared here because take() will not get to do it.
void NetHost::closeNow(ConnectionId who) {
  auto it = impl_->peers.find(who);
  if (it == impl_->peers.end()) return;
  it->second->data = nullptr;
  enet_peer_disconnect_now(it->second, 0);
  impl_->peers.erase(it);
}

void NetHost::service(uint32_t timeoutMs, std::vector<NetEvent>& into) {
  ENetEvent event;
  if (!impl_->faulty) {
    if (enet_host_service(impl_->host, &event, timeoutMs) <= 0) return;
  } else {
    // Held datagrams fall due while ENet waits: wait no longer than the next, and kick.
    const enet_uint32 until = enet_time_get() + timeoutMs;
    for (;;) {
      const enet_uint32 next = impl_->kickDue();
      const enet_uint32 now = enet_time_get();
      const enet_uint32 left = static_cast<int32_t>(until - now) > 0 ? until - now : 0;
      if (enet_host_service(impl_->host, &event, std::min(left, next)) > 0) break;
      if (static_cast<int32_t>(until - enet_time_get()) <= 0) return;
    }
  }
  // Events are appended; what `into` already holds is kept. After the first one the rest are
  // drained without waiting.
  impl_->take(event, into);
  while (enet_host_service(impl_->host, &event, 0) > 0) impl_->take(event, into);
}

void NetHost::flush() { enet_host_flush(impl_->host); }

uint16_t NetHost::port() const {
  ENetAddress address{};
  // Asks the socket, since a host made with port 0 learns its real port only from the system.
  if (enet_socket_get_address(impl_->host->socket, &address) != 0) return impl_->host->address.port;
  return address.port;
}

NetTraffic NetHost::traffic() const {
  return {impl_->host->totalSentData, impl_->host->totalReceivedData, impl_->faults.dropped, impl_->faults.kept};
}

void NetHost::setFaults(const NetFaults& faults) { impl_->startFaults(faults); }

std::optional<NetFaults> parseNetFaults(std::string_view text, std::string& error) {
  NetFaults faults;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    // Without the npos case, comma + 1 would wrap to 0 and the last item would be read forever. A
    // trailing comma is accepted, an empty item before a comma is not, and a name given twice
    // keeps its last value.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const size_t eq = item.find('=');
    double value = 0.0;
    if (eq == std::string_view::npos || !readNumber(item.substr(eq + 1), value)) {
      error = "\"" + std::string(item) + "\" is not NAME=NUMBER";
      return std::nullopt;
    }
    const std::string_view name = item.substr(0, eq);
    if (name == "loss" && value >= 0.0 && value <= 0.9) {
      faults.loss = value;
    } else if (name == "jitter" && value >= 0.0 && value <= 2000.0) {
      faults.jitterMs = static_cast<uint32_t>(value);
    } else if (name == "seed" && value >= 0.0) {
      faults.seed = static_cast<uint64_t>(value);
    } else {
      error = "\"" + std::string(item) + "\": loss is 0 to 0.9, jitter 0 to 2000 (ms), seed a whole number";
      return std::nullopt;
    }
  }
  return faults;
}

std::optional<NetFaults> netFaultsFromEnvironment(std::string& error) {
  const char* text = std::getenv("OUTPOSTS_NET_FAULTS");
  // Unset or empty is no error: `error` is left as it was, which tells this case from a text that
  // cannot be read.
  if (!text || !*text) return std::nullopt;
  return parseNetFaults(text, error);
}

bool splitAddress(const std::string& text, std::string& host, uint16_t& port) {
  const size_t colon = text.rfind(':');
  host = text.substr(0, colon);
  if (host.empty()) return false;
  if (colon == std::string::npos) return true;
  const std::string digits = text.substr(colon + 1);
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // "host:" fails for want of digits, "host:80x" for what follows them and "host:70000" for its
  // range. `port` is written only on success, but `host` is already set by then.
  if (ec != std::errc() || end != digits.data() + digits.size() || value < 1 || value > 65535) return false;
  port = static_cast<uint16_t>(value);
  return true;
}

std::string reachableAddress() {
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return "127.0.0.1";
  std::string found = "127.0.0.1";
  for (ifaddrs* i = all; i; i = i->ifa_next) {
    // An interface can be listed without an address, so the null check comes first.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) {
      found = text;
      break;
    }
  }
  freeifaddrs(all);
  return found;
}

}  // namespace outposts
