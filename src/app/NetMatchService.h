// NetMatchService: the front end's MatchService ("Play with friends") over the network
// layer — it hosts a room on this machine (HostedRoom) or joins one (RemoteRoom), and
// keeps the connection once the match has begun, for the window's run to play the match
// on it in a game of its own (WindowedMatch.h).
//
// Owned by the windowed run, outliving every game it is handed to; used on its thread.
// A joiner checks the match's map with its own data (MatchMaps.h) as soon as it is seated.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/DataFolder.h"
#include "platform/MatchService.h"

namespace outposts {

class MatchConnection;

class NetMatchService final : public MatchService {
 public:
  // `data`: the game's own data, whose shipped maps a match is played on; `port`: where a
  // host listens (when it is taken, any free port).
  NetMatchService(DataFolder data, uint16_t port);
  ~NetMatchService() override;

  void host(const std::string& scene) override;
  void join(const std::string& address, const std::string& code) override;
  void start() override;
  void leave() override;
  MatchLobby lobby() override;

  // The match has begun: connection() is the one to play it on.
  bool started() const;
  MatchConnection* connection() { return connection_.get(); }
  // After the match: a host whose battle is over serves the others to their end (one that
  // left it early ends the match), the connection closes, and `why` (the reason a match
  // stopped; "" none) is what the front end shows next.
  void matchOver(const std::string& why, bool battleOver);

 private:
  void fail(std::string why);

  DataFolder data_;
  uint16_t port_;
  std::unique_ptr<MatchConnection> connection_;
  std::string address_, code_, fault_;
  bool checked_ = false;  // the seated joiner's map was checked
};

}  // namespace outposts
