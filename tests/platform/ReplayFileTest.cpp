// The replay file: what the writer writes comes back whole, a file cut while the battle
// was on plays up to its last whole second, and every file the reader cannot trust is
// refused with what and where. Hand-made files are built here byte by byte as
// docs/replay-format.md gives them, so the page and the code cannot part.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/ByteCodec.h"
#include "platform/InputEventCodec.h"
#include "platform/ReplayFile.h"

namespace outposts {
namespace {

namespace fs = std::filesystem;

// Name handed to the reader, which begins its faults with it; the bytes come from memory, so no
// file of this name is opened.
const std::string kName = "r.opr";

// A header whose values would show a mistake in encoding: the map digest has eight different
// bytes, so a swapped byte order is seen, the seed is the largest 64-bit number, the stored keys
// cover three types and one note has an empty text. The frame count is left at its default,
// because the writer fills it in when the replay is finished.
ReplayHeader sampleHeader() {
  ReplayHeader h;
  h.build = "0.1.0";
  h.scene = "scene18";
  h.mapDigest = 0x1122334455667788ull;
  h.seed = 18446744073709551615ull;
  h.screenWidth = 1080;
  h.screenHeight = 2340;
  h.screenDensity = 2.75f;
  h.firstScene = "splash";
  h.battleFrame = 1234;
  h.store = {{"rankIndex", PrefType::Int, "-3"}, {"totalGameplayTime", PrefType::Float, "12.5"},
             {"currentRank", PrefType::String, "Major"}};
  h.notes = {{"player", "bot"}, {"map", ""}};
  return h;
}

// 300 frames: a pointer move in every fifth, a click in frame 100, a digest after every 60th.
Replay sampleReplay() {
  Replay r;
  r.header = sampleHeader();
  for (uint64_t f = 0; f < 300; ++f) {
    // Frames with neither events nor a digest are left out further down, so the list has gaps; a
    // frame's number, not its index, says when it happened.
    ReplayFrame frame{f, {}, std::nullopt};
    if (f % 5 == 0) frame.events.push_back(InputEvent::mouseMoved({static_cast<float>(f), 2.0f}));
    if (f == 100) {
      frame.events.push_back(InputEvent::buttonDown(MouseButton::Primary));
      frame.events.push_back(InputEvent::buttonUp(MouseButton::Primary));
      frame.events.push_back(InputEvent::frameTime(0.05));
    }
    // With a digest after every 60 frames this falls on frames 59, 119, 179, 239 and 299. The
    // writer closes a frames chunk after a digest, so the sample has five chunks, which
    // sampleLayout() counts on.
    if ((f + 1) % kReplayDigestEvery == 0) frame.digest = 0xabcdef00ull + f;
    if (!frame.events.empty() || frame.digest) r.frames.push_back(frame);
  }
  r.end = {300, 0x5eedull, "result: WIN\nframes: 300\n"};
  return r;
}

std::string bytesOf(const Replay& replay) {
  std::ostringstream out(std::ios::binary);
  EXPECT_EQ(writeReplay(out, replay), "");
  return out.str();
}

// --- The format by hand ---

std::string varint(uint64_t value) {
  // The number and text encodings come from the program's own ByteWriter, so a mistake there would
  // show up on both sides of a comparison and cancel out. The example on the format page, kept as
  // plain hex, is the check that does not depend on it.
  ByteWriter w;
  w.varint(value);
  return w.bytes();
}

// Type byte, payload length, payload, then a CRC-32 over these. Since the sum covers the type and
// length too, a damaged length is reported as a checksum mismatch. Faulty payloads built through
// here still carry a matching checksum, so the reader gets as far as the field at fault.
std::string chunk(char type, const std::string& payload) {
  const std::string head = std::string(1, type) + varint(payload.size());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(head.data()), static_cast<uInt>(head.size()));
  crc = crc32(crc, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size()));
  ByteWriter w;
  w.u32(static_cast<uint32_t>(crc));
  return head + payload + w.bytes();
}

// Eight letters and the format number make nine bytes, so the first chunk begins at byte 9.
const std::string kStart = std::string("OPREPLAY") + "\x02";

// The header's fields up to its stored keys.
std::string headerFront(const ReplayHeader& h) {
  ByteWriter w;
  // First and of fixed width, so the writer can put the real count in at the end without moving a
  // byte after it; the chunk's checksum changes with it.
  w.u64(h.frameCount);
  w.text(h.build);
  w.text(h.scene);
  w.u64(h.mapDigest);
  w.u64(h.seed);
  w.text(h.firstScene);
  w.varint(h.battleFrame);
  w.varint(static_cast<uint64_t>(h.screenWidth));
  w.varint(static_cast<uint64_t>(h.screenHeight));
  w.f32(h.screenDensity);
  w.u8(h.peopleSeats);
  w.u8(h.ownSeat);
  return w.bytes();
}

// A count, then for each entry its key, a type byte (0 whole number, 1 float, 2 text) and the
// value. Entries hold their values as text, so numbers are parsed here, and stoll or stof throws
// if the text is not a number.
std::string storeBytes(const std::vector<PrefEntry>& store) {
  ByteWriter w;
  w.varint(store.size());
  for (const PrefEntry& e : store) {
    w.text(e.key);
    if (e.type == PrefType::Int) {
      w.u8(0);
      w.svarint(std::stoll(e.value));
    } else if (e.type == PrefType::Float) {
      w.u8(1);
      w.f32(std::stof(e.value));
    } else {
      w.u8(2);
      w.text(e.value);
    }
  }
  return w.bytes();
}

std::string notesBytes(const ReplayHeader& h) {
  ByteWriter w;
  w.varint(h.notes.size());
  for (const auto& [key, text] : h.notes) {
    w.text(key);
    w.text(text);
  }
  return w.bytes();
}

std::string headerPayload(const ReplayHeader& h) { return headerFront(h) + storeBytes(h.store) + notesBytes(h); }

// A frame of a frames chunk: (events << 1 | has digest), the events, the digest.
std::string group(const std::vector<InputEvent>& events, std::optional<uint64_t> digest = {}) {
  ByteWriter w;
  // One event without a digest gives 1 << 1 = 2, a digest alone gives 1, and an empty frame gives
  // 0.
  w.varint((events.size() << 1u) | (digest ? 1u : 0u));
  for (const InputEvent& e : events) writeEvent(w, e);
  if (digest) w.u64(*digest);
  return w.bytes();
}

// With a frame count below 128 and an empty result this is 1 + 8 + 1 = 10 bytes, the figure used
// in the offsets of the refused end records.
std::string endPayload(uint64_t frames, uint64_t digest, const std::string& result) {
  ByteWriter w;
  w.varint(frames);
  w.u64(digest);
  w.text(result);
  return w.bytes();
}

// Frame numbers are written as steps: the first in a chunk is the frame itself, a later one the
// distance from the frame before. Frames 3 and 7 become 3 and 4, and the next chunk begins again
// with a plain 9, so its frame numbers can be read without the chunk before it.
TEST(ReplayFile, TheWriterWritesTheBytesOfTheFormatPage) {
  Replay r;
  r.header = sampleHeader();
  r.frames = {{3, {InputEvent::keyDown(Key::P)}, std::nullopt},
              {7, {}, 42ull},
              {9, {InputEvent::touchBegan(1, {2.0f, 3.0f})}, std::nullopt}};
  r.end = {10, 43, "result: LOSE\n"};
  ReplayHeader finished = r.header;
  finished.frameCount = 10;  // written in place when the file is finished
  const std::string expected =
      kStart + chunk('H', headerPayload(finished)) +
      // The digest closes the first chunk; frame 9 opens the next.
      chunk('F', varint(3) + group({InputEvent::keyDown(Key::P)}) + varint(4) + group({}, 42ull)) +
      chunk('F', varint(9) + group({InputEvent::touchBegan(1, {2.0f, 3.0f})})) +
      chunk('E', endPayload(10, 43, "result: LOSE\n"));
  EXPECT_EQ(bytesOf(r), expected);
}

// The bytes of the example on docs/replay-format.md, read off the page.
std::string exampleOnThePage() {
  // A page that cannot be opened yields no lines and so an empty string, which the size check in
  // the test below catches.
  std::ifstream page(fs::path(OUTPOSTS_TEST_DIR).parent_path() / "docs" / "replay-format.md");
  std::string line, bytes;
  bool inExample = false, inBlock = false;
  while (std::getline(page, line)) {
    if (line.rfind("## ", 0) == 0) inExample = line == "## An example";
    if (!inExample) continue;
    if (line.rfind("```", 0) == 0) {
      if (inBlock) break;
      inBlock = true;
      continue;
    }
    if (!inBlock) continue;
    // The bytes, one space apart, end where two spaces lead to the comment.
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    // On a line without a comment find() returns npos, and npos - start is still a count far past
    // the end, so substr() takes the rest of the line.
    std::istringstream words(line.substr(start, line.find("  ", start) - start));
    std::string word;
    while (words >> word && word.size() == 2 && std::isxdigit(static_cast<unsigned char>(word[0])) &&
           std::isxdigit(static_cast<unsigned char>(word[1])))
      bytes.push_back(static_cast<char>(std::stoi(word, nullptr, 16)));
  }
  return bytes;
}

TEST(ReplayFile, TheExampleOnTheFormatPageIsWhatTheWriterWrites) {
  Replay r;
  r.header.build = "0.1.0";
  r.header.scene = "scene11";
  r.header.mapDigest = 0x0123456789abcdefull;
  r.header.seed = 1;
  r.header.store = {{"soundEnabled", PrefType::Int, "1"}};
  r.frames = {{3, {InputEvent::touchBegan(1, {640.0f, 360.0f})}, std::nullopt},
              {4, {InputEvent::touchEnded(1, {640.0f, 360.0f})}, std::nullopt},
              {59, {}, 0x1111222233334444ull}};
  r.end = {60, 0x5555666677778888ull, "result: WIN\n"};
  const std::string page = exampleOnThePage();
  EXPECT_EQ(page.size(), 150u);
  EXPECT_EQ(bytesOf(r), page);
}

TEST(ReplayFile, AReplayComesBackWhole) {
  Replay r = sampleReplay();
  r.header.peopleSeats = 0b0101;
  r.header.ownSeat = 2;
  // Every event kind, the seat commands of a network match among them.
  r.frames.push_back({400, {InputEvent::screen(2560, 1440, 1.5f), InputEvent::touchBegan(-7, {1.0f, 2.0f}),
                            InputEvent::touchMoved(-7, {1.5f, 2.5f}), InputEvent::touchEnded(-7, {2.0f, 3.0f}),
                            InputEvent::touchCanceled(8), InputEvent::mouseMoved({-1.0f, 1e6f}),
                            InputEvent::buttonDown(MouseButton::Secondary), InputEvent::buttonUp(MouseButton::Middle),
                            InputEvent::wheel(0.5f), InputEvent::keyDown(Key::LeftShift),
                            InputEvent::keyUp(Key::Escape), InputEvent::releaseAll(), InputEvent::frameTime(0.1),
                            InputEvent::seatCommand(3, SeatCommandKind::TapBase, 12),
                            InputEvent::seatCommand(0, SeatCommandKind::Speed, 2)},
                     7ull});
  r.end.frameCount = 401;
  const ReplayRead read = readReplay(bytesOf(r), kName, "0.1.0");
  ASSERT_TRUE(read.replay) << read.fault;
  Replay expected = r;
  // The writer puts the count from the end into the header, so what is read differs from what was
  // handed over in this one field.
  expected.header.frameCount = 401;
  EXPECT_EQ(*read.replay, expected);
}

// A session records one stream; the replay of a battle that ended in it is the stream up
// to a cut, with a header and an end of its own, and the stream goes on after the cut.
TEST(ReplayFile, AReplayCutFromAStreamComesBackWithItsOwnHeaderAndEnd) {
  const Replay r = sampleReplay();
  std::ostringstream out(std::ios::binary);
  ReplayWriter writer(out, r.header);
  std::string cutAt150;
  for (const ReplayFrame& f : r.frames) {
    ASSERT_TRUE(writer.frame(f.frame, f.events, f.digest)) << writer.error();
    // 150 is divisible by 5, so the sample has this frame and the cut does happen. It falls inside
    // the chunk that began after the digest of frame 119, which cut() has to close early for the
    // bytes so far to be whole chunks.
    if (f.frame == 150) {
      ASSERT_TRUE(writer.cut()) << writer.error();
      // framesAt() is the offset of the first frames chunk, so the copy leaves the stream's header
      // out; joinReplay() puts another header before it and an end after it.
      cutAt150 = out.str().substr(static_cast<size_t>(writer.framesAt()));
    }
  }
  ASSERT_TRUE(writer.finish(r.end)) << writer.error();
  ReplayHeader battle = r.header;
  battle.scene = "scene12";
  battle.battleFrame = 40;
  const ReplayEnd end{151, 0xb0b, "result: LOSE\n"};
  const ReplayRead read = readReplay(joinReplay(battle, cutAt150, end), kName, "0.1.0");
  ASSERT_TRUE(read.replay) << read.fault;
  battle.frameCount = 151;
  EXPECT_EQ(read.replay->header, battle);
  std::vector<ReplayFrame> through150;
  for (const ReplayFrame& f : r.frames)
    if (f.frame <= 150) through150.push_back(f);
  EXPECT_EQ(read.replay->frames, through150);
  EXPECT_EQ(read.replay->end, end);
  // The whole stream still reads as it was written.
  const ReplayRead whole = readReplay(out.str(), kName);
  ASSERT_TRUE(whole.replay) << whole.fault;
  EXPECT_EQ(whole.replay->frames, r.frames);
}

TEST(ReplayFile, ALongBattleStreamsInManyChunksAndComesBackWhole) {
  Replay r;
  r.header = sampleHeader();
  // Frames of ten thousand touches fill chunks past their size between two digests.
  std::vector<InputEvent> crowd;
  for (int64_t i = 0; i < static_cast<int64_t>(kMostFrameEvents); ++i)
    crowd.push_back(InputEvent::touchMoved(i, {1.0f, 1.0f}));
  for (uint64_t f = 0; f < 54'000; ++f) {
    ReplayFrame frame{f, {}, std::nullopt};
    if (f % 3 == 0) frame.events.push_back(InputEvent::mouseMoved({1.0f, static_cast<float>(f)}));
    // Frames 100 to 109 lie between the digests of 59 and 119, so 100,000 events come in a row
    // with nothing but size to close a chunk. The crowd replaces the pointer move, because it is
    // already at the limit of events a frame may hold.
    if (f >= 100 && f < 110) frame.events = crowd;
    if ((f + 1) % 60 == 0) frame.digest = f * 31;
    if (!frame.events.empty() || frame.digest) r.frames.push_back(frame);
  }
  r.end = {54'000, 1, "result: WIN\n"};
  const std::string bytes = bytesOf(r);
  const ReplayRead read = readReplay(bytes, kName);
  ASSERT_TRUE(read.replay) << read.fault;
  EXPECT_EQ(read.replay->frames, r.frames);
  EXPECT_EQ(read.replay->end, r.end);
}

TEST(ReplayFile, AFileCutWhileTheBattleWasOnPlaysToItsLastWholeSecond) {
  const Replay r = sampleReplay();
  std::ostringstream out(std::ios::binary);
  ReplayWriter writer(out, r.header);
  for (const ReplayFrame& f : r.frames) {
    ASSERT_TRUE(writer.frame(f.frame, f.events, f.digest)) << writer.error();
    // Between digests the newest frames still wait in an open chunk, so the promise is tested
    // where a chunk has just been closed.
    if (!f.digest) continue;
    // What is on disk now: every frame through this one, and a note that it never ended.
    std::istringstream in(out.str(), std::ios::binary);
    ReplayReader reader(in, kName);
    std::vector<ReplayFrame> got;
    ReplayFrame frame;
    while (reader.next(frame)) got.push_back(frame);
    // finish() has not run yet, so the header holds no frame count and the fault cannot say "of
    // 300" as it does for a finished file that was cut.
    EXPECT_EQ(reader.fault(), kName + ": ends in frame " + std::to_string(f.frame) +
                                  ", and its recording was never finished");
    std::vector<ReplayFrame> expected;
    for (const ReplayFrame& e : r.frames)
      if (e.frame <= f.frame) expected.push_back(e);
    EXPECT_EQ(got, expected);
  }
}

// Offsets of the sample replay: where each chunk begins, and the frame it follows.
struct Layout {
  std::string bytes;
  // One entry more than lastFrame: entries 0 to 4 are the five frames chunks and entry 5 is the
  // end record behind them.
  std::vector<size_t> chunkAt;     // the frames chunks
  std::vector<uint64_t> lastFrame;  // the last frame of each
};

Layout sampleLayout() {
  const Replay r = sampleReplay();
  std::ostringstream out(std::ios::binary);
  ReplayWriter writer(out, r.header);
  Layout layout;
  layout.chunkAt.push_back(out.str().size());
  for (const ReplayFrame& f : r.frames) {
    writer.frame(f.frame, f.events, f.digest);
    if (f.digest) {
      layout.lastFrame.push_back(f.frame);
      layout.chunkAt.push_back(out.str().size());
    }
  }
  writer.finish(r.end);
  // Taken after finish(), which overwrites the frame count in the header at the same width, so the
  // offsets noted before still hold.
  layout.bytes = out.str();
  return layout;
}

TEST(ReplayFile, FilesThatCannotBeTrustedAreRefusedWithWhatAndWhere) {
  const Layout sample = sampleLayout();
  const std::string& good = sample.bytes;
  ReplayHeader unfinished = sampleHeader();
  const std::string head = kStart + chunk('H', headerPayload(unfinished));
  const std::string P = std::to_string(head.size());
  // Offsets count from the end of the header chunk. A short chunk has a type and a one-byte
  // length, so its payload begins at 2. In the case of the unknown event the frame number is at 2,
  // the event count at 3 and the event's kind at 4, which is the byte its fault names.
  auto at = [&head](size_t offset) { return std::to_string(head.size() + offset); };
  auto flipped = [](std::string bytes, size_t where) {
    bytes[where] = static_cast<char>(bytes[where] ^ 0x10);
    return bytes;
  };
  ReplayHeader counted = sampleHeader();
  counted.frameCount = 300;
  // Cut after the frame count (8 bytes) and the build (a length byte and 5 characters), then a
  // scene length of 1,000,000,000 with no letters behind it. The limit has to be checked before
  // the name is read, and the fault is at 9 + 2 + 14 = 25.
  std::string longScene = headerPayload(unfinished).substr(0, 8 + 6) + varint(1'000'000'000);
  const std::string keyNone = std::string(1, static_cast<char>(InputEventKind::KeyDown)) + "\xc8";
  // Headers whose stored keys or whose first frame no file may hold; the fault is at the
  // field's byte in the file.
  const size_t headerAt = kStart.size() + 2;  // the type, then a one-byte length
  // Built by count, because the literal "\0" would be taken as an empty string.
  const std::string zero(1, '\0');
  const std::string front = headerFront(unfinished);
  auto withStore = [&](const std::string& store) {
    return kStart + chunk('H', front + store + notesBytes(unfinished));
  };
  // For a single entry with the key "k", 0 is the count, 1 the key's length, 2 the key, 3 the type
  // byte and 4 the value.
  auto atStore = [&](size_t offset) { return std::to_string(headerAt + front.size() + offset); };
  ReplayHeader firstIsBattle = unfinished;
  // No first scene means the session began with the battle itself, so a battle frame other than 0
  // contradicts it.
  firstIsBattle.firstScene.clear();
  firstIsBattle.battleFrame = 5;
  // Frame count 8, build 6, scene 8, map digest 8, seed 8 and the empty first scene 1 make 39, so
  // the field is at byte 11 + 39 = 50.
  const size_t battleFrameAt = headerAt + 8 + 6 + 8 + 8 + 8 + 1;  // after an empty first scene
  // A touch's kind and id without its position, so the chunk runs out inside the event.
  const std::string touchCut = std::string(1, static_cast<char>(InputEventKind::TouchBegan)) + "\x02";

  struct Case {
    const char* what;
    std::string bytes;
    std::string fault;
    std::string build = "";
  };
  // The cuts name the last frame of the last whole chunk: a cut inside the third chunk leaves
  // frames 0 to 119, and one that takes the last byte of the first chunk's checksum leaves none,
  // hence frame 0. Where two chunks follow the header, 2 + 2 + 4 + 2 is the head, payload and
  // checksum of the first and the head of the second.
  const Case cases[] = {
      {"an empty file", "", kName + ": is empty, not a replay"},
      {"another kind of file", "\x89PNG\r\n\x1a\n....", kName + ": is not an Outposts replay (it does not begin with \"OPREPLAY\")"},
      {"a text file", "OPRE\n", kName + ": is not an Outposts replay (it does not begin with \"OPREPLAY\")"},
      {"cut in its magic", "OPREP", kName + ": ends in its header"},
      {"cut in its header", good.substr(0, 20), kName + ": ends in its header"},
      {"another format", std::string("OPREPLAY\x01") + good.substr(9), kName + ": replay format 1, this build reads format 2"},
      {"another build", good, kName + ": made by outposts 0.1.0, this is 0.2.0", "0.2.0"},
      {"a damaged header", flipped(good, 30), kName + ": damaged at byte 9: its checksum does not match"},
      {"cut in its third second", good.substr(0, sample.chunkAt[2] + 5), kName + ": ends in frame 119 of 300"},
      {"cut before its end", good.substr(0, sample.chunkAt[5]), kName + ": ends in frame 299 of 300"},
      {"cut inside a checksum", good.substr(0, sample.chunkAt[1] - 1), kName + ": ends in frame 0 of 300"},
      {"a damaged second", flipped(good, sample.chunkAt[1] + 6),
       kName + ": damaged at byte " + std::to_string(sample.chunkAt[1]) + ", after frame 59: its checksum does not match"},
      {"a damaged chunk length", flipped(good, sample.chunkAt[1] + 1),
       kName + ": damaged at byte " + std::to_string(sample.chunkAt[1]) + ", after frame 59: its checksum does not match"},
      {"the first chunk no header", kStart + chunk('F', varint(0) + group({})),
       kName + ": byte 9: the first chunk is 'F', not the header"},
      {"a second header", head + chunk('H', headerPayload(unfinished)), kName + ": byte " + P + ": a second header"},
      {"a chunk of unknown type", head + chunk('Z', ""), kName + ": byte " + P + ": a chunk of unknown type 'Z'"},
      {"a chunk of unprintable type", head + chunk('\x07', "ab"), kName + ": byte " + P + ": a chunk of unknown type 0x07"},
      {"a chunk past the limit", head + "F" + varint(1u << 30) + "...",
       kName + ": byte " + P + ": a chunk of 1073741824 bytes (at most 1048576)"},
      {"a scene name past the limit", kStart + chunk('H', longScene),
       kName + ": byte 25: a scene name of 1000000000 bytes (at most 256)"},
      {"a stored value of unknown type", withStore(varint(1) + varint(1) + "k" + "\x07"),
       kName + ": byte " + atStore(3) + ": a stored value of unknown type 7"},
      {"a stored whole number past 32 bits", withStore(varint(1) + varint(1) + "k" + zero + varint(1ull << 33)),
       kName + ": byte " + atStore(4) + ": a stored whole number past 32 bits (4294967296)"},
      {"a stored key that is empty", withStore(varint(1) + varint(0) + zero + zero),
       kName + ": byte " + atStore(1) + ": a stored key that is empty"},
      {"stored keys past the limit", withStore(varint(5000)),
       kName + ": byte " + atStore(0) + ": 5000 stored keys (at most 4096)"},
      {"a stored text past the limit", withStore(varint(1) + varint(1) + "k" + "\x02" + varint(5000)),
       kName + ": byte " + atStore(4) + ": a stored text of 5000 bytes (at most 4096)"},
      {"a battle after the first frame of a session that began with it",
       kStart + chunk('H', headerPayload(firstIsBattle)),
       kName + ": byte " + std::to_string(battleFrameAt) + ": a battle that began at frame 5 of a session that began with it"},
      {"a header without a scene", kStart + chunk('H', headerPayload(unfinished).substr(0, 14) + varint(0)),
       kName + ": byte 26: a header without a scene"},
      {"an unknown event", head + chunk('F', varint(5) + varint(2) + "\x63"),
       kName + ": byte " + at(4) + ", frame 5: an event of unknown kind 99"},
      {"a key that is none", head + chunk('F', varint(5) + varint(2) + keyNone),
       kName + ": byte " + at(4) + ", frame 5: a key that is none (200)"},
      {"an event cut short", head + chunk('F', varint(5) + varint(2) + touchCut),
       kName + ": byte " + at(6) + ", frame 5: a frames chunk ends inside a field"},
      {"events past the limit", head + chunk('F', varint(5) + varint(1'000'000 << 1)),
       kName + ": byte " + at(3) + ", frame 5: 1000000 events (at most 10000 a frame)"},
      {"events past the bytes", head + chunk('F', varint(5) + varint(50 << 1) + "\x0c\x0c\x0c"),
       kName + ": byte " + at(3) + ", frame 5: 50 events in the 3 bytes left"},
      {"a frames chunk without frames", head + chunk('F', varint(5)),
       kName + ": byte " + at(2) + ": a frames chunk without frames"},
      {"frames out of order", head + chunk('F', varint(10) + group({})) + chunk('F', varint(5) + group({})),
       kName + ": byte " + at(2 + 2 + 4 + 2) + ": frame 5 comes after frame 10"},
      {"a frame twice", head + chunk('F', varint(10) + group({}) + varint(0) + group({})),
       kName + ": byte " + at(4) + ": frame 10 comes twice"},
      {"a frame past a day", head + chunk('F', varint(6'000'000) + group({})),
       kName + ": byte " + at(2) + ": frame 6000000 is past a day of play (5184000 frames)"},
      {"a step past a day", head + chunk('F', varint(10) + group({}) + varint(5'184'000) + group({})),
       kName + ": byte " + at(4) + ": a frame past a day of play (5184000 frames)"},
      {"an end before its last frame", head + chunk('F', varint(10) + group({})) + chunk('E', endPayload(5, 0, "")),
       kName + ": byte " + at(2 + 2 + 4 + 2) + ": an end at 5 frames before frame 10"},
      {"an end the header does not count", kStart + chunk('H', headerPayload(counted)) + chunk('E', endPayload(200, 0, "")),
       kName + ": byte " + std::to_string(kStart.size() + chunk('H', headerPayload(counted)).size() + 2) +
           ": an end at 200 frames, where the header says 300"},
      {"an end with more fields", head + chunk('E', endPayload(5, 0, "") + "!"),
       kName + ": byte " + at(2 + 10) + ": bytes after the last field of the end record"},
      {"bytes after the end", head + chunk('E', endPayload(5, 0, "")) + "x",
       kName + ": byte " + at(2 + 10 + 4) + ": bytes after the end record"},
      {"a number past 64 bits", head + chunk('F', std::string(10, '\xff') + "\x01"),
       kName + ": byte " + at(2) + ": a number that does not fit in 64 bits"},
      {"an unfinished file", head + chunk('F', varint(0) + group({}, 1)),
       kName + ": ends in frame 0, and its recording was never finished"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReplayRead read = readReplay(c.bytes, kName, c.build);
    EXPECT_FALSE(read.replay);
    EXPECT_EQ(read.fault, c.fault);
  }
  // And the file that all of them were made from is fine.
  const ReplayRead read = readReplay(good, kName, "0.1.0");
  EXPECT_TRUE(read.replay) << read.fault;
}

TEST(ReplayFile, TheWriterRefusesWhatTheReaderWould) {
  // The cases below refer to this event and to the crowd without copying them, so both must live
  // until the loop is done.
  const InputEvent nowhere = InputEvent::mouseMoved({std::nanf(""), 0.0f});
  std::vector<InputEvent> crowd(kMostFrameEvents + 1, InputEvent::releaseAll());
  struct Case {
    const char* what;
    // Calls are joined with &&, so a case that needs an accepted call first stops there if that
    // one is refused; the error text tells the two apart.
    std::function<bool(ReplayWriter&)> write;
    std::string error;
  };
  const Case cases[] = {
      {"frames out of order", [](ReplayWriter& w) { return w.frame(5, {}) && w.frame(5, {}); },
       "frame 5 added after frame 5"},
      {"an event no device makes", [&](ReplayWriter& w) { return w.frame(1, {&nowhere, 1}); },
       "frame 1 holds a screen point that is not a finite number"},
      {"too many events", [&](ReplayWriter& w) { return w.frame(1, crowd); },
       "frame 1 holds 10001 events (at most 10000)"},
      {"a frame past a day", [](ReplayWriter& w) { return w.frame(kMostReplayFrames, {}); },
       "frame 5184000 is past a day of play"},
      {"an end before the last frame", [](ReplayWriter& w) { return w.frame(9, {}) && w.finish({9, 0, ""}); },
       "an end at 9 frames with frame 9 in the file"},
      {"a frame after the end", [](ReplayWriter& w) { return w.finish({9, 0, ""}) && w.frame(10, {}); },
       "a frame added after the end of the replay"},
      {"result lines past the limit",
       [](ReplayWriter& w) { return w.finish({9, 0, std::string(kMostReplayResultBytes + 1, 'x')}); },
       "result lines longer than 64 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream out(std::ios::binary);
    ReplayWriter writer(out, sampleHeader());
    EXPECT_FALSE(c.write(writer));
    EXPECT_EQ(writer.error(), c.error);
    // This frame would do for a fresh writer: it is below the limit of 5184000, which is 24 hours
    // at 60 frames a second.
    EXPECT_FALSE(writer.frame(1'000'000, {})) << "a refused writer stays refused";
  }
  ReplayHeader noScene = sampleHeader();
  noScene.scene.clear();
  ReplayHeader badScreen = sampleHeader();
  badScreen.screenWidth = 0;
  for (const auto& [header, error] : {std::pair{noScene, "a replay cannot have no scene"},
                                      std::pair{badScreen, "a replay cannot have a screen of 0 x 2340 pixels (each side 1 to 16384)"}}) {
    std::ostringstream out(std::ios::binary);
    ReplayWriter writer(out, header);
    EXPECT_EQ(writer.error(), error);
    EXPECT_EQ(out.str(), "") << "nothing is written for a header no file may hold";
  }
}

TEST(ReplayFile, FilesOnDiskAreReadAndRefusedByPath) {
  const fs::path dir = fs::temp_directory_path() / ("outposts-replay-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  const std::string path = (dir / "battle.opr").string();
  {
    // The inner block closes the stream, so its last bytes have left the buffer before the file is
    // read.
    std::ofstream out(path, std::ios::binary);
    EXPECT_EQ(writeReplay(out, sampleReplay()), "");
  }
  const ReplayRead read = readReplayFile(path, "0.1.0");
  ASSERT_TRUE(read.replay) << read.fault;
  EXPECT_EQ(read.replay->header.frameCount, 300u) << "a file can seek: its header learns the frame count";
  EXPECT_EQ(readReplayFile(dir.string()).fault, dir.string() + ": is a folder, not a file");
  EXPECT_EQ(readReplayFile((dir / "none.opr").string()).fault, (dir / "none.opr").string() + ": does not exist");
  fs::remove_all(dir);
}

TEST(ReplayFile, AChangedMapIsNamed) {
  const ReplayHeader h = sampleHeader();
  // An empty string means the map still matches; a digest off by one is enough for a fault, which
  // takes the scene's name from the header.
  EXPECT_EQ(replayMapFault(kName, h, h.mapDigest), "");
  EXPECT_EQ(replayMapFault(kName, h, h.mapDigest + 1), kName + ": made on another scene18 (its map file has changed since)");
}

}  // namespace
}  // namespace outposts
