/*
 * Turns a Message into bytes and back. encodeMessage() writes a protocol byte, a kind byte and
 * then the body through the put() overload of the message's type; decodeMessage() checks the two
 * bytes and readBody() picks the matching get(). Each get() must read the fields in exactly the
 * order and width its put() writes them. The readers note a fault in the shared ByteReader and
 * mostly read on, so a half-filled message can exist for a while; decodeMessage() looks at the
 * reader at the end and hands out a message only when nothing failed.
 */
#include "net/NetMessages.h"

#include <type_traits>

#include "platform/ByteCodec.h"

namespace outposts {

namespace {

// --- Writing, field by field in the order of docs/network.md ---

void put(ByteWriter& out, const MatchSetup& s) {
  out.text(s.scene);
  out.u64(s.seed);
  out.text(s.mapText);
  out.u64(s.mapDigest);
}

// The arguments are signed varints because they may be negative. A command takes at least 4 bytes,
// one for each field, and the reader's countField() call relies on that number.
void put(ByteWriter& out, const SeatCommand& c) {
  out.u8(c.seat);
  out.u8(static_cast<uint8_t>(c.kind));
  out.svarint(c.arg0);
  out.svarint(c.arg1);
}

// The count goes first, as a command carries no end mark.
void put(ByteWriter& out, const std::vector<SeatCommand>& commands) {
  out.varint(commands.size());
  for (const SeatCommand& c : commands) put(out, c);
}

void put(ByteWriter& out, const MakeRoomMessage& m) {
  out.text(m.build);
  out.text(m.code);
  put(out, m.setup);
}
void put(ByteWriter& out, const JoinMessage& m) {
  out.text(m.build);
  out.text(m.code);
  out.u8(m.seat);
}
// A Start has no body: the whole message is its protocol and kind bytes.
void put(ByteWriter&, const StartMessage&) {}
void put(ByteWriter& out, const CommandsMessage& m) {
  out.varint(m.frame);
  put(out, m.commands);
}
void put(ByteWriter& out, const DigestMessage& m) {
  out.varint(m.frame);
  out.u64(m.digest);
  out.u8(m.final ? 1 : 0);
}
void put(ByteWriter& out, const PongMessage& m) { out.u64(m.stamp); }
void put(ByteWriter& out, const ReadyMessage& m) { out.varint(m.frame); }
void put(ByteWriter& out, const DoneMessage& m) { out.varint(m.frame); }
void put(ByteWriter& out, const WelcomeMessage& m) {
  out.u8(m.seat);
  // Two flags share a byte, owner as 1 and started as 2: an owner welcomed to a started match gets
  // 3. A new flag needs the reader's limit of 3 raised too.
  out.u8(static_cast<uint8_t>((m.owner ? 1 : 0) | (m.started ? 2 : 0)));
  put(out, m.setup);
}
void put(ByteWriter& out, const RefusedMessage& m) {
  out.u8(static_cast<uint8_t>(m.reason));
  out.text(m.text);
}
void put(ByteWriter& out, const RosterMessage& m) {
  out.u8(m.people);
  out.u8(m.started ? 1 : 0);
}
void put(ByteWriter& out, const StartedMessage& m) {
  out.u8(m.people);
  out.varint(m.firstFrame);
  out.varint(m.delay);
}
// `last` is sent apart from the list, which may leave frames out or be empty. An entry takes at
// least 2 bytes, its frame and its command count, which the reader relies on.
void put(ByteWriter& out, const FramesMessage& m) {
  out.varint(m.last);
  out.varint(m.frames.size());
  for (const FrameCommands& f : m.frames) {
    out.varint(f.frame);
    put(out, f.commands);
  }
}
void put(ByteWriter& out, const DelayMessage& m) {
  out.varint(m.delay);
  out.varint(m.from);
}
void put(ByteWriter& out, const PingMessage& m) { out.u64(m.stamp); }
void put(ByteWriter& out, const SeatedMessage& m) {
  out.u8(m.seat);
  out.varint(m.from);
}
void put(ByteWriter& out, const StoppedMessage& m) {
  out.u8(static_cast<uint8_t>(m.reason));
  out.varint(m.frame);
  out.text(m.text);
}

// --- Reading: each refuses what no sender of this build writes ---

uint8_t seatField(ByteReader& in, std::string_view what, bool anyAllowed = false) {
  // The position is taken before the read, so that the fault names the field's first byte and not
  // the one after it. The other field readers do the same.
  const size_t at = in.position();
  const uint8_t seat = in.u8();
  if (in.ok() && seat >= kMatchSeats && !(anyAllowed && seat == kAnySeat))
    in.failAt(at, std::string(what) + " " + std::to_string(seat) + ", which is none (seats 0 to 2)");
  return seat;
}

// A varint count of at most `most` entries, each of at least `leastBytes` bytes: a count
// the bytes left cannot hold is refused before anything is allocated.
size_t countField(ByteReader& in, size_t most, size_t leastBytes, std::string_view what) {
  const size_t at = in.position();
  const uint64_t count = in.varint();
  if (!in.ok()) return 0;
  if (count > most) {
    in.failAt(at, std::to_string(count) + " " + std::string(what) + " (at most " + std::to_string(most) + ")");
    return 0;
  }
  // The check against `most` comes first and keeps this product small. Ten commands of at least 4
  // bytes need 40, so 30 bytes left refuse them.
  if (count * leastBytes > in.remaining()) {
    in.failAt(at, std::to_string(count) + " " + std::string(what) + " in the " + std::to_string(in.remaining()) +
                      " bytes left");
    return 0;
  }
  return static_cast<size_t>(count);
}

uint64_t frameField(ByteReader& in) {
  const size_t at = in.position();
  const uint64_t frame = in.varint();
  // A day of play at 60 frames a second, as a replay file holds at most.
  if (in.ok() && frame >= 5'184'000) in.failAt(at, "frame " + std::to_string(frame) + " (at most 5183999)");
  return frame;
}

int32_t argField(ByteReader& in) {
  const size_t at = in.position();
  const int64_t value = in.svarint();
  // A value that changes when cut to 32 bits did not fit: 2147483648 would become -2147483648.
  if (in.ok() && value != static_cast<int32_t>(value)) in.failAt(at, "a command argument that does not fit in 32 bits");
  return static_cast<int32_t>(value);
}

// An empty map text passes, an empty scene name does not. The digest is only read here, not
// compared with the map.
void get(ByteReader& in, MatchSetup& s) {
  const size_t at = in.position();
  s.scene = in.text(kMostSceneBytes, "a scene name");
  if (in.ok() && s.scene.empty()) in.failAt(at, "an empty scene name");
  s.seed = in.u64();
  s.mapText = in.text(kMostMapBytes, "a map");
  s.mapDigest = in.u64();
}

void get(ByteReader& in, SeatCommand& c) {
  c.seat = seatField(in, "a command of seat");
  const size_t at = in.position();
  const uint8_t kind = in.u8();
  // Checked before the cast, so that a command of a decoded message has a kind between 1 and the
  // last one known. Raise kLastSeatCommandKind along with a new kind, or it is refused here.
  if (in.ok() && (kind < 1 || kind > kLastSeatCommandKind))
    in.failAt(at, "a seat command of unknown kind " + std::to_string(kind));
  c.kind = static_cast<SeatCommandKind>(kind);
  c.arg0 = argField(in);
  c.arg1 = argField(in);
}

void get(ByteReader& in, std::vector<SeatCommand>& commands) {
  // The 4 is the least size of one command as put() writes it. After a fault the loop still runs,
  // but no further than the count that was accepted.
  const size_t count = countField(in, kMostCommandsPerFrame, 4, "commands");
  commands.resize(count);
  for (SeatCommand& c : commands) get(in, c);
}

void get(ByteReader& in, MakeRoomMessage& m) {
  m.build = in.text(kMostBuildBytes, "a build");
  m.code = in.text(kMostCodeBytes, "a join code");
  get(in, m.setup);
}
void get(ByteReader& in, JoinMessage& m) {
  m.build = in.text(kMostBuildBytes, "a build");
  m.code = in.text(kMostCodeBytes, "a join code");
  // The one place where kAnySeat is accepted: a joining peer may leave the choice of seat open,
  // while other messages must name a real one.
  m.seat = seatField(in, "a join for seat", true);
}
void get(ByteReader&, StartMessage&) {}
void get(ByteReader& in, CommandsMessage& m) {
  m.frame = frameField(in);
  get(in, m.commands);
}
void get(ByteReader& in, DigestMessage& m) {
  m.frame = frameField(in);
  m.digest = in.u64();
  const size_t at = in.position();
  const uint8_t final = in.u8();
  // Values other than 0 and 1 are refused and not taken as true, so a body read out of step with
  // its writer is more likely to be noticed.
  if (in.ok() && final > 1) in.failAt(at, "a final flag of " + std::to_string(final));
  m.final = final == 1;
}
void get(ByteReader& in, PongMessage& m) { m.stamp = in.u64(); }
void get(ByteReader& in, ReadyMessage& m) { m.frame = frameField(in); }
void get(ByteReader& in, DoneMessage& m) { m.frame = frameField(in); }
void get(ByteReader& in, WelcomeMessage& m) {
  m.seat = seatField(in, "a welcome to seat");
  const size_t at = in.position();
  const uint8_t flags = in.u8();
  // Above 3 some bit is set that has no meaning in this protocol.
  if (in.ok() && flags > 3) in.failAt(at, "welcome flags " + std::to_string(flags));
  m.owner = flags & 1;
  m.started = flags & 2;
  get(in, m.setup);
}
void get(ByteReader& in, RefusedMessage& m) {
  const size_t at = in.position();
  const uint8_t reason = in.u8();
  if (in.ok() && (reason < 1 || reason > kLastRefusalReason))
    in.failAt(at, "a refusal of unknown reason " + std::to_string(reason));
  m.reason = static_cast<RefusalReason>(reason);
  m.text = in.text(kMostReasonBytes, "a reason");
}
// One bit for each seat: 5 (binary 101) means people in seats 0 and 2. Shifting the three seats
// out must leave nothing, so 8 is refused.
uint8_t seatsField(ByteReader& in) {
  const size_t at = in.position();
  const uint8_t seats = in.u8();
  if (in.ok() && (seats >> kMatchSeats)) in.failAt(at, "people in seats past seat 2");
  return seats;
}
void get(ByteReader& in, RosterMessage& m) {
  m.people = seatsField(in);
  const size_t at = in.position();
  const uint8_t started = in.u8();
  if (in.ok() && started > 1) in.failAt(at, "a started flag of " + std::to_string(started));
  m.started = started == 1;
}
// The range is wider than the 2 to 30 frames that inputDelayFor() chooses, so those limits can
// move without a change here. The check comes before the cast, which would cut a huge value to a
// small one.
uint32_t delayField(ByteReader& in) {
  const size_t at = in.position();
  const uint64_t delay = in.varint();
  if (in.ok() && (delay < 1 || delay > 120)) in.failAt(at, "an input delay of " + std::to_string(delay) + " frames (1 to 120)");
  return static_cast<uint32_t>(delay);
}
void get(ByteReader& in, StartedMessage& m) {
  m.people = seatsField(in);
  m.firstFrame = frameField(in);
  m.delay = delayField(in);
}
void get(ByteReader& in, FramesMessage& m) {
  m.last = frameField(in);
  // The 2 is the least size of an entry: one byte of frame and one for an empty command list.
  const size_t count = countField(in, kMostFramesPerMessage, 2, "frames");
  m.frames.resize(count);
  uint64_t previous = 0;
  for (size_t i = 0; i < count && in.ok(); ++i) {
    const size_t at = in.position();
    m.frames[i].frame = frameField(in);
    // Frames must rise strictly and not pass `last`: with last 10, the frames 7, 9 are accepted,
    // while 7, 7 and 9, 11 are refused. The test for i > 0 lets frame 0 come first, since
    // `previous` also starts at 0.
    if (in.ok() && (m.frames[i].frame > m.last || (i > 0 && m.frames[i].frame <= previous)))
      in.failAt(at, "frame " + std::to_string(m.frames[i].frame) + " out of order in frames up to " +
                        std::to_string(m.last));
    previous = m.frames[i].frame;
    get(in, m.frames[i].commands);
  }
}
void get(ByteReader& in, DelayMessage& m) {
  m.delay = delayField(in);
  m.from = frameField(in);
}
void get(ByteReader& in, PingMessage& m) { m.stamp = in.u64(); }
void get(ByteReader& in, SeatedMessage& m) {
  m.seat = seatField(in, "a seat");
  m.from = frameField(in);
}
void get(ByteReader& in, StoppedMessage& m) {
  const size_t at = in.position();
  const uint8_t reason = in.u8();
  if (in.ok() && (reason < 1 || reason > kLastStopReason))
    in.failAt(at, "a stop of unknown reason " + std::to_string(reason));
  m.reason = static_cast<StopReason>(reason);
  m.frame = frameField(in);
  m.text = in.text(kMostReasonBytes, "a reason");
}

// get() is chosen by T at compile time, so a message type without an overload does not build.
template <class T>
Message readAs(ByteReader& in) {
  T message;
  get(in, message);
  return message;
}

// The switch has no default, so a compiler that warns about unhandled enum values points at a kind
// added without a reader.
Message readBody(ByteReader& in, MessageKind kind) {
  switch (kind) {
    case MessageKind::MakeRoom: return readAs<MakeRoomMessage>(in);
    case MessageKind::Join: return readAs<JoinMessage>(in);
    case MessageKind::Start: return readAs<StartMessage>(in);
    case MessageKind::Commands: return readAs<CommandsMessage>(in);
    case MessageKind::Digest: return readAs<DigestMessage>(in);
    case MessageKind::Pong: return readAs<PongMessage>(in);
    case MessageKind::Ready: return readAs<ReadyMessage>(in);
    case MessageKind::Done: return readAs<DoneMessage>(in);
    case MessageKind::Welcome: return readAs<WelcomeMessage>(in);
    case MessageKind::Refused: return readAs<RefusedMessage>(in);
    case MessageKind::Roster: return readAs<RosterMessage>(in);
    case MessageKind::Started: return readAs<StartedMessage>(in);
    case MessageKind::Frames: return readAs<FramesMessage>(in);
    case MessageKind::Delay: return readAs<DelayMessage>(in);
    case MessageKind::Ping: return readAs<PingMessage>(in);
    case MessageKind::Seated: return readAs<SeatedMessage>(in);
    case MessageKind::Stopped: return readAs<StoppedMessage>(in);
  }
  return StartMessage{};  // not reached: the kind was checked
}

// The kinds form two runs, those of peers from 1 to Done and those of a room from Welcome to
// Stopped; a number outside both is refused. A kind added at the end of a run has to become its
// new bound here.
bool isKind(uint8_t kind) {
  return (kind >= 1 && kind <= static_cast<uint8_t>(MessageKind::Done)) ||
         (kind >= static_cast<uint8_t>(MessageKind::Welcome) && kind <= static_cast<uint8_t>(MessageKind::Stopped));
}

template <class T>
constexpr MessageKind kindFor() {
  if constexpr (std::is_same_v<T, MakeRoomMessage>) return MessageKind::MakeRoom;
  else if constexpr (std::is_same_v<T, JoinMessage>) return MessageKind::Join;
  else if constexpr (std::is_same_v<T, StartMessage>) return MessageKind::Start;
  else if constexpr (std::is_same_v<T, CommandsMessage>) return MessageKind::Commands;
  else if constexpr (std::is_same_v<T, DigestMessage>) return MessageKind::Digest;
  else if constexpr (std::is_same_v<T, PongMessage>) return MessageKind::Pong;
  else if constexpr (std::is_same_v<T, ReadyMessage>) return MessageKind::Ready;
  else if constexpr (std::is_same_v<T, DoneMessage>) return MessageKind::Done;
  else if constexpr (std::is_same_v<T, WelcomeMessage>) return MessageKind::Welcome;
  else if constexpr (std::is_same_v<T, RefusedMessage>) return MessageKind::Refused;
  else if constexpr (std::is_same_v<T, RosterMessage>) return MessageKind::Roster;
  else if constexpr (std::is_same_v<T, StartedMessage>) return MessageKind::Started;
  else if constexpr (std::is_same_v<T, FramesMessage>) return MessageKind::Frames;
  else if constexpr (std::is_same_v<T, DelayMessage>) return MessageKind::Delay;
  else if constexpr (std::is_same_v<T, PingMessage>) return MessageKind::Ping;
  else if constexpr (std::is_same_v<T, SeatedMessage>) return MessageKind::Seated;
  else return MessageKind::Stopped;
}

}  // namespace

MessageKind kindOf(const Message& message) {
  // The kind follows from the type the variant holds, so a message cannot be sent under the wrong
  // kind byte. decay_t strips the const reference that the visitor receives.
  return std::visit([](const auto& m) { return kindFor<std::decay_t<decltype(m)>>(); }, message);
}

const char* kindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::MakeRoom: return "MakeRoom";
    case MessageKind::Join: return "Join";
    case MessageKind::Start: return "Start";
    case MessageKind::Commands: return "Commands";
    case MessageKind::Digest: return "Digest";
    case MessageKind::Pong: return "Pong";
    case MessageKind::Ready: return "Ready";
    case MessageKind::Done: return "Done";
    case MessageKind::Welcome: return "Welcome";
    case MessageKind::Refused: return "Refused";
    case MessageKind::Roster: return "Roster";
    case MessageKind::Started: return "Started";
    case MessageKind::Frames: return "Frames";
    case MessageKind::Delay: return "Delay";
    case MessageKind::Ping: return "Ping";
    case MessageKind::Seated: return "Seated";
    case MessageKind::Stopped: return "Stopped";
  }
  return "?";
}

// Relies on the order of the enum: every kind a peer may send is numbered below Welcome. It does
// not check that the kind exists; for a decoded message isKind() has done that.
bool fromPeer(MessageKind kind) { return static_cast<uint8_t>(kind) < static_cast<uint8_t>(MessageKind::Welcome); }

// The put() overloads check no limits. A sender has to keep within them itself, or decodeMessage()
// at the other end refuses the message.
std::string encodeMessage(const Message& message) {
  ByteWriter out;
  out.u8(kNetProtocol);
  out.u8(static_cast<uint8_t>(kindOf(message)));
  std::visit([&out](const auto& m) { put(out, m); }, message);
  return out.bytes();
}

// Gives either a message and an empty text, or no message and the reason. The size is checked
// before anything is read, so an oversized input costs no parsing.
MessageRead decodeMessage(std::string_view bytes) {
  if (bytes.size() > kMostMessageBytes)
    return {std::nullopt, "a message of " + std::to_string(bytes.size()) + " bytes (at most " +
                              std::to_string(kMostMessageBytes) + ")"};
  ByteReader in(bytes);
  const uint8_t protocol = in.u8();
  // Another protocol is reported at once and in words of its own: nothing after this byte can be
  // assumed to have the layout known here.
  if (in.ok() && protocol != kNetProtocol)
    return {std::nullopt, "protocol " + std::to_string(protocol) + ", this build speaks protocol " +
                              std::to_string(kNetProtocol)};
  const uint8_t kind = in.u8();
  // The kind is the second byte, hence position 1.
  if (in.ok() && !isKind(kind)) in.failAt(1, "a message of unknown kind " + std::to_string(kind));
  // After a fault the StartMessage only fills the variable; the check of in.ok() below keeps it
  // from being returned.
  Message message = in.ok() ? readBody(in, static_cast<MessageKind>(kind)) : Message(StartMessage{});
  // The body must end where the bytes do. A Start is 2 bytes long, so a third one makes it
  // malformed.
  if (in.ok() && !in.atEnd()) in.fail(std::to_string(in.remaining()) + " bytes after the message");
  if (!in.ok()) return {std::nullopt, "byte " + std::to_string(in.at()) + ": " + in.fault()};
  return {std::move(message), ""};
}

}  // namespace outposts
