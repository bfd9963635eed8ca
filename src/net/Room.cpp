/*
 * Referees one match: messages change a seat's state or queue its commands, and closeFrames()
 * turns the queues into one sequence of frames for everybody. admitOwner() or admit() must tie a
 * connection to a seat before receive() accepts anything from it. takeCommands() fills
 * Seat::pending, while Leave and Join wait in roomCommands_ under the next frame to close;
 * closeFrames() drains both, advances closed_, broadcasts, and appends to history_, which admit()
 * replays to a returning peer. finish() and gone() also call closeFrames(), since the seat they
 * release may have been holding frames up. Once over_ is set, messages are refused and no frame
 * closes.
 */
#include "net/Room.h"

#include <algorithm>
#include <cmath>

namespace outposts {

namespace {

// Digests older than this many frames behind the last closed one are forgotten.
constexpr uint64_t kDigestMemoryFrames = 600;

// Unused arguments must be zero: TapGround takes none, TapBase keeps arg0, and Speed accepts 1, 2
// or 4 there. A command that fails makes takeCommands() refuse the whole message as Forged.
bool isPersonsCommand(const SeatCommand& c) {
  switch (c.kind) {
    case SeatCommandKind::TapBase:
    case SeatCommandKind::TapGround:
      return c.arg1 == 0 && (c.kind == SeatCommandKind::TapBase || c.arg0 == 0);
    case SeatCommandKind::Speed:
      return (c.arg0 == 1 || c.arg0 == 2 || c.arg0 == 4) && c.arg1 == 0;
    case SeatCommandKind::Leave:
    case SeatCommandKind::Join:
      return false;  // the room's alone
  }
  return false;
}

std::string seatName(int seat) { return "seat " + std::to_string(seat); }

}  // namespace

Room::Room(std::string code, std::string build, MatchSetup setup, RoomOut& out)
    : code_(std::move(code)), build_(std::move(build)), setup_(std::move(setup)), out_(out) {}

// kNoConnection is ruled out first because empty seats hold that value, so a search for it would
// find one of them.
int Room::seatOf(ConnectionId who) const {
  if (who == kNoConnection) return -1;
  for (int s = 0; s < kMatchSeats; ++s)
    if (seats_[s].who == who) return s;
  return -1;
}

// Seats 0 and 2 connected give 1 | 4 = 5. This follows connections, not states, so a returning or
// finished person still counts.
uint8_t Room::people() const {
  uint8_t mask = 0;
  for (int s = 0; s < kMatchSeats; ++s)
    if (seats_[s].who != kNoConnection) mask = static_cast<uint8_t>(mask | (1u << s));
  return mask;
}

double Room::largestRoundTripMs() const {
  double most = 0.0;
  for (const Seat& seat : seats_)
    if (seat.who != kNoConnection) most = std::max(most, seat.roundTripMs);
  return most;
}

// Meant for before the start: it resets seat 0 whole and leaves it Waiting for start().
void Room::admitOwner(ConnectionId who) {
  Seat& seat = seats_[0];
  seat = Seat{};
  seat.state = SeatState::Waiting;
  seat.who = who;
  out_.send(who, WelcomeMessage{0, true, false, setup_});
  sendRoster();
}

// The checks run from build to over to started, and a refusal leaves the seats untouched.
// join.seat indexes seats_ directly, so it must be kAnySeat or below kMatchSeats.
bool Room::admit(ConnectionId who, const JoinMessage& join) {
  auto refuse = [&](RefusalReason reason, const std::string& text) {
    out_.send(who, RefusedMessage{reason, text});
    return false;
  };
  if (join.build != build_) return refuse(RefusalReason::OtherBuild, "this match is played on outposts " + build_);
  if (over_) return refuse(RefusalReason::Full, "this match is over");
  if (started_) {
    if (join.seat == kAnySeat || seats_[join.seat].state != SeatState::Left)
      return refuse(RefusalReason::Started, "the match has begun: only a seat whose person left can be taken back");
    seatReturning(join.seat);
    seats_[join.seat].who = who;
    out_.send(who, WelcomeMessage{join.seat, false, true, setup_});
    // startPeople_ is the mask saved by start(), not today's people(): the returning peer replays
    // from frame 1 and needs the seats as they were then. The current delay and the history follow
    // it.
    out_.send(who, StartedMessage{startPeople_, 1, delay_});
    out_.send(who, DelayMessage{delay_, closed_ + 1});
    sendHistory(who);
    out_.log(seatName(join.seat) + " is back at frame " + std::to_string(closed_) + ": it catches up");
    sendRoster();
    return true;
  }
  int seat = -1;
  if (join.seat == kAnySeat) {
    // The search begins at seat 1, and an explicit request for seat 0 falls through to the
    // refusal, because that seat is the room maker's.
    for (int s = 1; s < kMatchSeats && seat < 0; ++s)
      if (seats_[s].state == SeatState::Free) seat = s;
  } else if (join.seat != 0 && seats_[join.seat].state == SeatState::Free) {
    seat = join.seat;
  }
  if (seat < 0) return refuse(RefusalReason::Full, join.seat == kAnySeat ? "every seat is taken" : "that seat is taken");
  seats_[seat] = Seat{};
  seats_[seat].state = SeatState::Waiting;
  seats_[seat].who = who;
  out_.send(who, WelcomeMessage{static_cast<uint8_t>(seat), false, false, setup_});
  out_.log(seatName(seat) + " joined");
  sendRoster();
  return true;
}

// Returning keeps closeFrames() from waiting for this seat during the catch-up. Its connection is
// set by admit(), after which broadcasts of newly closed frames reach it too.
void Room::seatReturning(int seat) {
  Seat& s = seats_[seat];
  s.state = SeatState::Returning;
  s.pending.clear();
  s.sentUpTo = 0;
}

Verdict Room::receive(ConnectionId who, const Message& message, uint64_t nowMs) {
  const int seat = seatOf(who);
  if (seat < 0 || over_) return Verdict::NotAllowed;
  if (const auto* m = std::get_if<CommandsMessage>(&message)) return takeCommands(seat, *m, nowMs);
  if (const auto* m = std::get_if<DigestMessage>(&message)) return takeDigest(seat, *m);
  if (const auto* m = std::get_if<PongMessage>(&message)) {
    if (m->stamp > nowMs) return Verdict::Forged;  // a stamp the room never sent
    // The ping carried the room's own clock, so the difference is the whole round trip: a stamp of
    // 5000 answered at 5080 gives 80 ms. updateDelay() uses it at its next check.
    seats_[seat].roundTripMs = static_cast<double>(nowMs - m->stamp);
    return Verdict::Taken;
  }
  if (std::holds_alternative<StartMessage>(message)) {
    if (seat != 0 || started_) return Verdict::NotAllowed;
    start(nowMs);
    return Verdict::Taken;
  }
  if (std::holds_alternative<ReadyMessage>(message)) {
    if (seats_[seat].state != SeatState::Returning) return Verdict::NotAllowed;
    ready(seat, nowMs);
    return Verdict::Taken;
  }
  if (std::holds_alternative<DoneMessage>(message)) {
    if (seats_[seat].state != SeatState::Playing) return Verdict::NotAllowed;
    finish(seat);
    return Verdict::Taken;
  }
  return Verdict::NotAllowed;  // a second Join or MakeRoom
}

// Every check comes before the first change, so a refused message leaves no trace. An empty
// command list still matters: it moves sentUpTo and may let frames close.
Verdict Room::takeCommands(int seat, const CommandsMessage& m, uint64_t nowMs) {
  Seat& s = seats_[seat];
  if (s.state != SeatState::Playing) return Verdict::NotAllowed;
  for (const SeatCommand& c : m.commands)
    if (c.seat != seat || !isPersonsCommand(c)) return Verdict::Forged;
  // With closed_ at 100, frames 101 to 340 are open, and the frame must also lie past sentUpTo.
  // Jumping from 105 to 109 is fine and declares 106 to 108 empty.
  if (m.frame <= closed_ || m.frame <= s.sentUpTo || m.frame > closed_ + kMostLeadFrames) return Verdict::OutOfWindow;
  s.sentUpTo = m.frame;
  s.commandsAt = nowMs;
  if (!m.commands.empty()) {
    std::vector<SeatCommand>& into = s.pending[m.frame];
    into.insert(into.end(), m.commands.begin(), m.commands.end());
  }
  closeFrames();
  return Verdict::Taken;
}

// Digests are compared as they arrive, without waiting for every seat. With closed_ at 1000, a
// digest for frame 400 is still taken and one for 399 is not.
Verdict Room::takeDigest(int seat, const DigestMessage& m) {
  if (seats_[seat].state != SeatState::Playing && seats_[seat].state != SeatState::Done) return Verdict::NotAllowed;
  // A peer can only have played frames the room closed.
  if (m.frame > closed_ || m.frame + kDigestMemoryFrames < closed_) return Verdict::OutOfWindow;
  DigestSeen& seen = digests_[m.frame];
  const uint8_t bit = static_cast<uint8_t>(1u << seat);
  if (seen.seats & bit) return Verdict::OutOfWindow;  // one digest a frame from each seat
  // An entry just created has no seats, so its zero digest is no reference; the first seat to
  // report sets it and later seats are held against it.
  if (seen.seats != 0 && seen.digest != m.digest) {
    stop(StopReason::OutOfStep, m.frame, "the match went out of step at frame " + std::to_string(m.frame));
    return Verdict::Taken;
  }
  seen.digest = m.digest;
  seen.seats = static_cast<uint8_t>(seen.seats | bit);
  while (!digests_.empty() && digests_.begin()->first + kDigestMemoryFrames < closed_) digests_.erase(digests_.begin());
  return Verdict::Taken;
}

void Room::start(uint64_t nowMs) {
  started_ = true;
  startPeople_ = 0;
  for (int s = 0; s < kMatchSeats; ++s) {
    // Only Waiting seats become Playing. Free seats stay the computer's and are never waited for.
    if (seats_[s].state != SeatState::Waiting) continue;
    seats_[s].state = SeatState::Playing;
    seats_[s].sentUpTo = 0;
    seats_[s].commandsAt = nowMs;
    startPeople_ = static_cast<uint8_t>(startPeople_ | (1u << s));
  }
  out_.log("the match begins: people in seats " + std::to_string(startPeople_) + " (a mask), input delay " +
           std::to_string(delay_) + " frames");
  broadcast(StartedMessage{startPeople_, 1, delay_});
  sendRoster();
}

void Room::ready(int seat, uint64_t nowMs) {
  // The seat is its person's again from the next frame the room closes: its commander
  // plays it until then, and the room waits for its commands from then on.
  const uint64_t from = closed_ + 1;
  Seat& s = seats_[seat];
  s.state = SeatState::Playing;
  // Counting everything up to closed_ as sent makes `from` the first frame this seat owes. If
  // closed_ is 500, closeFrames() waits for its commands from 501.
  s.sentUpTo = from - 1;
  s.commandsAt = nowMs;
  roomCommands_[from].push_back({static_cast<uint8_t>(seat), SeatCommandKind::Join, 0, 0});
  out_.send(s.who, SeatedMessage{static_cast<uint8_t>(seat), from});
  out_.log(seatName(seat) + " has caught up: it plays again from frame " + std::to_string(from));
}

void Room::finish(int seat) {
  seats_[seat].state = SeatState::Done;
  seats_[seat].pending.clear();
  // over_ is settled first: if nobody is left to wait for, closeFrames() returns at once;
  // otherwise it closes the frames that lacked only this seat.
  if (!anyoneToWaitFor()) over_ = true;
  closeFrames();
}

bool Room::anyoneToWaitFor() const {
  for (const Seat& s : seats_)
    if (s.state == SeatState::Playing || s.state == SeatState::Returning) return true;
  return false;
}

void Room::gone(ConnectionId who) {
  const int seat = seatOf(who);
  if (seat < 0) return;
  Seat& s = seats_[seat];
  const SeatState was = s.state;
  // Clearing the id before anything is sent keeps the roster or stop message from going to the
  // lost connection, and makes a second gone() for it do nothing.
  s.who = kNoConnection;
  s.pending.clear();
  if (seat == 0 && !over_) {
    s.state = SeatState::Left;
    stop(StopReason::HostLeft, closed_, "the host left the match");
    return;
  }
  if (!started_) {
    s.state = SeatState::Free;
    out_.log(seatName(seat) + " left before the start");
    sendRoster();
    return;
  }
  if (was == SeatState::Done) {
    s.state = SeatState::Done;
  } else {
    s.state = SeatState::Left;
    // Only a Playing seat needs a Leave command. A Returning one was still played by its
    // commander, so nothing changes for the peers.
    if (was == SeatState::Playing) {
      roomCommands_[closed_ + 1].push_back({static_cast<uint8_t>(seat), SeatCommandKind::Leave, 0, 0});
      out_.log(seatName(seat) + " left at frame " + std::to_string(closed_ + 1) + ": its commander plays it");
    }
  }
  sendRoster();
  if (!anyoneToWaitFor()) over_ = true;
  closeFrames();
}

// Closes as many frames as it can in one call. With closed_ at 7 and two playing seats sent up to
// 12 and 9, it closes 8 and 9, then stops because 10 lacks the second seat. With no seat Playing
// it closes nothing, or the loop would never end.
void Room::closeFrames() {
  if (!started_ || over_) return;
  FramesMessage closed;
  for (;;) {
    const uint64_t frame = closed_ + 1;
    bool waiting = false, anyone = false;
    for (const Seat& s : seats_) {
      if (s.state != SeatState::Playing) continue;
      anyone = true;
      waiting = waiting || s.sentUpTo < frame;
    }
    if (waiting || !anyone) break;
    FrameCommands commands{frame, {}};
    // The room's Leave or Join goes first, then the seats' commands in seat order, so every peer
    // receives one identical order.
    if (auto it = roomCommands_.find(frame); it != roomCommands_.end()) {
      commands.commands = std::move(it->second);
      roomCommands_.erase(it);
    }
    for (Seat& s : seats_) {
      auto it = s.pending.find(frame);
      if (it == s.pending.end()) continue;
      commands.commands.insert(commands.commands.end(), it->second.begin(), it->second.end());
      s.pending.erase(it);
    }
    closed_ = frame;
    closed.last = frame;
    if (!commands.commands.empty()) {
      // The history takes its copy before the next line moves the commands away.
      history_.push_back(commands);
      closed.frames.push_back(std::move(commands));
    }
    if (closed.frames.size() == kMostFramesPerMessage) {
      broadcast(closed);
      closed.frames.clear();
    }
  }
  // last stays 0 when no frame closed. Otherwise the message goes out even without commands, as
  // peers need it to advance.
  if (closed.last != 0) broadcast(closed);
}

void Room::sendHistory(ConnectionId to) {
  FramesMessage chunk;
  size_t bytes = 0;
  for (const FrameCommands& f : history_) {
    // Splits by count or by estimated size, whichever comes first. At two commands a frame the
    // estimate is 20 bytes each, so a chunk ends after 3073 frames (61460 > 61440).
    if (chunk.frames.size() == kMostFramesPerMessage || bytes > 60 * 1024) {
      chunk.last = chunk.frames.back().frame;
      out_.send(to, chunk);
      chunk.frames.clear();
      bytes = 0;
    }
    chunk.frames.push_back(f);
    bytes += 4 + 8 * f.commands.size();
  }
  // The last chunk is sent even with an empty history, and names closed_ so that the commandless
  // frames after the last entry count as closed too.
  chunk.last = closed_;
  out_.send(to, chunk);
}

void Room::broadcast(const Message& message) {
  for (const Seat& s : seats_)
    if (s.who != kNoConnection) out_.send(s.who, message);
}

void Room::sendRoster() { broadcast(RosterMessage{people(), started_}); }

void Room::stop(StopReason reason, uint64_t frame, const std::string& text) {
  out_.log(text);
  broadcast(StoppedMessage{reason, frame, text});
  // The connections are closed after the broadcast, so each peer is sent the reason first.
  for (const Seat& s : seats_)
    if (s.who != kNoConnection) out_.close(s.who);
  over_ = true;
}

void Room::tick(uint64_t nowMs) {
  if (over_) return;
  for (Seat& s : seats_) {
    // A seat whose sentUpTo is past closed_ is not the one holding the match up, however old its
    // last commands are.
    if (s.who == kNoConnection || s.state != SeatState::Playing || s.sentUpTo > closed_ ||
        nowMs < s.commandsAt + kSilentMs)
      continue;
    out_.log("the room waited " + std::to_string(kSilentMs / 1000) + " s for a peer's commands: it is let go");
    const ConnectionId who = s.who;
    out_.close(who);
    gone(who);
    if (over_) return;
  }
  if (nowMs < nextPingAt_) return;
  nextPingAt_ = nowMs + kPingEveryMs;
  updateDelay();
  broadcast(PingMessage{nowMs});
}

void Room::updateDelay() {
  const double roundTrip = largestRoundTripMs();
  const uint32_t longer = inputDelayFor(roundTrip);
  // A shorter delay must fit with half a frame to spare: a round trip near a frame's edge
  // (a peer answers a ping at its next frame) would otherwise swing it every few seconds.
  const uint32_t shorter = inputDelayFor(roundTrip + kMatchFrameMs / 2.0);
  // At a delay of 5 with 4 wanted, lowerFor_ counts 1, 2, 3 and the third check lowers it; one
  // check that does not want less starts the count again.
  lowerFor_ = shorter < delay_ ? lowerFor_ + 1 : 0;
  // Longer at once, shorter only after three checks in a row, so a spike does not swing it.
  uint32_t wanted = delay_;
  if (longer > delay_) wanted = longer;
  else if (shorter < delay_ && lowerFor_ >= 3) wanted = shorter;
  if (wanted == delay_) return;
  lowerFor_ = 0;
  delay_ = wanted;
  if (!started_) return;  // the Started message gives it
  // Every peer has played at most the closed frames: the next one is still ahead of all.
  const uint64_t from = closed_ + 1;
  broadcast(DelayMessage{delay_, from});
  out_.log("input delay " + std::to_string(delay_) + " frames from frame " + std::to_string(from) +
           " (round trip " + std::to_string(static_cast<int>(std::lround(largestRoundTripMs()))) + " ms)");
}

}  // namespace outposts
