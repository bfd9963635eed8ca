// MatchPeer: one peer's side of a match — what it knows of its room (its seat, the match,
// who has joined), the frames the room has closed and their commands, the input delay,
// and what it sends: its seat's commands, its digests, its answers to pings.
//
// Owned by the peer's connection (HostedRoom or RemoteRoom, MatchConnection.h), which
// hands it every message the room sends; the match's input source asks it, frame by
// frame, whether the frame may be played and with which commands. Used on one thread.
//
// Sending commands: each frame F the peer plays, the commands its battle put out are
// stamped for F + delay and sent, unless a frame that far was sent already (the delay
// just shrank, or the room seated a returning peer from a later frame): then they wait
// for the first frame whose stamp is new. A message for frame G also says "nothing for
// the frames between my last message and G", so the room never waits for a frame that
// got no message. A returning peer sends nothing until it has caught up and the room has
// given its seat back (Seated).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/NetMessages.h"

namespace outposts {

class MatchPeer {
 public:
  enum class Phase {
    Joining,   // waiting for the room's Welcome
    Lobby,     // seated, waiting for the start
    Playing,   // the match runs
    Stopped,   // refused, the room stopped the match, or the connection is gone
  };

  explicit MatchPeer(std::function<void(const Message&)> send) : send_(std::move(send)) {}

  // A message from the room, as bytes. A message this build cannot read is dropped and
  // counted; a room that keeps sending them is left.
  void receive(std::string_view bytes);
  // The connection to the room is gone.
  void lost();

  Phase phase() const { return phase_; }
  bool stopped() const { return phase_ == Phase::Stopped; }
  // Why the match stopped for this peer ("wrong join code", "the host left the match").
  const std::string& stopText() const { return stopText_; }
  std::optional<StopReason> stopReason() const { return stopReason_; }
  uint64_t stopFrame() const { return stopFrame_; }

  uint8_t seat() const { return seat_; }
  bool owner() const { return owner_; }
  const MatchSetup& setup() const { return setup_; }
  uint8_t people() const { return people_; }           // the roster: seats with a person now
  uint8_t startPeople() const { return startPeople_; } // seats with a person at the first frame
  bool returning() const { return returning_; }        // catching up with a match it left

  // --- The lockstep, frame by frame (frames count from 1) ---
  uint64_t closedFrame() const { return closed_; }
  bool ready(uint64_t frame) const { return phase_ == Phase::Playing && closed_ >= frame; }
  // The commands of `frame` (which must be ready), in the order the room gave them;
  // valid until the next call. Frames before it are forgotten.
  const std::vector<SeatCommand>& commandsOf(uint64_t frame);
  // This peer's seat's commands made in the frame before `frame`: sent, stamped as above.
  void sendCommands(uint64_t frame, const std::vector<SeatCommand>& commands);
  uint32_t delayAt(uint64_t frame) const;
  // A returning peer that has played `frame` and is close enough to the room's last frame
  // says so once (Ready); the room then gives its seat back.
  void catchUp(uint64_t frame);

  void sendStart() { send_(StartMessage{}); }
  void sendDigest(uint64_t frame, uint64_t digest, bool final) { send_(DigestMessage{frame, digest, final}); }
  void sendDone(uint64_t frame) { send_(DoneMessage{frame}); }

  uint64_t faultyMessages() const { return faulty_; }

  // A returning peer is caught up when it is this close to the room's last frame.
  static constexpr uint64_t kCaughtUpFrames = 30;

 private:
  void take(const Message& message);
  void on(const WelcomeMessage& m);
  void on(const RefusedMessage& m);
  void on(const RosterMessage& m);
  void on(const StartedMessage& m);
  void on(const FramesMessage& m);
  void on(const DelayMessage& m);
  void on(const PingMessage& m);
  void on(const SeatedMessage& m);
  void on(const StoppedMessage& m);
  template <class PeersMessage>
  void on(const PeersMessage&) {}  // what peers send: receive() has dropped it already
  void stop(std::optional<StopReason> reason, uint64_t frame, std::string text);

  std::function<void(const Message&)> send_;
  Phase phase_ = Phase::Joining;
  std::optional<StopReason> stopReason_;
  std::string stopText_;
  uint64_t stopFrame_ = 0;
  uint8_t seat_ = 0;
  bool owner_ = false;
  MatchSetup setup_;
  uint8_t people_ = 0, startPeople_ = 0;
  bool returning_ = false, readySent_ = false;

  uint64_t closed_ = 0;
  std::deque<FrameCommands> frames_;  // closed frames with commands, not yet played
  std::vector<SeatCommand> current_;  // commandsOf's answer
  uint32_t delay_ = 3;
  std::deque<DelayMessage> delayChanges_;  // in the order of their frames
  uint64_t lastSent_ = 0;
  std::vector<SeatCommand> outbox_;
  uint64_t faulty_ = 0;
};

}  // namespace outposts
