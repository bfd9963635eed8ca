// ReplayFile: a battle's input stream as a file — what it was (the build, the scene and the
// digest of its map file, the seed, the session's first scene and the frame the battle
// began at, the screen, the saved progress at the start), the events of every frame stamped
// with the frame they apply at, the state digest of every 60th frame, and the end (the frame
// count, the last digest and the result lines). docs/replay-format.md gives the bytes.
//
// ReplayWriter streams: each second of play (at each digest) goes out as one checksummed
// chunk, so a battle is never held in memory and a game that is killed leaves a file that
// plays up to its last whole second. ReplayReader streams too, a chunk at a time, and
// refuses a file it cannot trust with what and where ("replay.opr: ends in frame 1199 of
// 5000"): wrong magic, another format or build, truncated, a damaged chunk, an unknown
// event or chunk, frames out of order, and sizes past the limits below, all checked
// before anything is kept. Neither throws on a bad file; both run on the caller's thread
// and touch nothing but their stream. A session records one stream and cuts the replay of
// each of its battles from it (ReplayWriter::cut, joinReplay).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ByteCodec.h"
#include "platform/InputEvents.h"
#include "platform/PrefStore.h"

namespace outposts {

inline constexpr std::string_view kReplayMagic = "OPREPLAY";
inline constexpr uint64_t kReplayFormat = 2;  // any change of the bytes makes a new one
inline constexpr uint64_t kReplayDigestEvery = 60;  // frames between state digests: a second

// Limits a file may not pass: past them it is refused before anything is allocated.
inline constexpr uint64_t kMostReplayFrames = 5'184'000;      // a day of play at 60 frames a second
inline constexpr size_t kMostReplayChunkBytes = 1024 * 1024;  // the writer's hold a second, about 1 KB
inline constexpr uint64_t kMostFrameEvents = 10'000;           // a fast mouse gives tens
inline constexpr size_t kMostReplayFileBytes = 256u * 1024 * 1024;  // readReplayFile
inline constexpr size_t kMostReplayBuildBytes = 64;
inline constexpr size_t kMostReplaySceneBytes = 256;
inline constexpr size_t kMostReplayStoreKeys = 4096;
inline constexpr size_t kMostReplayStoreKeyBytes = 256;
inline constexpr size_t kMostReplayStoreTextBytes = 4096;
inline constexpr size_t kMostReplayNotes = 32;
inline constexpr size_t kMostReplayNoteKeyBytes = 64;
inline constexpr size_t kMostReplayNoteBytes = 4096;
inline constexpr size_t kMostReplayResultBytes = 64 * 1024;

inline constexpr uint8_t kNoSeat = 0xff;  // ownSeat of a single-player battle

struct ReplayHeader {
  uint64_t frameCount = 0;  // as read: 0 when the recording was never finished
  std::string build;        // the version of the build that played it ("0.1.0")
  std::string scene;        // the battle's scene ("scene18"); a whole session's: its first
  uint64_t mapDigest = 0;   // bytesDigest() of its map or level file; 0 for a scene of none
  uint64_t seed = 1;
  // Where the session began: its first scene ("" when that is `scene` itself), and the frame
  // whose tick loaded `scene` (0 then). Playback plays the frames before it unseen.
  std::string firstScene;
  uint64_t battleFrame = 0;
  int32_t screenWidth = 1280;  // the screen at the first frame, as a Screen event sets it
  int32_t screenHeight = 720;
  float screenDensity = 1.0f;
  uint8_t peopleSeats = 0;   // bit n: seat n was a person's at the start (network play)
  uint8_t ownSeat = kNoSeat;  // the seat whose player recorded it; kNoSeat: single play
  // The saved progress at the session's start, by key (PrefStore::list()): playback runs on a
  // store in memory that holds exactly this.
  std::vector<PrefEntry> store;
  // Named texts for what else playback may need; kept in order, keys need not be unique.
  std::vector<std::pair<std::string, std::string>> notes;

  bool operator==(const ReplayHeader&) const = default;
};

// A frame that holds events or a digest (frames with neither are not in the file). Frames
// count from 0, the first frame played after the scene loaded; a frame's events apply
// after Input::beginFrame() and before Game::tick(), its digest is taken after the tick.
struct ReplayFrame {
  uint64_t frame = 0;
  std::vector<InputEvent> events;
  std::optional<uint64_t> digest;

  bool operator==(const ReplayFrame&) const = default;
};

struct ReplayEnd {
  uint64_t frameCount = 0;  // frames played; every frame of the file is below it
  uint64_t digest = 0;      // the state digest after the last frame
  std::string result;       // the result lines as the battle printed them

  bool operator==(const ReplayEnd&) const = default;
};

// A whole replay in memory (tests, the fuzz target, a check before playing).
struct Replay {
  ReplayHeader header;
  std::vector<ReplayFrame> frames;
  ReplayEnd end;

  bool operator==(const Replay&) const = default;
};

class ReplayWriter {
 public:
  // Writes the magic, the format and the header at once. `out` must be binary and outlive
  // the writer; when it can seek, finish() writes the frame count into the header too.
  ReplayWriter(std::ostream& out, ReplayHeader header);

  // Adds a frame: after the last one added, below kMostReplayFrames, events that
  // checkEvent() accepts. A frame with a digest closes the chunk of that second.
  bool frame(uint64_t frame, std::span<const InputEvent> events, std::optional<uint64_t> digest = {});
  // Closes the file with its end record; nothing may be added after it.
  bool finish(const ReplayEnd& end);
  // Closes the frames chunk being filled, so that the stream written so far ends at a chunk's
  // end: a place where a replay may be cut from it (joinReplay). More frames may follow.
  bool cut();
  // Where the first frames chunk begins in the stream: the end of the header.
  std::streamoff framesAt() const { return framesAt_; }

  // False once a call was refused or the stream failed; the file is then not to be used
  // (a refused frame leaves the file as it was before it, unfinished).
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  bool refuse(std::string why);
  std::string frameFault(uint64_t frame, std::span<const InputEvent> events) const;
  void flush();
  void writeChunk(char type, std::string_view payload);
  void writeHeader();

  std::ostream& out_;
  ReplayHeader header_;
  std::streamoff headerAt_ = -1;
  std::streamoff framesAt_ = -1;
  ByteWriter pending_;  // the frames chunk being filled
  ByteWriter chunk_;    // scratch for the chunk's type and length
  ByteWriter group_;    // scratch for one frame
  std::optional<uint64_t> last_;
  bool chunkOpen_ = false;
  bool finished_ = false;
  std::string error_;
};

class ReplayReader {
 public:
  // Reads the magic, the format and the header. `name` starts every fault ("replay.opr");
  // `thisBuild` refuses a file of any other build ("" reads any). `in` must be binary.
  ReplayReader(std::istream& in, std::string name, std::string thisBuild = {});

  bool ok() const { return fault_.empty(); }
  const std::string& fault() const { return fault_; }  // "NAME: what, and where"
  const ReplayHeader& header() const { return header_; }

  // The next frame into `frame`; false at the end record (finished()) or at a fault.
  bool next(ReplayFrame& frame);
  bool finished() const { return finished_; }
  const ReplayEnd& end() const { return end_; }

 private:
  enum class Read { Chunk, Ended, Fault };
  bool readStart(const std::string& thisBuild);
  Read readChunk();
  bool readBytes(char* into, size_t count);
  bool readVarint(ByteWriter& bytes, uint64_t& value);
  bool readPayload(uint64_t length);
  bool readFramesChunk();
  bool readEnd();
  bool readGroup(ReplayFrame& frame);
  bool payloadFault(const ByteReader& in, std::string_view inWhat);
  bool fail(std::string what);
  bool failAt(uint64_t at, std::string what, std::optional<uint64_t> frame = std::nullopt);
  bool truncated();

  std::istream& in_;
  std::string name_;
  ReplayHeader header_;
  ReplayEnd end_;
  std::string fault_;
  uint64_t offset_ = 0;  // bytes read from the stream
  // The chunk being read.
  char chunkType_ = 0;
  uint64_t chunkAt_ = 0;       // where it begins
  uint64_t payloadAt_ = 0;     // where its payload begins
  std::string payload_;
  std::optional<ByteReader> groups_;  // over payload_ while a frames chunk is read
  bool firstGroup_ = false;  // the next frame is the chunk's first, at chunkFirst_
  uint64_t chunkFirst_ = 0;
  std::optional<uint64_t> last_;  // the last frame read
  bool headerRead_ = false;
  bool finished_ = false;
};

struct ReplayRead {
  std::optional<Replay> replay;  // nullopt when refused
  std::string fault;             // "NAME: what, and where"; "" with a replay
};

// The whole replay in `bytes` (or the stream), as ReplayReader reads it, through its end.
ReplayRead readReplay(std::string_view bytes, const std::string& name, const std::string& thisBuild = {});
// The file at `path` (which must be a plain file of at most kMostReplayFileBytes).
ReplayRead readReplayFile(const std::string& path, const std::string& thisBuild = {});
// Writes a whole replay to `out`: what ReplayWriter writes for it; the writer's error or "".
std::string writeReplay(std::ostream& out, const Replay& replay);
// A replay cut from a stream: the magic, the format and `header` (its frame count set to the
// end's), then `frames` — frames chunks as a ReplayWriter wrote them, from its framesAt() to
// one of its cuts — and the end record. `end` must come after the last of those frames.
std::string joinReplay(ReplayHeader header, std::string_view frames, const ReplayEnd& end);

// "NAME: made on another scene17 (its map file has changed since)" when a replay's map
// digest is not the digest of the map file now; "" when it is.
std::string replayMapFault(const std::string& name, const ReplayHeader& header, uint64_t mapDigestNow);

}  // namespace outposts
