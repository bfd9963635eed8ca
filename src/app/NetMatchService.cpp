/*
 * Holds at most one match connection and turns its state into what the lobby screen shows. host()
 * and join() drop whatever was there before and make a new connection or leave a fault. lobby() is
 * meant to be called repeatedly, as it is what services the connection while people wait, and it
 * also notices a stopped peer or an unplayable map. Once the peer is playing, the connection is
 * used from outside until matchOver() ends it.
 */
#include "app/NetMatchService.h"

#include "app/MatchCommands.h"
#include "app/MatchMaps.h"
#include "app/MatchPlay.h"
#include "net/JoinCode.h"
#include "net/MatchConnection.h"

namespace outposts {

NetMatchService::NetMatchService(DataFolder data, uint16_t port) : data_(std::move(data)), port_(port) {}

NetMatchService::~NetMatchService() { leave(); }

// Closes the connection but leaves address_ and code_ as they are; with no connection and a fault
// set, lobby() reports Failed until the next leave().
void NetMatchService::fail(std::string why) {
  if (connection_) connection_->leave();
  connection_.reset();
  fault_ = std::move(why);
}

void NetMatchService::host(const std::string& scene) {
  leave();
  std::string error;
  std::optional<MatchSetup> setup = setupForScene(data_, scene, 1, error);
  std::optional<std::string> code = makeJoinCode();
  if (!setup) return fail(error);
  if (!code) return fail("the system gave no randomness for a join code");
  std::unique_ptr<HostedRoom> hosted = HostedRoom::open(port_, *code, OUTPOSTS_VERSION, *setup, error);
  // The usual port may be another program's: any free one will do, since it is shown.
  if (!hosted && port_ != 0) hosted = HostedRoom::open(0, *code, OUTPOSTS_VERSION, *setup, error);
  if (!hosted) return fail(error);
  address_ = reachableAddress() + ":" + std::to_string(hosted->port());
  code_ = shownJoinCode(*code);
  connection_ = std::move(hosted);
  // The setup was made from this machine's own data, so lobby() need not check it again.
  checked_ = true;
}

void NetMatchService::join(const std::string& address, const std::string& code) {
  leave();
  std::string host;
  uint16_t port = kDefaultMatchPort;
  if (!splitAddress(address, host, port)) return fail("type the host's address, HOST or HOST:PORT");
  if (normalJoinCode(code).empty()) return fail("type the code the host shows, eight letters and digits");
  std::string error;
  std::unique_ptr<RemoteRoom> remote = RemoteRoom::join(host, port, JoinMessage{OUTPOSTS_VERSION, code, kAnySeat}, error);
  if (!remote) return fail(error);
  address_ = host + ":" + std::to_string(port);
  connection_ = std::move(remote);
}

void NetMatchService::start() {
  if (connection_ && connection_->peer().owner() && connection_->peer().phase() == MatchPeer::Phase::Lobby)
    connection_->peer().sendStart();
}

void NetMatchService::leave() {
  if (connection_) connection_->leave();
  connection_.reset();
  address_.clear();
  code_.clear();
  fault_.clear();
  checked_ = false;
}

bool NetMatchService::started() const {
  return connection_ && connection_->peer().phase() == MatchPeer::Phase::Playing;
}

// The connection is already gone when leave() runs, so leave() only clears the fields. It clears
// fault_ too, which is why `why` is stored last.
void NetMatchService::matchOver(const std::string& why, bool battleOver) {
  if (connection_ && battleOver) closeAfterMatch(*connection_);
  connection_.reset();
  leave();
  fault_ = why;
}

MatchLobby NetMatchService::lobby() {
  MatchLobby lobby;
  if (!connection_) {
    lobby.phase = fault_.empty() ? MatchLobby::Phase::Idle : MatchLobby::Phase::Failed;
    lobby.fault = fault_;
    return lobby;
  }
  connection_->service(0);
  const MatchPeer& peer = connection_->peer();
  lobby.address = address_;
  lobby.code = code_;
  switch (peer.phase()) {
    case MatchPeer::Phase::Joining: lobby.phase = MatchLobby::Phase::Joining; return lobby;
    case MatchPeer::Phase::Stopped: {
      // A copy, because fail() destroys the connection and with it the peer.
      const std::string why = peer.stopText();
      fail(why);
      lobby.phase = MatchLobby::Phase::Failed;
      lobby.fault = why;
      return lobby;
    }
    case MatchPeer::Phase::Lobby: lobby.phase = MatchLobby::Phase::Waiting; break;
    case MatchPeer::Phase::Playing: lobby.phase = MatchLobby::Phase::Started; break;
  }
  // Reached only in the Lobby or Playing phase, since a joining peer returns above. The flag is
  // set first, so the map is checked once per connection and not on every call.
  if (!checked_) {
    checked_ = true;
    if (std::string why = setupFault(data_, peer.setup()); !why.empty()) {
      fail(why);
      return lobby = MatchLobby{MatchLobby::Phase::Failed, false, -1, 0, "", "", "", why};
    }
  }
  lobby.owner = peer.owner();
  lobby.seat = peer.seat();
  lobby.people = peer.people();
  lobby.scene = peer.setup().scene;
  return lobby;
}

}  // namespace outposts
