/*
 * Writes and reads a recorded session as a byte stream: a magic, a format number, then chunks that
 * each carry a type, a length, a payload and a CRC-32. The header chunk comes first, frames chunks
 * follow in rising frame order, and one end chunk closes the stream. The writer gathers frames in
 * pending_ and turns them into a chunk at a digest, a cut, the end or the size limit. The reader
 * checks a chunk's checksum before decoding it and hands out one frame per next(). Both sides keep
 * their first error and stop there.
 */
#include "platform/ReplayFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

#include <zlib.h>

#include "platform/InputEventCodec.h"
#include "platform/TextFile.h"

namespace outposts {
namespace {

constexpr char kHeaderChunk = 'H';
constexpr char kFramesChunk = 'F';
constexpr char kEndChunk = 'E';

// crc32 continues from the value passed in, so two pieces give the checksum of their concatenation
// without being copied together.
uint32_t checksum(std::string_view a, std::string_view b) {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(a.data()), static_cast<uInt>(a.size()));
  crc = crc32(crc, reinterpret_cast<const Bytef*>(b.data()), static_cast<uInt>(b.size()));
  return static_cast<uint32_t>(crc);
}

// A chunk as it is in the file: its type, its length, its payload and their checksum.
void appendChunk(ByteWriter& out, char type, std::string_view payload) {
  ByteWriter head;
  head.u8(static_cast<uint8_t>(type));
  head.varint(payload.size());
  out.raw(head.bytes());
  out.raw(payload);
  out.u32(checksum(head.bytes(), payload));
}

// The order of the fields is the format: readEnd() takes the same three in turn.
void encodeEnd(ByteWriter& out, const ReplayEnd& end) {
  out.varint(end.frameCount);
  out.u64(end.digest);
  out.text(end.result);
}

// Bytes outside the visible ASCII range are shown in hex, so a newline read from a damaged file
// becomes 0x0a in the message. The cast keeps high bytes at two digits where char is signed: 0xff,
// not 0xffffffff.
std::string chunkName(char type) {
  if (type >= 0x21 && type <= 0x7e) return std::string("'") + type + "'";
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned char>(type));
  return text;
}

// Stored in the header, so these numbers are part of the format and do not follow the order of
// PrefType.
constexpr uint8_t kStoreInt = 0, kStoreFloat = 1, kStoreString = 2;

// What is wrong with a stored entry that no file may hold, or "".
std::string storeFault(const PrefEntry& e) {
  if (e.key.empty() || e.key.size() > kMostReplayStoreKeyBytes)
    return "a stored key of " + std::to_string(e.key.size()) + " bytes (1 to " +
           std::to_string(kMostReplayStoreKeyBytes) + ")";
  if (e.type == PrefType::String && e.value.size() > kMostReplayStoreTextBytes) return "a stored text too long";
  char* end = nullptr;
  if (e.type == PrefType::Int) {
    // strtoll reports overflow through errno but does not clear it, so it is zeroed first. An
    // empty text would parse as 0 with nothing left over, hence its own test; "12x" is caught by
    // the end pointer and 2147483648 by the range.
    errno = 0;
    const long long v = std::strtoll(e.value.c_str(), &end, 10);
    if (e.value.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
      return "a stored whole number \"" + e.value + "\"";
  }
  if (e.type == PrefType::Float) {
    // No range test here: "inf" and "nan", which prefFloatText() can produce, are accepted.
    std::strtof(e.value.c_str(), &end);
    if (e.value.empty() || *end != '\0') return "a stored number \"" + e.value + "\"";
  }
  return "";
}

// Values are stored in binary, not as their text. storeFault() must have passed first, since the
// conversions here check nothing.
void encodeStore(ByteWriter& out, const std::vector<PrefEntry>& store) {
  out.varint(store.size());
  for (const PrefEntry& e : store) {
    out.text(e.key);
    switch (e.type) {
      case PrefType::Int:
        out.u8(kStoreInt);
        out.svarint(std::strtoll(e.value.c_str(), nullptr, 10));
        break;
      case PrefType::Float:
        out.u8(kStoreFloat);
        out.f32(std::strtof(e.value.c_str(), nullptr));
        break;
      case PrefType::String:
        out.u8(kStoreString);
        out.text(e.value);
        break;
    }
  }
}

// Stops at the first fault and returns what it has, the last entry perhaps half read, so the
// result counts only if in.ok() still holds.
std::vector<PrefEntry> decodeStore(ByteReader& in) {
  std::vector<PrefEntry> store;
  const size_t countAt = in.position();
  const uint64_t count = in.varint();
  if (in.ok() && count > kMostReplayStoreKeys)
    in.failAt(countAt, std::to_string(count) + " stored keys (at most " + std::to_string(kMostReplayStoreKeys) + ")");
  for (uint64_t i = 0; i < count && in.ok(); ++i) {
    PrefEntry e;
    const size_t keyAt = in.position();
    e.key = in.text(kMostReplayStoreKeyBytes, "a stored key");
    if (in.ok() && e.key.empty()) in.failAt(keyAt, "a stored key that is empty");
    const size_t typeAt = in.position();
    const uint8_t type = in.u8();
    if (type == kStoreInt) {
      const size_t valueAt = in.position();
      const int64_t value = in.svarint();
      // The encoding can carry 64 bits, so the 32-bit range is checked here, and the fault points
      // at the byte where the number starts.
      if (in.ok() && (value < INT32_MIN || value > INT32_MAX))
        in.failAt(valueAt, "a stored whole number past 32 bits (" + std::to_string(value) + ")");
      e.type = PrefType::Int;
      e.value = std::to_string(value);
    } else if (type == kStoreFloat) {
      e.type = PrefType::Float;
      // Rebuilt as the shortest round-trip text, the form PrefEntry promises for floats: the float
      // nearest 0.1 becomes "0.1".
      e.value = prefFloatText(in.f32());
    } else if (type == kStoreString) {
      e.type = PrefType::String;
      e.value = in.text(kMostReplayStoreTextBytes, "a stored text");
    } else if (in.ok()) {
      in.failAt(typeAt, "a stored value of unknown type " + std::to_string(type));
    }
    store.push_back(std::move(e));
  }
  return store;
}

// What is wrong with a header that no file may hold, or "".
std::string headerFault(const ReplayHeader& h) {
  // decodeHeader() and decodeStore() apply the same limits field by field. A rule changed here
  // must change there too, or the writer makes files that the reader refuses.
  if (h.build.size() > kMostReplayBuildBytes) return "a build version longer than " + std::to_string(kMostReplayBuildBytes) + " bytes";
  if (h.scene.empty()) return "no scene";
  if (h.scene.size() > kMostReplaySceneBytes) return "a scene name longer than " + std::to_string(kMostReplaySceneBytes) + " bytes";
  if (h.frameCount > kMostReplayFrames) return "a frame count past a day of play";
  if (h.firstScene.size() > kMostReplaySceneBytes) return "a first scene name longer than " + std::to_string(kMostReplaySceneBytes) + " bytes";
  // An empty firstScene means that the session began with the battle, whose frame can then only be
  // 0.
  if (h.firstScene.empty() && h.battleFrame != 0) return "a battle that began at frame " + std::to_string(h.battleFrame) + " of a session that began with it";
  // battleFrame is an index and must stay below the limit, while frameCount is a count and may
  // equal it.
  if (h.battleFrame >= kMostReplayFrames) return "a battle that began past a day of play";
  if (h.store.size() > kMostReplayStoreKeys) return "more than " + std::to_string(kMostReplayStoreKeys) + " stored keys";
  for (const PrefEntry& e : h.store)
    if (std::string fault = storeFault(e); !fault.empty()) return fault;
  // Wrapped as an input event, the starting screen meets the same checks as a screen event inside
  // a frame.
  if (std::string screen = checkEvent(InputEvent::screen(h.screenWidth, h.screenHeight, h.screenDensity));
      !screen.empty())
    return screen;
  // One bit a seat: with four seats 0x0f passes, while 0x10 names a fifth.
  if (h.peopleSeats >> kSeatCount) return "people in seats past seat " + std::to_string(kSeatCount - 1);
  if (h.ownSeat != kNoSeat && h.ownSeat >= kSeatCount) return "its own seat " + std::to_string(h.ownSeat) + ", which is none";
  if (h.notes.size() > kMostReplayNotes) return "more than " + std::to_string(kMostReplayNotes) + " notes";
  for (const auto& [key, text] : h.notes)
    if (key.size() > kMostReplayNoteKeyBytes || text.size() > kMostReplayNoteBytes) return "a note too long";
  return "";
}

// Nothing in the payload names its fields, so decodeHeader() must read them in exactly this order;
// a field added or moved changes both functions and the format.
void encodeHeader(ByteWriter& out, const ReplayHeader& h) {
  out.u64(h.frameCount);  // fixed width, so finish() can write it in place
  out.text(h.build);
  out.text(h.scene);
  out.u64(h.mapDigest);
  out.u64(h.seed);
  out.text(h.firstScene);
  out.varint(h.battleFrame);
  out.varint(static_cast<uint32_t>(h.screenWidth));
  out.varint(static_cast<uint32_t>(h.screenHeight));
  out.f32(h.screenDensity);
  out.u8(h.peopleSeats);
  out.u8(h.ownSeat);
  encodeStore(out, h.store);
  out.varint(h.notes.size());
  for (const auto& [key, text] : h.notes) {
    out.text(key);
    out.text(text);
  }
}

// Each test asks in.ok() first, so a value from a failed read is not judged as if it had been in
// the file. readStart() looks at the outcome once, after the last field.
ReplayHeader decodeHeader(ByteReader& in) {
  ReplayHeader h;
  h.frameCount = in.u64();
  // Zero passes, as it stands for a count that was not filled in. The eight bytes are already
  // consumed, so the fault points back to their start.
  if (in.ok() && h.frameCount > kMostReplayFrames)
    in.failAt(in.position() - 8, "a frame count of " + std::to_string(h.frameCount) + ", past a day of play (" +
                                     std::to_string(kMostReplayFrames) + " frames)");
  h.build = in.text(kMostReplayBuildBytes, "a build version");
  h.scene = in.text(kMostReplaySceneBytes, "a scene name");
  if (in.ok() && h.scene.empty()) in.fail("a header without a scene");
  h.mapDigest = in.u64();
  h.seed = in.u64();
  h.firstScene = in.text(kMostReplaySceneBytes, "a first scene name");
  const size_t battleAt = in.position();
  h.battleFrame = in.varint();
  if (in.ok() && h.battleFrame >= kMostReplayFrames)
    in.failAt(battleAt, "a battle that began at frame " + std::to_string(h.battleFrame) + ", past a day of play");
  if (in.ok() && h.firstScene.empty() && h.battleFrame != 0)
    in.failAt(battleAt, "a battle that began at frame " + std::to_string(h.battleFrame) +
                            " of a session that began with it");
  const size_t screenAt = in.position();
  const uint64_t width = in.varint(), height = in.varint();
  // Clamped before the narrowing cast: a width of 2^32 + 800 would otherwise turn into 800. An
  // oversized side stays one past the limit for checkEvent() to judge.
  h.screenWidth = static_cast<int32_t>(std::min<uint64_t>(width, kMostScreenSide + 1));
  h.screenHeight = static_cast<int32_t>(std::min<uint64_t>(height, kMostScreenSide + 1));
  h.screenDensity = in.f32();
  if (in.ok())
    if (std::string screen = checkEvent(InputEvent::screen(h.screenWidth, h.screenHeight, h.screenDensity));
        !screen.empty())
      in.failAt(screenAt, "a starting screen: " + screen);
  h.peopleSeats = in.u8();
  if (in.ok() && (h.peopleSeats >> kSeatCount)) in.failAt(in.position() - 1, "people in seats past seat 3");
  h.ownSeat = in.u8();
  if (in.ok() && h.ownSeat != kNoSeat && h.ownSeat >= kSeatCount)
    in.failAt(in.position() - 1, "its own seat " + std::to_string(h.ownSeat) + ", which is none");
  h.store = decodeStore(in);
  const size_t notesAt = in.position();
  const uint64_t notes = in.varint();
  if (in.ok() && notes > kMostReplayNotes)
    in.failAt(notesAt, std::to_string(notes) + " notes (at most " + std::to_string(kMostReplayNotes) + ")");
  for (uint64_t i = 0; i < notes && in.ok(); ++i) {
    std::string key = in.text(kMostReplayNoteKeyBytes, "a note's name");
    std::string text = in.text(kMostReplayNoteBytes, "a note");
    h.notes.emplace_back(std::move(key), std::move(text));
  }
  return h;
}

}  // namespace

// --- Writer ---

ReplayWriter::ReplayWriter(std::ostream& out, ReplayHeader header) : out_(out), header_(std::move(header)) {
  // Whatever count the caller's header holds is dropped: it is known only in finish(), and 0 tells
  // a reader so until then.
  header_.frameCount = 0;
  // Tested before the first byte goes out, so a refused header leaves the stream untouched.
  if (std::string fault = headerFault(header_); !fault.empty()) {
    refuse("a replay cannot have " + fault);
    return;
  }
  out_.write(kReplayMagic.data(), static_cast<std::streamsize>(kReplayMagic.size()));
  ByteWriter format;
  format.varint(kReplayFormat);
  out_.write(format.bytes().data(), static_cast<std::streamsize>(format.size()));
  // On a stream without positions tellp() gives -1, and finish() then leaves the header as it is.
  headerAt_ = static_cast<std::streamoff>(out_.tellp());
  writeHeader();
  framesAt_ = static_cast<std::streamoff>(out_.tellp());
  out_.flush();
  if (!out_) refuse("the replay could not be written");
}

// Keeps the first reason, since later failures tend to follow from it, and returns false so that
// callers can end with it.
bool ReplayWriter::refuse(std::string why) {
  if (error_.empty()) error_ = std::move(why);
  return false;
}

// Runs once in the constructor with a count of 0, and again in finish() over the same bytes with
// the real count.
void ReplayWriter::writeHeader() {
  ByteWriter payload;
  encodeHeader(payload, header_);
  writeChunk(kHeaderChunk, payload.bytes());
}

// Gives the same bytes as appendChunk(), but straight to the stream. The payload must not be a
// view of chunk_, which is overwritten first.
void ReplayWriter::writeChunk(char type, std::string_view payload) {
  chunk_.clear();
  chunk_.u8(static_cast<uint8_t>(type));
  chunk_.varint(payload.size());
  ByteWriter crc;
  crc.u32(checksum(chunk_.bytes(), payload));
  out_.write(chunk_.bytes().data(), static_cast<std::streamsize>(chunk_.size()));
  out_.write(payload.data(), static_cast<std::streamsize>(payload.size()));
  out_.write(crc.bytes().data(), 4);
}

// Closes the open frames chunk, if there is one. last_ stays, so the next chunk must still begin
// at a later frame. The stream's state is not looked at here; callers test out_ afterwards.
void ReplayWriter::flush() {
  if (!chunkOpen_) return;
  writeChunk(kFramesChunk, pending_.bytes());
  pending_.clear();
  chunkOpen_ = false;
  out_.flush();
}

std::string ReplayWriter::frameFault(uint64_t frame, std::span<const InputEvent> events) const {
  const std::string name = "frame " + std::to_string(frame);
  if (finished_) return "a frame added after the end of the replay";
  // Numbers must rise but may leave gaps: after frame 5, frame 7 is fine and a second frame 5 is
  // not.
  if (last_ && frame <= *last_) return name + " added after frame " + std::to_string(*last_);
  if (frame >= kMostReplayFrames) return name + " is past a day of play";
  if (events.size() > kMostFrameEvents)
    return name + " holds " + std::to_string(events.size()) + " events (at most " + std::to_string(kMostFrameEvents) +
           ")";
  for (const InputEvent& e : events)
    if (std::string fault = checkEvent(e); !fault.empty()) return name + " holds " + fault;
  return "";
}

// Encodes the frame into group_ first and adds it to pending_ only once it is known to fit, so a
// refused frame leaves the open chunk as it was.
bool ReplayWriter::frame(uint64_t frame, std::span<const InputEvent> events, std::optional<uint64_t> digest) {
  if (!ok()) return false;
  if (std::string fault = frameFault(frame, events); !fault.empty()) return refuse(std::move(fault));
  ByteWriter& group = group_;  // kept between frames, so a frame allocates nothing
  group.clear();
  // A chunk begins with its first frame's full number, so its first group has no delta. Frames 10,
  // 11 and 14 are stored as 10, then 1, then 3, and each chunk can be decoded without the one
  // before.
  if (chunkOpen_) group.varint(frame - *last_);
  // The lowest bit says whether a digest follows the events: 3 events give 6 without a digest and
  // 7 with one.
  group.varint((static_cast<uint64_t>(events.size()) << 1u) | (digest ? 1u : 0u));
  for (const InputEvent& e : events) writeEvent(group, e);
  if (digest) group.u64(*digest);
  // The group starts with a delta, which the first group of a new chunk must not have, so after
  // the flush the frame is encoded again. The chunk is closed by then, so the second pass does not
  // come back here.
  if (chunkOpen_ && pending_.size() + group.size() > kMostReplayChunkBytes) {
    flush();
    // this-> is needed because the parameter hides the method's name.
    return this->frame(frame, events, digest);
  }
  if (!chunkOpen_) {
    pending_.varint(frame);
    chunkOpen_ = true;
  }
  pending_.raw(group.bytes());
  last_ = frame;
  // A digest closes its chunk at once, so the frames up to it have been handed to the stream when
  // the call returns.
  if (digest) flush();
  if (!out_) return refuse("the replay could not be written");
  return true;
}

// Ends the open chunk without ending the replay: the next frame starts a new chunk with its full
// number. With no chunk open, no chunk is written.
bool ReplayWriter::cut() {
  if (!ok()) return false;
  if (finished_) return refuse("a cut after the end of the replay");
  flush();
  if (!out_) return refuse("the replay could not be written");
  return true;
}

// The order matters: pending frames, then the end record, and only then the header's count, so the
// replay is already complete, with a count of 0, before its start is touched.
bool ReplayWriter::finish(const ReplayEnd& end) {
  if (!ok()) return false;
  if (finished_) return refuse("the replay was finished twice");
  if (end.frameCount > kMostReplayFrames) return refuse("a frame count past a day of play");
  // A count is compared with an index: with frame 99 in the file, the count must be at least 100.
  if (last_ && end.frameCount <= *last_)
    return refuse("an end at " + std::to_string(end.frameCount) + " frames with frame " + std::to_string(*last_) +
                  " in the file");
  if (end.result.size() > kMostReplayResultBytes) return refuse("result lines longer than 64 KB");
  flush();
  ByteWriter payload;
  encodeEnd(payload, end);
  writeChunk(kEndChunk, payload.bytes());
  finished_ = true;
  out_.flush();
  if (!out_) return refuse("the replay could not be written");
  // The header learns the frame count where the stream can go back to it (a file can; a
  // pipe cannot, and its reader is told the recording was not finished if it is cut).
  const auto endAt = static_cast<std::streamoff>(out_.tellp());
  if (headerAt_ < 0 || endAt < 0) return true;
  if (!out_.seekp(headerAt_)) {
    // A stream that cannot seek is no error, as the replay is already whole. clear() removes the
    // failbit so that the caller can go on using the stream.
    out_.clear();
    return true;
  }
  // Only the fixed-width count differs from the first header, so the new chunk has the same length
  // and covers the old one exactly, checksum included.
  header_.frameCount = end.frameCount;
  writeHeader();
  // Back to the end, so that anything the caller writes next does not land on the frames.
  out_.seekp(endAt);
  out_.flush();
  if (!out_) return refuse("the replay's header could not be written");
  return true;
}

// --- Reader ---

ReplayReader::ReplayReader(std::istream& in, std::string name, std::string thisBuild)
    : in_(in), name_(std::move(name)) {
  // The header is read at once, so header() can be used before the first next(). A failure needs
  // no handling here, as it stays in fault_.
  readStart(thisBuild);
}

bool ReplayReader::fail(std::string what) {
  if (fault_.empty()) fault_ = name_ + ": " + what;
  return false;
}

// `at` counts from the start of the stream, so a position inside a payload needs payloadAt_ added
// first.
bool ReplayReader::failAt(uint64_t at, std::string what, std::optional<uint64_t> frame) {
  if (!fault_.empty()) return false;
  fault_ = name_ + ": byte " + std::to_string(at);
  if (frame) fault_ += ", frame " + std::to_string(*frame);
  fault_ += ": " + what;
  return false;
}

// A count above 0 comes from a finished recording, so the file has lost its tail since; 0 means
// that the count was not filled in.
bool ReplayReader::truncated() {
  if (!headerRead_) return fail("ends in its header");
  const std::string frame = std::to_string(last_.value_or(0));
  if (header_.frameCount > 0) return fail("ends in frame " + frame + " of " + std::to_string(header_.frameCount));
  return fail("ends in frame " + frame + ", and its recording was never finished");
}

// offset_ grows by what really arrived, even on a short read, so it stays the position in the
// stream that fault messages give.
bool ReplayReader::readBytes(char* into, size_t count) {
  in_.read(into, static_cast<std::streamsize>(count));
  offset_ += static_cast<uint64_t>(in_.gcount());
  return static_cast<size_t>(in_.gcount()) == count;
}

bool ReplayReader::readStart(const std::string& thisBuild) {
  char magic[kReplayMagic.size()];
  const bool whole = readBytes(magic, sizeof magic);
  const std::string_view got(magic, static_cast<size_t>(offset_));
  if (got.empty()) return fail("is empty, not a replay");
  // Compared only over the bytes that arrived: a file cut inside the magic is reported as
  // truncated, one with other content as no replay.
  if (got != kReplayMagic.substr(0, got.size()))
    return fail("is not an Outposts replay (it does not begin with \"" + std::string(kReplayMagic) + "\")");
  if (!whole) return truncated();
  // The format number lies outside the chunks and has no checksum, so the copy of its bytes is not
  // used.
  ByteWriter ignored;
  uint64_t format = 0;
  if (!readVarint(ignored, format)) return truncated();
  if (format != kReplayFormat)
    return fail("replay format " + std::to_string(format) + ", this build reads format " +
                std::to_string(kReplayFormat));
  // readChunk() may have set a more exact fault already, which truncated() then leaves in place;
  // it adds its own words only when the file ends before the chunk.
  if (readChunk() != Read::Chunk) return truncated();
  if (chunkType_ != kHeaderChunk) return failAt(chunkAt_, "the first chunk is " + chunkName(chunkType_) + ", not the header");
  ByteReader in(payload_);
  header_ = decodeHeader(in);
  if (!in.ok() || !in.atEnd()) return payloadFault(in, "the header");
  headerRead_ = true;
  // An empty thisBuild accepts a replay from any build.
  if (!thisBuild.empty() && header_.build != thisBuild)
    return fail("made by outposts " + header_.build + ", this is " + thisBuild);
  return true;
}

// Call this only when a read failed or bytes are left over: a reader that is still ok is taken to
// have stopped too early. The frame is named for frames chunks alone.
bool ReplayReader::payloadFault(const ByteReader& in, std::string_view inWhat) {
  const std::optional<uint64_t> frame = chunkType_ == kFramesChunk ? last_ : std::nullopt;
  if (in.ok()) return failAt(payloadAt_ + in.position(), "bytes after the last field of " + std::string(inWhat), frame);
  if (in.ranOut()) return failAt(payloadAt_ + payload_.size(), std::string(inWhat) + " ends inside a field", frame);
  return failAt(payloadAt_ + in.at(), in.fault(), frame);
}

// The next chunk into payload_, its checksum checked. Fault: the file ends inside it (the
// caller says how), it is too big, or damaged; Ended: the file ends before it.
ReplayReader::Read ReplayReader::readChunk() {
  chunkAt_ = offset_;
  char type = 0;
  if (!readBytes(&type, 1)) return Read::Ended;
  chunkType_ = type;
  ByteWriter head;  // the type and length as they are in the file, for the checksum
  head.u8(static_cast<uint8_t>(type));
  uint64_t length = 0;
  if (!readVarint(head, length)) {
    truncated();
    return Read::Fault;
  }
  // Tested before the payload is read; this also stops the UINT64_MAX that readVarint() gives for
  // an overlong number.
  if (length > kMostReplayChunkBytes) {
    failAt(chunkAt_, "a chunk of " + std::to_string(length) + " bytes (at most " +
                         std::to_string(kMostReplayChunkBytes) + ")");
    return Read::Fault;
  }
  payloadAt_ = offset_;
  char crc[4];
  if (!readPayload(length) || !readBytes(crc, 4)) {
    truncated();
    return Read::Fault;
  }
  ByteReader crcBytes(std::string_view(crc, 4));
  if (crcBytes.u32() != checksum(head.bytes(), payload_)) {
    // Names the last frame read before this chunk, as nothing inside a damaged one is decoded.
    const std::string after = last_ ? ", after frame " + std::to_string(*last_) : "";
    fail("damaged at byte " + std::to_string(chunkAt_) + after + ": its checksum does not match");
    return Read::Fault;
  }
  return Read::Chunk;
}

// A varint from the stream, its bytes also into `bytes`; false when the stream ends first.
// One of more than ten bytes stops there, with a value past any limit.
bool ReplayReader::readVarint(ByteWriter& bytes, uint64_t& value) {
  value = 0;
  // Seven bits a byte, lowest first, the top bit meaning that more follow: 0xac 0x02 gives 44 + (2
  // << 7) = 300.
  for (unsigned shift = 0; shift < 70; shift += 7) {
    char byte = 0;
    if (!readBytes(&byte, 1)) return false;
    bytes.u8(static_cast<uint8_t>(byte));
    const auto bits = static_cast<uint64_t>(static_cast<unsigned char>(byte) & 0x7fu);
    // Nine bytes fill bits 0 to 62, so the tenth has room for one bit and no continuation: 2^64 -
    // 1 is nine bytes of 0xff and then 0x01.
    if (shift >= 63 && (bits > 1 || (byte & 0x80))) break;
    value |= bits << shift;
    if (!(static_cast<unsigned char>(byte) & 0x80u)) return true;
  }
  value = UINT64_MAX;
  // True, because the stream did not end here; the caller's own test of the value refuses it.
  return true;
}

// In pieces, so a length that the file does not hold costs no more memory than the file.
bool ReplayReader::readPayload(uint64_t length) {
  payload_.clear();
  char piece[16 * 1024];
  for (uint64_t left = length; left > 0;) {
    // A length of 40000 is read as 16384, 16384 and 7232 bytes.
    const size_t take = static_cast<size_t>(std::min<uint64_t>(left, sizeof piece));
    const bool got = readBytes(piece, take);
    payload_.append(piece, static_cast<size_t>(in_.gcount()));
    if (!got) return false;
    left -= take;
  }
  return true;
}

// Only opens the chunk: it takes the first frame's number and leaves groups_ standing at the first
// group for readGroup().
bool ReplayReader::readFramesChunk() {
  groups_.emplace(payload_);
  const uint64_t first = groups_->varint();
  if (!groups_->ok()) return payloadFault(*groups_, "a frames chunk");
  // Keeps the order across chunks; inside a chunk the deltas do so.
  if (last_ && first <= *last_)
    return failAt(payloadAt_, "frame " + std::to_string(first) + " comes after frame " + std::to_string(*last_));
  if (first >= kMostReplayFrames)
    return failAt(payloadAt_, "frame " + std::to_string(first) + " is past a day of play (" +
                                  std::to_string(kMostReplayFrames) + " frames)");
  // Without this test, next() would pass over such a chunk as one already used up.
  if (groups_->atEnd()) return failAt(payloadAt_, "a frames chunk without frames");
  firstGroup_ = true;
  chunkFirst_ = first;
  return true;
}

// Reads one group as ReplayWriter::frame() lays it out. When it returns false, the frame may be
// filled in part and must not be used.
bool ReplayReader::readGroup(ReplayFrame& frame) {
  ByteReader& in = *groups_;
  uint64_t number = chunkFirst_;
  if (!firstGroup_) {
    const size_t at = in.position();
    const uint64_t delta = in.varint();
    if (!in.ok()) return payloadFault(in, "a frames chunk");
    if (delta == 0) return failAt(payloadAt_ + at, "frame " + std::to_string(*last_) + " comes twice");
    // Tested by subtraction, so a huge delta cannot wrap the sum. With a limit of 1000 and frame
    // 100 last, 899 passes and gives 999, while 900 is refused.
    if (delta >= kMostReplayFrames - *last_)
      return failAt(payloadAt_ + at, "a frame past a day of play (" + std::to_string(kMostReplayFrames) + " frames)");
    number = *last_ + delta;
  }
  firstGroup_ = false;
  const size_t countAt = in.position();
  const uint64_t countAndDigest = in.varint();
  const uint64_t count = countAndDigest >> 1u;
  // Set before the events are read, so that a fault inside them names this frame.
  last_ = number;
  if (in.ok() && count > kMostFrameEvents)
    return failAt(payloadAt_ + countAt, std::to_string(count) + " events (at most " + std::to_string(kMostFrameEvents) +
                                            " a frame)", number);
  // Every event takes a byte at least: a count past the bytes left is a lie, not a promise.
  if (in.ok() && count > in.remaining())
    return failAt(payloadAt_ + countAt,
                  std::to_string(count) + " events in the " + std::to_string(in.remaining()) + " bytes left", number);
  frame.frame = number;
  // Callers may pass the same object each time, so nothing of the previous frame may remain, even
  // where readReplay() has moved from it.
  frame.events.clear();
  for (uint64_t i = 0; i < count && in.ok(); ++i) frame.events.push_back(readEvent(in));
  frame.digest.reset();
  if (countAndDigest & 1u) frame.digest = in.u64();
  if (!in.ok()) return payloadFault(in, "a frames chunk");
  return true;
}

bool ReplayReader::readEnd() {
  ByteReader in(payload_);
  end_.frameCount = in.varint();
  end_.digest = in.u64();
  end_.result = in.text(kMostReplayResultBytes, "result lines");
  if (!in.ok() || !in.atEnd()) return payloadFault(in, "the end record");
  if (end_.frameCount > kMostReplayFrames)
    return failAt(payloadAt_, "an end at " + std::to_string(end_.frameCount) + " frames, past a day of play");
  if (last_ && end_.frameCount <= *last_)
    return failAt(payloadAt_, "an end at " + std::to_string(end_.frameCount) + " frames before frame " +
                                  std::to_string(*last_));
  // A header count of 0 was not filled in, so only a real count is compared.
  if (header_.frameCount != 0 && header_.frameCount != end_.frameCount)
    return failAt(payloadAt_, "an end at " + std::to_string(end_.frameCount) + " frames, where the header says " +
                                  std::to_string(header_.frameCount));
  char extra = 0;
  const uint64_t endAt = offset_;
  // Failing to read one more byte is the good outcome: the end record must be the last thing in
  // the stream.
  if (readBytes(&extra, 1)) return failAt(endAt, "bytes after the end record");
  finished_ = true;
  return true;
}

// False means the end or a fault, and ok() tells them apart. The loop goes round once per frames
// chunk and returns from inside with each frame.
bool ReplayReader::next(ReplayFrame& frame) {
  while (ok() && !finished_) {
    if (groups_ && !groups_->atEnd()) return readGroup(frame);
    // Dropped before readChunk() overwrites payload_, from which it was made.
    groups_.reset();
    switch (readChunk()) {
      // A stream that stops neatly between chunks still lacks its end record, so this counts as
      // cut short.
      case Read::Ended: return truncated();
      case Read::Fault: return false;
      case Read::Chunk: break;
    }
    if (chunkType_ == kFramesChunk) {
      if (!readFramesChunk()) return false;
    } else if (chunkType_ == kEndChunk) {
      // A good end record yields no frame either, so the answer is false both ways; finished_
      // makes later calls stop at once.
      readEnd();
      return false;
    } else if (chunkType_ == kHeaderChunk) {
      return failAt(chunkAt_, "a second header");
    } else {
      return failAt(chunkAt_, "a chunk of unknown type " + chunkName(chunkType_));
    }
  }
  return false;
}

// --- Whole replays ---

ReplayRead readReplay(std::string_view bytes, const std::string& name, const std::string& thisBuild) {
  std::istringstream in{std::string(bytes), std::ios::binary};
  ReplayReader reader(in, name, thisBuild);
  Replay replay;
  replay.header = reader.header();
  ReplayFrame frame;
  while (reader.next(frame)) replay.frames.push_back(std::move(frame));
  // A fault drops the frames read so far: the caller gets a whole replay or none.
  if (!reader.ok()) return {std::nullopt, reader.fault()};
  replay.end = reader.end();
  return {std::move(replay), ""};
}

ReplayRead readReplayFile(const std::string& path, const std::string& thisBuild) {
  TextFileRead file = readTextFile(path, kMostReplayFileBytes);
  // readReplay() puts the name in front of its own faults; this one needs the path added here.
  if (!file.text) return {std::nullopt, path + ": " + file.fault};
  return readReplay(*file.text, path, thisBuild);
}

// Single results can be ignored, since the writer keeps its first error and refuses what comes
// after it. The count in replay.header is not used; it comes from replay.end.
std::string writeReplay(std::ostream& out, const Replay& replay) {
  ReplayWriter writer(out, replay.header);
  for (const ReplayFrame& f : replay.frames) writer.frame(f.frame, f.events, f.digest);
  writer.finish(replay.end);
  return writer.error();
}

// Builds a replay around frames that are already encoded. They are copied unread, so `frames` must
// consist of whole frames chunks in rising order. The count is known here, so the header is right
// at once.
std::string joinReplay(ReplayHeader header, std::string_view frames, const ReplayEnd& end) {
  header.frameCount = end.frameCount;
  // An empty string tells the caller that no file may hold this header.
  if (!headerFault(header).empty()) return {};
  ByteWriter out;
  out.raw(kReplayMagic);
  out.varint(kReplayFormat);
  ByteWriter payload;
  encodeHeader(payload, header);
  appendChunk(out, kHeaderChunk, payload.bytes());
  out.raw(frames);
  payload.clear();
  encodeEnd(payload, end);
  appendChunk(out, kEndChunk, payload.bytes());
  return out.bytes();
}

// Only the digests decide; the name and the scene just word the message.
std::string replayMapFault(const std::string& name, const ReplayHeader& header, uint64_t mapDigestNow) {
  if (header.mapDigest == mapDigestNow) return "";
  return name + ": made on another " + header.scene + " (its map file has changed since)";
}

}  // namespace outposts
