// LockstepInput: the input source of a network match (InputSource, SessionPolicies.h).
//
// Each frame F, in this order:
//   1. the frame before is done: it goes to the replay, and every 60th one's digest, while
//      the battle runs, to the room (MatchDigest.h)
//   2. this peer's seat's commands made during the frame before (the seat bot's, and the
//      battle's own in SeatOutbox) are sent, stamped F + the input delay (MatchPeer.h)
//   3. the peer waits, serving the network, until the room has closed F; then every
//      seat's commands of F go into Input (Input::seatCommand), in the room's order
// So every peer plays frame F with the same commands. A returning peer does the same
// without waiting, as fast as the machine goes, until it has caught up; then it says so.
// Once the battle is over (the referee's GameIsFinished), the peer sends its last digest
// and Done, and plays on without the room: the results panel is each peer's own.
// The source fails when the match stops (the room's reason, "the match went out of step
// at frame N") or the room goes silent.
//
// Owned by the match's command with the connection, the recorder and the bot it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/SessionPolicies.h"
#include "platform/Input.h"

namespace outposts {

class MatchConnection;
class MatchRecorder;

class LockstepInput final : public InputSource {
 public:
  // Puts this peer's seat's commands for the coming frame into its argument (a bot).
  using SeatPlayer = std::function<void(Game&, std::vector<SeatCommand>&)>;

  LockstepInput(MatchConnection& connection, MatchRecorder* recorder, SeatPlayer player);

  Status fill(Game& game, double frameSeconds) override;
  std::string error() const override { return error_; }

  uint64_t frame() const { return frame_; }  // the last frame filled
  // After the session's last frame: its replay record, and the last digest and Done
  // unless they went already. A peer `leaving` a battle that still runs sends neither: it
  // goes, and the room gives its seat to its commander (or, for the host, ends the match).
  void finish(Game& game, bool leaving = false);
  bool battleDone() const { return done_; }
  uint64_t waitedMs() const { return waitedMs_; }  // real time spent waiting for the room

  // A room not heard from for this long while a frame waits has gone silent.
  static constexpr uint64_t kSilentRoomMs = 20000;

 private:
  void frameDone(Game& game, uint64_t frame);
  bool waitFor(uint64_t frame);
  void sendFinal(Game& game, bool battleOver);

  MatchConnection& connection_;
  MatchRecorder* recorder_;
  SeatPlayer player_;
  uint64_t frame_ = 0;
  std::vector<SeatCommand> outgoing_;
  std::string error_;
  uint64_t waitedMs_ = 0;
  bool done_ = false;
};

}  // namespace outposts
