/*
 * Holds each frame of a match until the room has closed its commands, so that the peers play
 * alike. Each fill settles the previous frame, sends this peer's commands and blocks in waitFor.
 * The flag done_ goes up once, at the battle's end or when the room stops or falls silent, and
 * from then on fill neither sends commands nor waits. Call finish after the last fill: no later
 * fill would record that frame.
 */
#include "app/LockstepInput.h"

#include <chrono>

#include "app/MatchDigest.h"
#include "app/MatchRecorder.h"
#include "battle/gameManager.h"
#include "game/SeatOutbox.h"
#include "net/MatchConnection.h"
#include "platform/Game.h"
#include "platform/ReplayFile.h"

namespace outposts {

namespace {

uint64_t steadyMs() {
  using namespace std::chrono;
  // A steady clock never runs backwards, so the unsigned differences taken in waitFor cannot wrap.
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool battleRuns(Game& game) { return !game.shared<gameManager::Shared>().GameIsFinished; }

}  // namespace

LockstepInput::LockstepInput(MatchConnection& connection, MatchRecorder* recorder, SeatPlayer player)
    : connection_(connection), recorder_(recorder), player_(std::move(player)) {}

void LockstepInput::frameDone(Game& game, uint64_t frame) {
  if (recorder_) recorder_->framePlayed(frame);
  MatchPeer& peer = connection_.peer();
  if (frame > 0 && (frame + 1) % kReplayDigestEvery == 0 && battleRuns(game) && !peer.returning())
    peer.sendDigest(frame, matchDigest(game), false);
}

InputSource::Status LockstepInput::fill(Game& game, double) {
  MatchPeer& peer = connection_.peer();
  // Here frame_ still names the frame just played, 0 on the first call; the final digest below
  // needs that number too, so both come before the increment.
  frameDone(game, frame_);
  if (!done_ && !battleRuns(game)) sendFinal(game, true);
  const uint64_t frame = ++frame_;
  // After the battle the results are each peer's own: no room to wait for.
  if (done_) {
    connection_.service(0);
    return Status::Playing;
  }

  outgoing_.clear();
  if (player_ && !peer.returning()) player_(game, outgoing_);
  std::vector<SeatCommand>& outbox = game.shared<SeatOutbox>().pending;
  outgoing_.insert(outgoing_.end(), outbox.begin(), outbox.end());
  outbox.clear();
  peer.sendCommands(frame, outgoing_);

  if (!waitFor(frame)) return Status::Failed;
  for (const SeatCommand& command : peer.commandsOf(frame)) game.input().seatCommand(command);
  peer.catchUp(frame);
  return Status::Playing;
}

bool LockstepInput::waitFor(uint64_t frame) {
  MatchPeer& peer = connection_.peer();
  connection_.service(0);
  const uint64_t start = steadyMs();
  // Silence counts from the last change of closedFrame, not from the start: a room that closes a
  // frame every 15 s can keep this loop waiting well past 20 s.
  uint64_t heard = start;
  uint64_t closed = peer.closedFrame();
  while (!peer.ready(frame) && !peer.stopped()) {
    connection_.service(2);
    // The room may have seated this peer again meanwhile: then it owes the frame's commands.
    peer.sendCommands(frame, {});
    const uint64_t now = steadyMs();
    if (peer.closedFrame() != closed) {
      closed = peer.closedFrame();
      heard = now;
    }
    if (now - heard > kSilentRoomMs) {
      error_ = "the host stopped answering";
      done_ = true;
      return false;
    }
  }
  waitedMs_ += steadyMs() - start;
  if (peer.stopped()) {
    error_ = peer.stopText();
    done_ = true;  // nothing more goes to a room that stopped
    return false;
  }
  return true;
}

void LockstepInput::sendFinal(Game& game, bool battleOver) {
  // Set ahead of the checks, so the farewell is tried once even when the peer's state keeps it
  // from going out.
  done_ = true;
  MatchPeer& peer = connection_.peer();
  if (peer.stopped() || peer.phase() != MatchPeer::Phase::Playing || peer.returning()) return;
  peer.sendDigest(frame_, matchDigest(game), battleOver);
  peer.sendDone(frame_);
  connection_.service(0);
}

void LockstepInput::finish(Game& game, bool leaving) {
  if (recorder_) recorder_->framePlayed(frame_);
  if (!done_ && !leaving) sendFinal(game, !battleRuns(game));
}

}  // namespace outposts
