/*
 * Runs one arbitrary input through a reader and answers with the first promise it broke, or with
 * an empty string. The four functions at the end parse the input and then branch: a refusal has
 * its fault text checked, an accepted result has its ranges and cross references checked. Accepted
 * scripts are then played, and accepted replays are written, read back and applied. The checks are
 * chained on an empty answer, so a later one may rely on what an earlier one proved.
 */
#include "fuzz/FuzzEntries.h"

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/ByteCodec.h"
#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/InputEvents.h"
#include "platform/ReplayFile.h"
#include "platform/Script.h"
#include "scenes/JsonFaults.h"
#include "scenes/LevelFile.h"
#include "scenes/MapFile.h"

namespace outposts::fuzz {

namespace {

// Every fault is one line "fuzz.json: ENTRY: what", and none says the JSON library
// stopped the reader (the readers' own checks should have kept it from throwing).
std::string faultLines(const std::vector<std::string>& faults, const std::string& rootEntry) {
  const std::string prefix = std::string(kFuzzFile) + ": ";
  const std::string stopped = prefix + rootEntry + ": " + std::string(jsonfaults::kReadStopped);
  for (const std::string& f : faults) {
    // rfind with a start of 0 can match at index 0 only, which makes it a test of how the line
    // begins without a search through the rest.
    if (f.rfind(prefix, 0) != 0) return "a fault does not begin with the file name: " + f;
    if (f.find('\n') != std::string::npos) return "a fault spans more than one line: " + f;
    if (f.rfind(stopped, 0) == 0) return "the JSON library stopped the reader: " + f;
  }
  return "";
}

// Positions are measured from the centre, so each axis is compared with half the size and a point
// exactly on the edge passes.
bool onScreen(glm::vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) <= kMapHalfWidth && std::abs(p.y) <= kMapHalfHeight;
}

// What the map loader relies on in a map read without faults: the graph of the map rules.
std::string acceptedMap(const MapData& map) {
  if (map.scene.empty()) return "an accepted map has no scene";
  if (map.bases.empty()) return "an accepted map has no base";
  // Filled completely by the first loop before reaches and paths are looked at, because a base may
  // name another that comes later in the list.
  std::map<int32_t, const MapBase*> byNode;
  for (const MapBase& b : map.bases) {
    if (!byNode.emplace(b.node, &b).second) return "an accepted map repeats node " + std::to_string(b.node);
    // Whole numbers have bounds here, while the three float tuning values need only be finite:
    // zero or a negative passes, NaN and infinity do not.
    if (b.capacity < 1 || b.population < 0 || b.fortification < 1 || b.fortification > 3 || !onScreen(b.position) ||
        !std::isfinite(b.productionSpeed) || !std::isfinite(b.scaleCorrection) || !std::isfinite(b.goodRetreatTimer))
      return "an accepted map has base " + std::to_string(b.node) + " with a value out of its range";
  }
  // Routes have a direction: a path from 1 to 2 does not serve a reach from 2 to 1. A path without
  // waypoints does not count as a route.
  auto routed = [&map](int32_t from, int32_t to) {
    for (const MapPath& p : map.paths)
      if (p.from == from && p.to == to && !p.waypoints.empty()) return true;
    return false;
  };
  for (const MapBase& b : map.bases)
    for (int32_t node : b.reach) {
      if (node == b.node || !byNode.count(node)) return "an accepted map lists a reach that is no other base";
      // Only a base of the ground kind needs a route to each base it reaches; for the other kinds
      // a reach without a path is accepted.
      if (b.kind == baseType::ground && !routed(b.node, node)) return "an accepted map has a reach without a route";
    }
  for (const MapPath& p : map.paths) {
    // The converse of the reach check: both ends of a path must be bases of this map, whether or
    // not a reach uses the path.
    if (!byNode.count(p.from) || !byNode.count(p.to) || p.waypoints.empty()) return "an accepted map has a stray path";
    for (glm::vec2 w : p.waypoints)
      if (!onScreen(w)) return "an accepted map has a waypoint off the screen";
  }
  return "";
}

// The field is given as its full size around the centre, so a field 20 wide takes x from -10 to
// 10, both included.
bool onField(glm::vec2 p, glm::vec2 field) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) <= field.x / 2 && std::abs(p.y) <= field.y / 2;
}

// What the level loader relies on in a level read without faults.
std::string acceptedLevel(const LevelData& level) {
  if (level.scene.empty()) return "an accepted level has no scene";
  if (level.enemies.size() != kLevelEnemyTemplates) return "an accepted level has not three enemy templates";
  if (level.roster.empty() || level.roster.size() > kMostRosterUnits)
    return "an accepted level has a roster of the wrong size";
  for (const auto* castle : {&level.playerCastle, &level.enemyCastle}) {
    if (castle->empty() || castle->size() > kMostCastleParts) return "an accepted level has a castle of the wrong size";
    // Lives are tested as not (lives >= 1) instead of lives < 1, since every comparison with NaN
    // is false and only the negated form refuses it.
    for (const LevelCastlePart& part : *castle)
      if (part.name.empty() || !onField(part.position, level.battlefield) || !(part.lives >= 1.0f))
        return "an accepted level has a castle part out of its range";
  }
  if (level.spawnPoints.empty() || level.spawnPoints.size() > kMostSpawnPoints)
    return "an accepted level has the wrong number of spawn points";
  for (glm::vec2 p : level.spawnPoints)
    if (!onField(p, level.battlefield)) return "an accepted level has a spawn point off the battlefield";
  // A tutorial is optional, but one that exists has exactly kTutorialPages entries; an incomplete
  // one is a broken promise.
  if (!level.tutorial.empty() && level.tutorial.size() != kTutorialPages)
    return "an accepted level has a tutorial of the wrong length";
  const LevelMissions& m = level.missions;
  // One goal is enough. With destroyCastle false, killEnemies 0 and timeSeconds 30 the level
  // passes; with 0 seconds as well, nothing could end it in a win.
  if (!m.destroyCastle && m.killEnemies <= 0 && m.timeSeconds <= 0) return "an accepted level cannot be won";
  return "";
}

std::string rejectedScript(const ScriptParseResult& read, std::string_view text) {
  if (!read.commands.empty()) return "a refused script kept commands";
  const std::string prefix = "line " + std::to_string(read.errorLine) + ": ";
  if (read.errorLine < 1 || read.error.rfind(prefix, 0) != 0) return "a refused script names no line: " + read.error;
  if (read.error.find('\n') != std::string::npos) return "a script's fault spans more than one line";
  // Lines are the newlines plus one, so "a\nb" has two and an empty text has one. A final newline
  // counts an empty last line, which a fault may name.
  size_t lines = 1;
  for (char c : text) lines += c == '\n';
  // errorLine is at least 1 by now, so the cast cannot turn a negative number into a huge one.
  if (static_cast<size_t>(read.errorLine) > lines) return "a refused script names a line it does not have";
  return "";
}

std::string acceptedScript(const ScriptParseResult& read) {
  if (!read.error.empty() || read.errorLine != 0) return "an accepted script carries a fault";
  int line = 0;
  for (const ScriptCommand& c : read.commands) {
    if (c.line <= line) return "an accepted script's lines do not rise";
    line = c.line;
    // Every number is tested whatever the command's kind, so fields a kind has no use for must be
    // finite too. A wait of 0 seconds passes.
    if (!std::isfinite(c.from.x) || !std::isfinite(c.from.y) || !std::isfinite(c.to.x) || !std::isfinite(c.to.y) ||
        !std::isfinite(c.amount) || !std::isfinite(c.seconds) || c.seconds < 0.0f)
      return "an accepted script holds a number that cannot be played";
    using Kind = ScriptCommand::Kind;
    if ((c.kind == Kind::Key || c.kind == Kind::Hold) && c.key == Key::Unknown)
      return "an accepted script holds no key";
    if (c.kind == Kind::Scroll && c.amount == 0.0f) return "an accepted script scrolls by nothing";
    // A tap or click aims either at a point or at a name, so a name is demanded only when atPoint
    // is false; ExpectScene always needs one.
    bool named = c.kind == Kind::ExpectScene ||
                 ((c.kind == Kind::Tap || c.kind == Kind::Click || c.kind == Kind::RightClick) && !c.atPoint);
    if (named && c.name.empty()) return "an accepted script names nothing";
  }
  return "";
}

// Plays an accepted script for up to ten seconds of frames against a screen where every
// name is found at one point.
std::string played(const ScriptParseResult& read) {
  ScriptPlayer::Hooks hooks;
  // The answer depends on the name's length alone, so an input behaves the same on each run:
  // "Play" is found, "Start" is missing.
  hooks.screenPointOf = [](const std::string& name) -> std::optional<glm::vec2> {
    if (name.size() % 2) return std::nullopt;  // some names are missing, as in a real scene
    return glm::vec2{640.0f, 360.0f};
  };
  hooks.activeSceneName = [] { return std::string("fuzz"); };
  ScriptPlayer player(read.commands, hooks);
  Input input;
  // 600 frames of 1/60 s are the ten seconds. The bound ends scripts that wait longer, and one
  // still running then has broken no promise.
  for (int frame = 0; frame < 600 && player.status() == ScriptPlayer::Status::Running; ++frame) {
    input.beginFrame();
    player.step(input, 1.0f / 60.0f);
  }
  // Failing is a normal end for a script, for instance on a missing name; only the form of its
  // error is checked.
  if (player.status() == ScriptPlayer::Status::Failed && player.error().rfind("line ", 0) != 0)
    return "a failed script names no line: " + player.error();
  return "";
}

// The bytes with every chunk's checksum made right: random changes almost never keep a
// crc32, so without this the fuzzer would stop at the checksum and never reach what the
// payloads hold. Walks the chunks as the file lays them out and stops where they end.
std::string withChecksumsMended(std::string_view bytes) {
  // Each mend replaces four bytes with four, so offsets found while reading the original stay
  // right in the copy.
  std::string mended(bytes);
  ByteReader in(bytes);
  in.skip(kReplayMagic.size());
  in.varint();
  while (in.ok() && !in.atEnd()) {
    // The checksum covers the chunk from its leading byte through the length and the payload, so
    // the start is noted before any of them is read.
    const size_t start = in.position();
    in.u8();
    const uint64_t length = in.varint();
    // The test for 4 comes first so that the subtraction cannot wrap below zero. Comparing with
    // remaining - 4 also avoids length + 4, which could overflow for a huge length. With 10 bytes
    // left, a length of up to 6 is taken.
    if (!in.ok() || in.remaining() < 4 || length > in.remaining() - 4) break;
    in.skip(static_cast<size_t>(length));
    const size_t crcAt = in.position();
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data() + start),
                            static_cast<uInt>(crcAt - start));
    ByteWriter word;
    word.u32(static_cast<uint32_t>(crc));
    mended.replace(crcAt, 4, word.bytes());
    in.skip(4);
  }
  return mended;
}

std::string refusedReplay(const std::string& fault) {
  const std::string prefix = std::string(kFuzzReplay) + ": ";
  if (fault.rfind(prefix, 0) != 0 || fault.size() == prefix.size()) return "a refused replay names no file: " + fault;
  if (fault.find('\n') != std::string::npos) return "a replay's fault spans more than one line";
  return "";
}

// What playback relies on in a replay read without faults.
std::string acceptedReplay(const Replay& replay) {
  const ReplayHeader& h = replay.header;
  if (h.scene.empty()) return "an accepted replay has no scene";
  // The header's screen goes through the same check as a screen event in a frame, so both obey one
  // rule.
  if (!checkEvent(InputEvent::screen(h.screenWidth, h.screenHeight, h.screenDensity)).empty())
    return "an accepted replay starts on a screen that cannot be";
  // A header count of 0 is let through as not known; any other must equal the count at the end.
  if (h.frameCount != 0 && h.frameCount != replay.end.frameCount) return "an accepted replay counts its frames twice";
  if (replay.end.frameCount > kMostReplayFrames) return "an accepted replay is longer than a day";
  std::optional<uint64_t> last;
  for (const ReplayFrame& f : replay.frames) {
    // An optional, not a 0, stands for "no frame yet", so that a first frame numbered 0 passes.
    // Gaps between frames are allowed.
    if (last && f.frame <= *last) return "an accepted replay's frames do not rise";
    if (f.frame >= replay.end.frameCount) return "an accepted replay has a frame past its end";
    if (f.events.size() > kMostFrameEvents) return "an accepted replay has a frame of too many events";
    for (const InputEvent& e : f.events)
      if (!checkEvent(e).empty()) return "an accepted replay holds an event that cannot be played";
    last = f.frame;
  }
  return "";
}

// An accepted replay, written again by the writer, reads back as the same replay.
std::string rewritten(const Replay& replay) {
  std::ostringstream out(std::ios::binary);
  if (const std::string error = writeReplay(out, replay); !error.empty())
    return "the writer refuses an accepted replay: " + error;
  const ReplayRead again = readReplay(out.str(), std::string(kFuzzReplay));
  if (!again.replay) return "a rewritten replay is refused: " + again.fault;
  Replay expected = replay;
  expected.header.frameCount = replay.end.frameCount;  // a stream that can seek learns it
  if (!(*again.replay == expected)) return "a rewritten replay reads back otherwise";
  return "";
}

// Every event of an accepted replay into a fresh Input and screen, frame by frame.
void appliedToInput(const Replay& replay) {
  // Nothing is compared here: the calls are made so that a crash or a sanitizer report can show
  // itself.
  Input input;
  Screen screen;
  for (const ReplayFrame& f : replay.frames) {
    input.beginFrame();
    for (const InputEvent& e : f.events) {
      apply(e, input);
      apply(e, screen);
    }
    (void)frameTimeOf(f.events);
  }
}

}  // namespace

std::string mapInput(std::string_view text) {
  MapReadResult read = parseMap(text, kFuzzFile);
  std::string broken = faultLines(read.faults, "map");
  if (broken.empty() && read.ok()) broken = acceptedMap(read.map);
  // The scene list reads only the head of the text, by another route than parseMap, so the two
  // must agree on the scene's name.
  if (broken.empty() && read.ok() && jsonfaults::headOfText(text).scene != read.map.scene)
    broken = "the scene list would file an accepted map under another name";
  // The head of a refused text is read as well, since that reader must survive text the full
  // reader turns down; its answer is dropped.
  if (broken.empty() && !read.ok()) (void)jsonfaults::headOfText(text).scene;
  return broken;
}

std::string levelInput(std::string_view text) {
  LevelReadResult read = parseLevel(text, kFuzzFile);
  std::string broken = faultLines(read.faults, "level");
  if (broken.empty() && read.ok()) broken = acceptedLevel(read.level);
  if (broken.empty() && read.ok() && jsonfaults::headOfText(text).scene != read.level.scene)
    broken = "the scene list would file an accepted level under another name";
  if (broken.empty() && !read.ok()) (void)jsonfaults::headOfText(text).scene;
  return broken;
}

std::string scriptInput(std::string_view text) {
  ScriptParseResult read = parseScript(text);
  if (!read.ok) return rejectedScript(read, text);
  std::string broken = acceptedScript(read);
  // Only a script that passed acceptedScript is played, so the player is never handed a number
  // that is not finite.
  return broken.empty() ? played(read) : broken;
}

std::string replayInput(std::string_view bytes) {
  // The bytes are tried as they came and then mended, which covers both the checksum refusal and
  // the payload readers. Both strings are built before the first round and live until the loop
  // ends.
  for (const std::string& input : {std::string(bytes), withChecksumsMended(bytes)}) {
    const ReplayRead read = readReplay(input, std::string(kFuzzReplay));
    std::string broken = read.replay ? acceptedReplay(*read.replay) : refusedReplay(read.fault);
    if (broken.empty() && read.replay) broken = rewritten(*read.replay);
    if (!broken.empty()) return broken;
    if (read.replay) appliedToInput(*read.replay);
  }
  return "";
}

}  // namespace outposts::fuzz
