// NetMessages: the messages of network play and their bytes (docs/network.md gives them
// byte by byte).
//
// A match is a star: every peer talks to the room (on the host, or on a dedicated server),
// never to another peer. One ENet packet is one message: the protocol's number, the
// message's kind, then its fields, written with ByteCodec and nothing after them. Seat
// commands are the input stream's (Input.h), so what a peer sends is what its replay holds.
//
// decodeMessage() takes nothing on trust: a wrong protocol number, an unknown kind, a text
// or a count past its limit, a field out of range, too few bytes or bytes left over are
// refused with what and where, before anything is kept. Whether a message that decodes is
// allowed (its direction, its sender's seat, its frame) is the receiver's to check. Plain
// values, used on the caller's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Input.h"

namespace outposts {

// Any change of the bytes makes a new number; a peer speaks only its own.
inline constexpr uint8_t kNetProtocol = 1;

// Limits no message may pass.
inline constexpr size_t kMostBuildBytes = 64;
inline constexpr size_t kMostCodeBytes = 16;
inline constexpr size_t kMostSceneBytes = 256;
inline constexpr size_t kMostMapBytes = 256 * 1024;          // a map's text sent with --map
inline constexpr size_t kMostReasonBytes = 256;
inline constexpr size_t kMostCommandsPerFrame = 32;          // a person taps a few times a second
inline constexpr size_t kMostFramesPerMessage = 4096;        // one Frames message of a catch-up
inline constexpr size_t kMostMessageBytes = kMostMapBytes + 1024;  // the largest, a Welcome with a map

inline constexpr uint8_t kAnySeat = 0xff;  // a Join that takes any free seat
inline constexpr uint8_t kMatchSeats = 3;  // 0 the player's side, 1 the enemy, 2 the outlanders

// What every peer needs to build the same battle: the scene, the seed, and for a map sent
// with --map its text; mapDigest is bytesDigest() of the map file (shipped or sent).
struct MatchSetup {
  std::string scene;
  uint64_t seed = 1;
  std::string mapText;  // "" for a shipped scene
  uint64_t mapDigest = 0;
  bool operator==(const MatchSetup&) const = default;
};

// --- From a peer to the room ---
struct MakeRoomMessage {  // the host makes a room on a dedicated server
  std::string build;
  std::string code;
  MatchSetup setup;
  bool operator==(const MakeRoomMessage&) const = default;
};
struct JoinMessage {
  std::string build;
  std::string code;
  uint8_t seat = kAnySeat;  // kAnySeat: a free seat; a seat number: that seat back
  bool operator==(const JoinMessage&) const = default;
};
struct StartMessage {  // only the room's maker starts the match
  bool operator==(const StartMessage&) const = default;
};
struct CommandsMessage {  // the sender's commands for `frame`, and none for the frames before it
  uint64_t frame = 0;
  std::vector<SeatCommand> commands;
  bool operator==(const CommandsMessage&) const = default;
};
struct DigestMessage {  // the sender's state digest after `frame`
  uint64_t frame = 0;
  uint64_t digest = 0;
  bool final = false;  // the battle finished in that frame
  bool operator==(const DigestMessage&) const = default;
};
struct PongMessage {
  uint64_t stamp = 0;
  bool operator==(const PongMessage&) const = default;
};
struct ReadyMessage {  // a returning peer has caught up to `frame`
  uint64_t frame = 0;
  bool operator==(const ReadyMessage&) const = default;
};
struct DoneMessage {  // the sender's battle is over: the room waits for it no more
  uint64_t frame = 0;
  bool operator==(const DoneMessage&) const = default;
};

// --- From the room to a peer ---
struct WelcomeMessage {
  uint8_t seat = 0;
  bool owner = false;    // the peer made the room: it starts the match
  bool started = false;  // the match has begun (a returning peer)
  MatchSetup setup;
  bool operator==(const WelcomeMessage&) const = default;
};
enum class RefusalReason : uint8_t {
  WrongCode = 1,
  OtherBuild = 2,
  Full = 3,          // no free seat, or no room for another room
  Started = 4,       // the match has begun and the seat asked for is not free
  BadRequest = 5,    // a first message that is no MakeRoom or Join
  Taken = 6,         // a room with that code exists already
};
inline constexpr uint8_t kLastRefusalReason = static_cast<uint8_t>(RefusalReason::Taken);
struct RefusedMessage {
  RefusalReason reason = RefusalReason::WrongCode;
  std::string text;
  bool operator==(const RefusedMessage&) const = default;
};
struct RosterMessage {  // who is in the room
  uint8_t people = 0;   // bit s: seat s has a person
  bool started = false;
  bool operator==(const RosterMessage&) const = default;
};
struct StartedMessage {
  uint8_t people = 0;       // the seats played by people from the first frame
  uint64_t firstFrame = 1;  // the peers' commands count from this frame
  uint32_t delay = 3;       // frames between a command and the frame it is stamped for
  bool operator==(const StartedMessage&) const = default;
};
struct FrameCommands {
  uint64_t frame = 0;
  std::vector<SeatCommand> commands;
  bool operator==(const FrameCommands&) const = default;
};
struct FramesMessage {  // every frame up to `last` is closed; `frames` holds those with commands
  uint64_t last = 0;
  std::vector<FrameCommands> frames;  // in frame order, each at most `last`
  bool operator==(const FramesMessage&) const = default;
};
struct DelayMessage {  // the input delay is `delay` frames from the peers' frame `from` on
  uint32_t delay = 3;
  uint64_t from = 0;
  bool operator==(const DelayMessage&) const = default;
};
struct PingMessage {
  uint64_t stamp = 0;
  bool operator==(const PingMessage&) const = default;
};
struct SeatedMessage {  // a returning peer's seat is its own again from `from`
  uint8_t seat = 0;
  uint64_t from = 0;
  bool operator==(const SeatedMessage&) const = default;
};
enum class StopReason : uint8_t {
  HostLeft = 1,
  OutOfStep = 2,
  Closed = 3,  // the room was closed (the server stopped)
};
inline constexpr uint8_t kLastStopReason = static_cast<uint8_t>(StopReason::Closed);
struct StoppedMessage {
  StopReason reason = StopReason::HostLeft;
  uint64_t frame = 0;  // OutOfStep: the frame whose digests differ
  std::string text;    // what every peer shows
  bool operator==(const StoppedMessage&) const = default;
};

// The numbers are the bytes' (docs/network.md).
enum class MessageKind : uint8_t {
  MakeRoom = 1, Join = 2, Start = 3, Commands = 4, Digest = 5, Pong = 6, Ready = 7, Done = 8,
  Welcome = 20, Refused = 21, Roster = 22, Started = 23, Frames = 24, Delay = 25, Ping = 26,
  Seated = 27, Stopped = 28,
};

using Message = std::variant<MakeRoomMessage, JoinMessage, StartMessage, CommandsMessage, DigestMessage,
                             PongMessage, ReadyMessage, DoneMessage, WelcomeMessage, RefusedMessage,
                             RosterMessage, StartedMessage, FramesMessage, DelayMessage, PingMessage,
                             SeatedMessage, StoppedMessage>;

MessageKind kindOf(const Message& message);
const char* kindName(MessageKind kind);  // "Commands"
// Whether a peer may send this kind (the others are the room's).
bool fromPeer(MessageKind kind);

std::string encodeMessage(const Message& message);

struct MessageRead {
  std::optional<Message> message;  // nullopt when refused
  std::string fault;               // "byte 7: a text of 300 bytes (at most 64)"; "" with a message
};
MessageRead decodeMessage(std::string_view bytes);

}  // namespace outposts
