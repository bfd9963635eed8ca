// ReplayFolder: the player's shelf of battle replays — the last kReplaysKept battles under
// the player's data folder ($XDG_DATA_HOME/outposts/replays, ~/.local/share when unset),
// the oldest removed as new ones come, and those the player keeps for good in its "kept"
// folder, which nothing ever removes.
//
// A battle's replay is "NNNNNN-SCENE.opr": its number in the folder, one above the highest
// there, and its scene's name with anything but letters, digits, "-" and "_" made "_".
// Written whole to a temporary name first and then renamed, so the folder never holds half
// a replay. The game asks to keep the last battle through the ReplayShelf service (the
// results panel); the app owns the folder and gives it to the session's Game. All on the
// game's thread; faults go to the game's log (attachLog) and never stop the game.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/Services.h"

namespace outposts {

class Log;

inline constexpr size_t kReplaysKept = 20;  // the battles a folder holds besides the kept ones

// The player's replay folder: playerDataHome()/replays; "" when there is no home to hold it.
std::filesystem::path playerReplayFolder();

// Writes `bytes` to `path` whole: to "PATH.part" first, then renamed, so no reader ever
// sees half a replay. The fault, naming the file; "" when written.
std::string writeReplayBytes(const std::filesystem::path& path, const std::string& bytes);

struct KeptReplay {
  std::filesystem::path path;  // where it is now; "" when it could not be kept
  std::string fault;           // why not, naming the file
};

// Moves a replay into the "kept" folder beside it (made when missing), out of the rotation;
// a name taken there gets "-2", "-3", … before ".opr".
KeptReplay keepReplay(const std::filesystem::path& replay);

class ReplayFolder final : public ReplayShelf {
 public:
  explicit ReplayFolder(std::filesystem::path folder, size_t kept = kReplaysKept)
      : folder_(std::move(folder)), kept_(kept) {}

  void attachLog(Log& log) { log_ = &log; }
  const std::filesystem::path& folder() const { return folder_; }

  // Shelves a battle's replay as the newest and removes the oldest beyond the kept number.
  // Its path; "" when it could not be written (the log says why).
  std::filesystem::path add(const std::string& bytes, const std::string& scene);
  // The replay shelved last in this run; "" none.
  const std::filesystem::path& last() const { return last_; }

  void keepLastBattle() override;
  // Notes the wish to watch the last battle (none shelved: the log says so); the window's
  // runner takes it after the frame with takeWatchRequest() and shows the replay.
  void watchLastBattle() override;
  bool watchAsked() const { return watchAsked_; }
  // The replay to show, and the wish cleared; "" when none was asked.
  std::filesystem::path takeWatchRequest();

 private:
  void prune();
  void note(const std::string& line);

  std::filesystem::path folder_;
  size_t kept_;
  std::filesystem::path last_;
  bool lastKept_ = false;
  bool watchAsked_ = false;
  Log* log_ = nullptr;
};

}  // namespace outposts
