/*
 * Rebuilds a recorded session from a replay's header, then plays its frames back and compares
 * state digests as it goes. For each frame the session asks the pacing for its length, the input
 * for its events and, after the tick, the check for its digest. All three read the recorded frames
 * through one cursor, `next_`, which moves forward only, so frames must be played in rising order
 * and a replay started again needs a new player. A first divergence is kept and ends further
 * comparing.
 */
#include "app/ReplayPlayback.h"

#include <cstdlib>

#include "app/BattleReport.h"
#include "game/MatchSeats.h"
#include "platform/Game.h"
#include "platform/StateDigest.h"
#include "platform/TextFile.h"
#include "scenes/MapShelf.h"

namespace outposts {

namespace {

constexpr size_t kMostMapBytes = 4 * 1024 * 1024;  // as the map and level readers take them

// Entries are kept as text, so each is turned back into its own type before it is set. The
// recorded reason for not saving goes into the store as well, "" when the header has no such note.
std::unique_ptr<PrefStore> storeOf(const ReplayHeader& header) {
  auto store = makeMemoryPrefStore(replayNote(header, kNoteStoreNotSaved).value_or(""));
  for (const PrefEntry& entry : header.store) {
    switch (entry.type) {
      case PrefType::Int: store->setInt(entry.key, static_cast<int32_t>(std::strtol(entry.value.c_str(), nullptr, 10))); break;
      case PrefType::Float: store->setFloat(entry.key, std::strtof(entry.value.c_str(), nullptr)); break;
      case PrefType::String: store->setString(entry.key, entry.value); break;
    }
  }
  return store;
}

// Padded to 16 digits so that two digests line up: 255 gives 00000000000000ff.
std::string hex(uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

std::optional<std::string> replayNote(const ReplayHeader& header, const std::string& name) {
  for (const auto& [key, text] : header.notes)
    if (key == name) return text;
  return std::nullopt;
}

// A note is written only when it has something to say; playback reads a missing one as switches
// off, a store that saved, or no map file.
SessionRecording::Setup recordingSetupFor(Session& session) {
  const SessionConfig& config = session.config();
  SessionRecording::Setup setup;
  setup.seed = config.seed;
  setup.build = OUTPOSTS_VERSION;
  if (config.dev) setup.notes.emplace_back(kNoteDeveloper, "1");
  if (const std::string why = session.game().prefs().notSavedReason(); !why.empty())
    setup.notes.emplace_back(kNoteStoreNotSaved, why);
  if (!config.data.mapFile.empty()) setup.notes.emplace_back(kNoteMapFile, config.data.mapFile.string());
  return setup;
}

SessionConfig replaySessionConfig(const ReplayHeader& header, DataFolder data) {
  SessionConfig config;
  config.seed = header.seed;
  config.prefs = storeOf(header);
  // A header without a first scene starts straight on the scene it was recorded for.
  config.firstScene = header.firstScene.empty() ? header.scene : header.firstScene;
  config.dev = replayNote(header, kNoteDeveloper) == "1";
  // Must come before `data` is moved into the config. Without the note, the caller's own map file
  // stays.
  if (const auto mapFile = replayNote(header, kNoteMapFile)) data.mapFile = *mapFile;
  config.data = std::move(data);
  return config;
}

std::string replayPlayFault(Game& game, const ReplayHeader& header, const std::string& name) {
  for (const std::string& scene : {header.firstScene, header.scene}) {
    if (scene.empty()) continue;
    const std::string missing = game.scenes().whyMissing(scene);
    if (!missing.empty()) return name + ": played on " + scene + ", which this game cannot play: " + missing;
  }
  // Stays 0 when the scene is not on the map shelf or its file cannot be read; replayMapFault then
  // judges the header against that 0.
  uint64_t digestNow = 0;
  if (const ShelfEntry* entry = game.shared<MapShelf>().find(header.scene)) {
    const TextFileRead file = readTextFile(entry->file.path, kMostMapBytes);
    if (file.text) digestNow = bytesDigest(*file.text);
  }
  return replayMapFault(name, header, digestNow);
}

ReplayPlayer::ReplayPlayer(Game& game, const Replay& replay) : game_(game), replay_(replay) {
  // A network match's seats, as the match set them before its map loaded: the battle then
  // plays every seat's recorded commands and keeps each commander as it was.
  if (replay.header.ownSeat != kNoSeat)
    game.shared<MatchSeats>() = MatchSeats{true, replay.header.peopleSeats, replay.header.ownSeat};
}

// A session's first frame takes no input, so the screen has to be set here rather than by that
// frame's events.
void ReplayPlayer::setUpScreen() {
  apply(InputEvent::screen(replay_.header.screenWidth, replay_.header.screenHeight, replay_.header.screenDensity),
        game_.screen());
}

FrameOutput& ReplayPlayer::output(FrameOutput& shown) {
  check_.shown = &shown;
  return check_;
}

uint64_t ReplayPlayer::played() const { return game_.clock().frameCount(); }

// With frames 0, 3 and 7 recorded, asking for 3 passes 0 and gives the events of 3; asking for 5
// then stops at 7 and gives none. Asking for the same frame twice is fine, as the pacing and the
// input do.
std::span<const InputEvent> ReplayPlayer::eventsOf(uint64_t frame) {
  const auto& frames = replay_.frames;
  while (next_ < frames.size() && frames[next_].frame < frame) ++next_;
  if (next_ < frames.size() && frames[next_].frame == frame) return frames[next_].events;
  return {};
}

// Reads `next_` without moving it, relying on the pacing having asked for this same frame before
// the tick.
void ReplayPlayer::check(uint64_t frame) {
  std::optional<uint64_t> recorded;
  const auto& frames = replay_.frames;
  if (next_ < frames.size() && frames[next_].frame == frame) recorded = frames[next_].digest;
  // The end's digest belongs to the last frame: with a frameCount of 600 that is frame 599, and it
  // takes the place of a digest the frame holds itself.
  if (frame + 1 == replay_.end.frameCount) recorded = replay_.end.digest;
  // The digest is worked out only for frames that have one to compare with, and not again after a
  // divergence.
  if (!recorded || divergence_) return;
  const uint64_t played = stateDigest(game_);
  if (played != *recorded) divergence_ = ReplayDivergence{frame, *recorded, played};
}

double ReplayPlayer::Pacing::nextFrame() {
  return frameTimeOf(player_.eventsOf(player_.played()));
}

InputSource::Status ReplayPlayer::Input::fill(Game& game, double) {
  const uint64_t frame = player_.played();
  if (frame >= player_.replay_.end.frameCount) return Status::Ended;
  for (const InputEvent& event : player_.eventsOf(frame)) {
    apply(event, game.screen());
    apply(event, game.input());
  }
  return Status::Playing;
}

void ReplayPlayer::Check::beforeTick(Game& game) {
  if (shown) shown->beforeTick(game);
}

void ReplayPlayer::Check::afterTick(Game& game) {
  if (shown) shown->afterTick(game);
  // The clock has already counted this tick, so the frame just played is one less than its count.
  player_.check(player_.played() - 1);
}

std::string resultLineFault(Game& game, const ReplayEnd& end) {
  const BattleKind kind = battleKindOf(game);
  if (kind == BattleKind::None) return {};
  const std::string live = reportText(battleReport(game, kind, end.frameCount), false);
  size_t at = 0;
  while (at < live.size()) {
    const size_t stop = live.find('\n', at);
    const std::string line = live.substr(at, stop - at + 1);
    // Both sides get a leading newline and the line keeps its own, so only whole lines match:
    // "Units 1" is not found in "Units 12".
    if (("\n" + end.result).find("\n" + line) == std::string::npos) return line.substr(0, line.size() - 1);
    at = stop + 1;
  }
  return {};
}

std::string divergenceText(const std::string& name, const ReplayDivergence& d) {
  return name + ": frame " + std::to_string(d.frame) + " differs: its state digest was " + hex(d.recorded) +
         " when recorded and is " + hex(d.played) + " now";
}

}  // namespace outposts
