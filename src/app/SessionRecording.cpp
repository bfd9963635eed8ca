#include "app/SessionRecording.h"

#include "app/ReplayFolder.h"
#include "platform/Game.h"
#include "platform/StateDigest.h"
#include "platform/TextFile.h"
#include "scenes/MapShelf.h"

namespace outposts {

namespace {

constexpr size_t kMostMapBytes = 4 * 1024 * 1024;  // as the map and level readers take them

InputEvent screenOf(const Game& game) {
  return InputEvent::screen(game.screen().width, game.screen().height, game.screen().dpiScale);
}

}  // namespace

SessionRecording::SessionRecording(Game& game, Setup setup) : game_(game), setup_(std::move(setup)) {
  base_.build = setup_.build;
  base_.seed = setup_.seed;
  base_.notes = setup_.notes;
  base_.store = game_.prefs().list();  // before the first frame writes anything
  sceneLoads_ = game_.sceneLoads();
  game_.input().setSink(&capture_);
}

SessionRecording::~SessionRecording() {
  if (game_.input().sink() == &capture_) game_.input().setSink(nullptr);
}

void SessionRecording::beforeFill() {
  const uint64_t coming = game_.clock().frameCount();
  while (nextFrame_ < coming) closeFrame(nextFrame_);
  capture_.clear();
  filling_ = coming;
}

void SessionRecording::closeFrame(uint64_t frame) {
  if (!writer_) {
    // The screen of the first frame, as the window (or headless play) set it before it.
    screen_ = screenOf(game_);
    base_.screenWidth = screen_.width;
    base_.screenHeight = screen_.height;
    base_.screenDensity = screen_.amount;
    // The stream's own header names the scene the first frame loaded; a replay cut from it
    // gets its battle's (cutBattle, wholeSession).
    base_.scene = game_.activeSceneName();
    writer_.emplace(stream_, base_);
    if (!writer_->ok()) error_ = writer_->error();
  }
  nextFrame_ = frame + 1;
  if (!error_.empty()) return;
  events_.clear();
  if (filling_ == frame) events_.assign(capture_.events().begin(), capture_.events().end());
  // The screen is the device's to set (EventPump), not Input's: its changes are seen here.
  // One no file may hold (a window shrunk to nothing) is left out.
  const InputEvent screen = screenOf(game_);
  if (screen != screen_ && checkEvent(screen).empty()) {
    events_.push_back(screen);
    screen_ = screen;
  }
  if (const double seconds = game_.clock().realFrameTime(); seconds != kFrameTime)
    events_.push_back(InputEvent::frameTime(seconds));
  std::optional<uint64_t> digest;
  if ((frame + 1) % kReplayDigestEvery == 0) digest = stateDigest(game_);
  if ((!events_.empty() || digest) && !writer_->frame(frame, events_, digest)) {
    error_ = writer_->error();
    return;
  }
  lookAtBattle(frame, digest);
}

void SessionRecording::lookAtBattle(uint64_t frame, std::optional<uint64_t> digest) {
  const uint64_t loads = game_.sceneLoads();
  // A battle that was cut as its scene was about to be left ends there, if it was left.
  if (leaving_) {
    if (loads != sceneLoads_) {
      endBattle(*leaving_);
      battle_.reset();
    }
    leaving_.reset();
  }
  if (loads != sceneLoads_) {
    sceneLoads_ = loads;
    if (battle_) endBattle(cutBattle(frame, digest));  // left without a frame's notice
    battle_.reset();
    const std::string& scene = game_.activeSceneName();
    if (firstScene_.empty()) {
      firstScene_ = scene;
      firstMapDigest_ = mapDigestOf(scene);
    }
    if (const BattleKind kind = battleKindOf(game_); kind != BattleKind::None)
      battle_ = Battle{scene, kind, frame, mapDigestOf(scene)};
  }
  if (!battle_) return;
  if (battleFinished(game_, battle_->kind)) {
    endBattle(cutBattle(frame, digest));
    battle_.reset();
  } else if (game_.sceneLoadPending()) {
    leaving_ = cutBattle(frame, digest);
  }
}

RecordedBattle SessionRecording::cutBattle(uint64_t frame, std::optional<uint64_t> digest) {
  if (!writer_->cut()) error_ = writer_->error();
  RecordedBattle b;
  b.header = base_;
  b.header.scene = battle_->scene;
  b.header.mapDigest = battle_->mapDigest;
  b.header.battleFrame = battle_->began;
  b.header.firstScene = battle_->began == 0 ? "" : firstScene_;
  b.framesEnd = static_cast<size_t>(stream_.tellp());
  b.end.frameCount = frame + 1;
  b.end.digest = digest ? *digest : stateDigest(game_);
  b.end.result = reportText(battleReport(game_, battle_->kind, frame + 1), false);
  return b;
}

void SessionRecording::endBattle(RecordedBattle battle) {
  if (!error_.empty()) return;
  last_ = std::move(battle);
  if (setup_.battleEnded) setup_.battleEnded(*last_, replayOf(*last_));
}

void SessionRecording::finish() {
  const uint64_t played = game_.clock().frameCount();
  if (played == 0 || sessionEnd_) return;
  while (nextFrame_ < played) closeFrame(nextFrame_);
  if (!error_.empty()) return;
  // A battle still on ends with the session (its scene's load, if one was asked, never came).
  if (battle_) endBattle(leaving_ ? *leaving_ : cutBattle(played - 1, std::nullopt));
  battle_.reset();
  leaving_.reset();
  if (!writer_->cut()) {
    error_ = writer_->error();
    return;
  }
  sessionFramesEnd_ = static_cast<size_t>(stream_.tellp());
  sessionEnd_ = ReplayEnd{played, stateDigest(game_), ""};
}

std::string_view SessionRecording::frames(size_t end) const {
  const auto start = static_cast<size_t>(writer_->framesAt());
  return stream_.view().substr(start, end - start);
}

std::string SessionRecording::replayOf(const RecordedBattle& battle, const std::optional<std::string>& result) const {
  ReplayEnd end = battle.end;
  if (result) end.result = *result;
  return joinReplay(battle.header, frames(battle.framesEnd), end);
}

std::string SessionRecording::wholeSession() const {
  if (!sessionEnd_) return {};
  ReplayHeader header = base_;
  header.scene = firstScene_;
  header.mapDigest = firstMapDigest_;
  return joinReplay(header, frames(sessionFramesEnd_), *sessionEnd_);
}

std::string SessionRecording::chosenReplay(const std::optional<std::string>& result) const {
  return last_ ? replayOf(*last_, result) : wholeSession();
}

uint64_t SessionRecording::mapDigestOf(const std::string& scene) {
  const ShelfEntry* entry = game_.shared<MapShelf>().find(scene);
  if (!entry) return 0;
  const TextFileRead file = readTextFile(entry->file.path, kMostMapBytes);
  return file.text ? bytesDigest(*file.text) : 0;
}

std::string writeChosenReplay(const SessionRecording& recording, const std::string& path,
                              const std::optional<std::string>& result) {
  if (!recording.error().empty()) return path + ": the recording failed: " + recording.error();
  return writeReplayBytes(path, recording.chosenReplay(result));
}

InputSource::Status RecordingInput::fill(Game& game, double frameSeconds) {
  recording_.beforeFill();
  return source_.fill(game, frameSeconds);
}

}  // namespace outposts
