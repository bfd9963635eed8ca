// MatchRecorder: a peer's replay of a network match — every seat's commands as they came
// through Input, stamped with their frames, and this peer's state digest every second
// (ReplayFile.h; its header names the peer's own seat and the seats people played).
//
// Owned by the match's command, for the match's session. Every peer keeps its replay,
// however the match ends: a match that went out of step is studied from the replays of
// its peers. Frames count as the replay file counts them: frame 0 loads the scene, and
// the lockstep's frame F is the replay's frame F.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/InputEvents.h"
#include "platform/ReplayFile.h"

namespace outposts {

class Game;

class MatchRecorder {
 public:
  // Starts the file at `path` (its folder made when missing) and listens to the game's
  // Input; `error` is set, and nothing recorded, when the file cannot be written.
  MatchRecorder(Game& game, const std::string& path, ReplayHeader header);
  ~MatchRecorder();
  MatchRecorder(const MatchRecorder&) = delete;
  MatchRecorder& operator=(const MatchRecorder&) = delete;

  // The frame just played: what Input heard during it, and every 60th frame its digest.
  void framePlayed(uint64_t frame);
  // Closes the file after `frames` frames with the result lines.
  void finish(uint64_t frames, const std::string& result);

  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  Game& game_;
  std::string path_;
  std::ofstream file_;
  std::optional<ReplayWriter> writer_;
  InputCapture capture_;
  std::string error_;
  bool finished_ = false;
};

// Where a match's replay goes when none is asked for: the player's data folder
// (beside the store), "replays/match-SCENE-seatN.opr".
std::string defaultMatchReplayPath(const std::string& scene, int seat);

}  // namespace outposts
