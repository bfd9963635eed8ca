// MatchService: network play as the front end sees it — host a match, join one, see who is
// in, start it — without knowing how its messages travel (that is the app's, over src/net/).
//
// The app owns the one real service and hands the game a pointer to it (GameConfig), so
// the connection outlives the front end's game and carries on into the match's own. A
// game without one has NoMatchService, which refuses everything with a reason. Called on
// the game's thread; lobby() may serve the network for a moment, never longer.
#pragma once

#include <cstdint>
#include <string>

namespace outposts {

// Where a peer stands before its match, as the front end shows it.
struct MatchLobby {
  enum class Phase {
    Idle,     // neither hosting nor joining
    Joining,  // waiting for the room's answer
    Waiting,  // seated; waiting for the host to start
    Started,  // the match begins: the app plays it in a game of its own
    Failed,   // refused, the room is gone, or the port cannot be had: `fault` says
  };
  Phase phase = Phase::Idle;
  bool owner = false;    // this peer made the room: it starts the match
  int seat = -1;         // this peer's seat, 0 to 2; -1 before it has one
  uint8_t people = 0;    // bit s: seat s has a person
  std::string scene;     // the battle of the match
  std::string address;   // the host's address, HOST:PORT, as others type it
  std::string code;      // the join code as shown, "K7QX-M2PD"; only the host sees it
  std::string fault;     // Failed: what to show ("wrong join code")
};

class MatchService {
 public:
  virtual ~MatchService() = default;
  // Hosts a match of the conquest map `scene` on this machine.
  virtual void host(const std::string& scene) = 0;
  // Joins the room at `address` (HOST or HOST:PORT) with `code`.
  virtual void join(const std::string& address, const std::string& code) = 0;
  // The host starts the match with the people who are in.
  virtual void start() = 0;
  // Leaves the room, or stops trying; back to Idle.
  virtual void leave() = 0;
  // Serves the connection a moment and says where things stand.
  virtual MatchLobby lobby() = 0;
};

// The service of a game that cannot play over the network (tests, `sim`, a replay).
class NoMatchService final : public MatchService {
 public:
  void host(const std::string&) override { failed_ = true; }
  void join(const std::string&, const std::string&) override { failed_ = true; }
  void start() override {}
  void leave() override { failed_ = false; }
  MatchLobby lobby() override;

 private:
  bool failed_ = false;
};

}  // namespace outposts
