/*
 * Turns the room's messages into the state the match reads frame by frame, and the local seat's
 * commands into stamped messages. receive() decodes and dispatches to an on() overload; Welcome,
 * then Started, move the phase on, and stop() ends it for good. Closed frames queue in frames_
 * until commandsOf takes them.
 */
#include "net/MatchPeer.h"

#include <algorithm>

namespace outposts {

namespace {

// A room that sends this many messages this build cannot read is left.
constexpr uint64_t kMostFaultyFromRoom = 20;

}  // namespace

void MatchPeer::receive(std::string_view bytes) {
  if (phase_ == Phase::Stopped) return;
  MessageRead read = decodeMessage(bytes);
  // A well-formed message of a kind only peers send counts as faulty too; the count never resets,
  // and the twentieth stops the match.
  if (!read.message || fromPeer(kindOf(*read.message))) {
    if (++faulty_ >= kMostFaultyFromRoom) stop(std::nullopt, closed_, "the host sends what this build cannot read");
    return;
  }
  take(*read.message);
}

void MatchPeer::lost() {
  if (phase_ == Phase::Stopped) return;
  stop(StopReason::HostLeft, closed_,
       phase_ == Phase::Joining ? "nobody answered at that address" : "the host left the match");
}

void MatchPeer::stop(std::optional<StopReason> reason, uint64_t frame, std::string text) {
  phase_ = Phase::Stopped;
  stopReason_ = reason;
  stopFrame_ = frame;
  stopText_ = std::move(text);
}

void MatchPeer::take(const Message& message) {
  std::visit([this](const auto& m) { on(m); }, message);
}

void MatchPeer::on(const WelcomeMessage& m) {
  seat_ = m.seat;
  owner_ = m.owner;
  setup_ = m.setup;
  returning_ = m.started;
  phase_ = Phase::Lobby;
}

void MatchPeer::on(const RefusedMessage& m) { stop(std::nullopt, 0, m.text); }

void MatchPeer::on(const RosterMessage& m) { people_ = m.people; }

void MatchPeer::on(const StartedMessage& m) {
  if (phase_ != Phase::Lobby) return;
  startPeople_ = m.people;
  delay_ = m.delay;
  // lastSent_ is the highest stamp already covered, so it starts one below the first frame, and at
  // 0 for frame 0.
  lastSent_ = m.firstFrame - std::min<uint64_t>(m.firstFrame, 1);
  phase_ = Phase::Playing;
}

void MatchPeer::on(const FramesMessage& m) {
  // Repeated frames are skipped: with closed_ 10, a message up to 14 adds only entries for 11 to
  // 14. Frames without an entry have no commands.
  if (m.last <= closed_) return;
  for (const FrameCommands& f : m.frames)
    if (f.frame > closed_) frames_.push_back(f);
  closed_ = m.last;
}

void MatchPeer::on(const DelayMessage& m) { delayChanges_.push_back(m); }

void MatchPeer::on(const PingMessage& m) { send_(PongMessage{m.stamp}); }

void MatchPeer::on(const SeatedMessage& m) {
  if (!returning_ || m.seat != seat_) return;
  returning_ = false;
  lastSent_ = m.from - std::min<uint64_t>(m.from, 1);
}

void MatchPeer::on(const StoppedMessage& m) { stop(m.reason, m.frame, m.text); }

const std::vector<SeatCommand>& MatchPeer::commandsOf(uint64_t frame) {
  current_.clear();
  while (!frames_.empty() && frames_.front().frame <= frame) {
    if (frames_.front().frame == frame) current_ = std::move(frames_.front().commands);
    frames_.pop_front();
  }
  return current_;
}

uint32_t MatchPeer::delayAt(uint64_t frame) const {
  uint32_t delay = delay_;
  for (const DelayMessage& change : delayChanges_)
    if (frame >= change.from) delay = change.delay;
  return delay;
}

void MatchPeer::sendCommands(uint64_t frame, const std::vector<SeatCommand>& commands) {
  if (phase_ != Phase::Playing) return;
  while (!delayChanges_.empty() && frame >= delayChanges_.front().from) {
    delay_ = delayChanges_.front().delay;
    delayChanges_.pop_front();
  }
  // Commands given while returning are discarded, not kept in the outbox.
  if (returning_) return;  // the seat is its commander's until the room gives it back
  for (const SeatCommand& c : commands) {
    outbox_.push_back(c);
    outbox_.back().seat = seat_;
  }
  const uint64_t stamp = frame + delay_;
  // With delay 3, frame 10 is stamped 13; if the delay falls to 2 at frame 11, that stamp is 13
  // again, so its commands wait for frame 12, stamped 14.
  if (stamp <= lastSent_) return;
  CommandsMessage message{stamp, {}};
  // Commands beyond the limit stay in the outbox, in order, for the next stamp. An empty message
  // is still sent.
  const size_t count = std::min(outbox_.size(), kMostCommandsPerFrame);
  message.commands.assign(outbox_.begin(), outbox_.begin() + static_cast<std::ptrdiff_t>(count));
  outbox_.erase(outbox_.begin(), outbox_.begin() + static_cast<std::ptrdiff_t>(count));
  lastSent_ = stamp;
  send_(message);
}

void MatchPeer::catchUp(uint64_t frame) {
  // With closed_ at 100, frame 69 is too far behind and frame 70 sends Ready.
  if (!returning_ || readySent_ || frame + kCaughtUpFrames < closed_) return;
  readySent_ = true;
  send_(ReadyMessage{frame});
}

}  // namespace outposts
