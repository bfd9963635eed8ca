// Room: the authority of one match — its seats, the admission of every seat's commands,
// the frames it closes, the input delay, the digests it compares, and the history that a
// returning peer catches up with.
//
// Owned by the server that carries its messages (MatchServer, on the host or on a
// dedicated server); it knows connections only by id and talks through RoomOut. The
// lockstep rule: a peer sends its seat's commands for a frame a few frames ahead of the
// one it plays (the input delay); the room closes frame F when every seat played by a
// person has sent its commands up to F, and sends every peer the commands of every seat
// for F, so every peer carries out the same commands at the same frame. A frame without
// commands is closed too; the peers wait for it. Leave and Join commands are the room's:
// a person gone is replaced by its seat's computer commander at a frame the room chooses,
// and takes the seat back at another.
//
// Every call is made on the server's thread; `nowMs` is a steady clock in milliseconds
// (the room measures round trips and silences with it, never the battle).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "net/MatchTiming.h"
#include "net/NetMessages.h"

namespace outposts {

using ConnectionId = uint32_t;
inline constexpr ConnectionId kNoConnection = 0;

// What the room asks of whoever carries its messages.
class RoomOut {
 public:
  virtual ~RoomOut() = default;
  virtual void send(ConnectionId to, const Message& message) = 0;
  virtual void close(ConnectionId who) = 0;  // after what was sent to it
  virtual void log(const std::string& line) = 0;
};

// What became of a message the room was given.
enum class Verdict {
  Taken,
  OutOfWindow,  // a frame already closed, too far ahead, or not after the sender's last
  Forged,       // a command of another seat, or one only the room gives (Leave, Join)
  NotAllowed,   // a kind the sender may not send now (a Start from a guest, Commands before the start)
};

// Frames a seat may send ahead of the last closed frame: beyond, its commands are refused.
inline constexpr uint64_t kMostLeadFrames = 240;
inline constexpr uint64_t kPingEveryMs = 1000;
// A playing peer whose commands the room has waited for this long is gone (answering
// pings is not enough: a peer that holds the match up must send its commands).
inline constexpr uint64_t kSilentMs = 10000;

class Room {
 public:
  Room(std::string code, std::string build, MatchSetup setup, RoomOut& out);

  const std::string& code() const { return code_; }  // normalJoinCode form
  const std::string& build() const { return build_; }
  const MatchSetup& setup() const { return setup_; }

  // Seats the room's maker in seat 0.
  void admitOwner(ConnectionId who);
  // A Join whose code was right: seats the connection, or refuses it (then false, and the
  // server closes it). A different build is refused here.
  bool admit(ConnectionId who, const JoinMessage& join);
  // Any later message of a seated connection.
  Verdict receive(ConnectionId who, const Message& message, uint64_t nowMs);
  // The connection is gone (it left, timed out, or was thrown out).
  void gone(ConnectionId who);
  // Pings, the input delay and silent peers; call often (every service of the server).
  void tick(uint64_t nowMs);

  bool hasConnection(ConnectionId who) const { return seatOf(who) >= 0; }
  bool started() const { return started_; }
  // Everyone's battle is over or everyone is gone, or the match was stopped: the server
  // closes the room.
  bool over() const { return over_; }
  uint64_t closedFrame() const { return closed_; }
  uint32_t delay() const { return delay_; }
  double largestRoundTripMs() const;
  uint8_t people() const;  // seats with a connected person

 private:
  enum class SeatState {
    Free,       // the computer's: nobody took it
    Waiting,    // a person's, before the start
    Playing,    // a person's: the room waits for its commands
    Returning,  // its person is back and catching up; its commander still plays it
    Left,       // its person left: its commander plays it
    Done,       // its person's battle is over
  };
  struct Seat {
    SeatState state = SeatState::Free;
    ConnectionId who = kNoConnection;
    uint64_t sentUpTo = 0;  // its commands are in for every frame up to this
    std::map<uint64_t, std::vector<SeatCommand>> pending;  // frames not yet closed
    double roundTripMs = 0.0;
    uint64_t commandsAt = 0;  // when its last commands came (or it began to play)
  };
  struct DigestSeen {
    uint64_t digest = 0;
    uint8_t seats = 0;
  };

  int seatOf(ConnectionId who) const;
  Verdict takeCommands(int seat, const CommandsMessage& m, uint64_t nowMs);
  Verdict takeDigest(int seat, const DigestMessage& m);
  void start(uint64_t nowMs);
  void seatReturning(int seat);
  void ready(int seat, uint64_t nowMs);
  void finish(int seat);
  void closeFrames();
  void broadcast(const Message& message);
  void sendRoster();
  void sendHistory(ConnectionId to);
  void stop(StopReason reason, uint64_t frame, const std::string& text);
  void updateDelay();
  bool anyoneToWaitFor() const;

  std::string code_, build_;
  MatchSetup setup_;
  RoomOut& out_;
  std::array<Seat, kMatchSeats> seats_{};
  bool started_ = false;
  bool over_ = false;
  uint8_t startPeople_ = 0;
  uint64_t closed_ = 0;
  uint32_t delay_ = kStartDelay;
  int lowerFor_ = 0;  // delay checks in a row that wanted a shorter delay
  uint64_t nextPingAt_ = 0;
  std::map<uint64_t, std::vector<SeatCommand>> roomCommands_;  // Leave and Join, by frame
  std::vector<FrameCommands> history_;  // every closed frame that had commands
  std::map<uint64_t, DigestSeen> digests_;
};

}  // namespace outposts
