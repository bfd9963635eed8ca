/*
 * Records a match while it is played. The constructor opens the file and makes the capture the
 * Input's sink; after that framePlayed() hands each frame's events to the writer and empties the
 * capture, and finish() ends the file once. When the file cannot be opened the writer stays empty,
 * and both calls do nothing.
 */
#include "app/MatchRecorder.h"

#include <filesystem>

#include "platform/Game.h"
#include "platform/PrefStore.h"
#include "platform/StateDigest.h"

namespace outposts {

MatchRecorder::MatchRecorder(Game& game, const std::string& path, ReplayHeader header) : game_(game), path_(path) {
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (!file_) {
    error_ = path + ": cannot be written";
    return;
  }
  writer_.emplace(file_, std::move(header));
  game_.input().setSink(&capture_);
}

MatchRecorder::~MatchRecorder() {
  // Another sink may have been set since, so only this object's own capture, which dies with it,
  // is taken off.
  if (game_.input().sink() == &capture_) game_.input().setSink(nullptr);
}

void MatchRecorder::framePlayed(uint64_t frame) {
  if (!writer_ || finished_) return;
  std::optional<uint64_t> digest;
  // Frames count from 0: with a digest every 60 frames, the first falls on frame 59 and the next
  // on 119.
  if ((frame + 1) % kReplayDigestEvery == 0) digest = stateDigest(game_);
  if (!capture_.events().empty() || digest) {
    if (!writer_->frame(frame, capture_.events(), digest) && error_.empty()) error_ = path_ + ": " + writer_->error();
  }
  capture_.clear();
}

void MatchRecorder::finish(uint64_t frames, const std::string& result) {
  if (!writer_ || finished_) return;
  finished_ = true;
  if (!writer_->finish({frames, stateDigest(game_), result}) && error_.empty()) error_ = path_ + ": " + writer_->error();
  file_.flush();
}

std::string defaultMatchReplayPath(const std::string& scene, int seat) {
  const std::filesystem::path store(defaultPrefStorePath());
  return (store.parent_path() / "replays" / ("match-" + scene + "-seat" + std::to_string(seat) + ".opr")).string();
}

}  // namespace outposts
