// SessionRecording: the input stream of a whole session, and the replay of each of its
// battles cut from it as the battle ends.
//
// The whole session is the stream, from its first frame: every input event as Input's sink
// hears it, the frame time of every frame that did not last 1/60 s, the screen's size and
// density whenever they change (the window resized), and a state digest after every 60th
// frame. It is kept in memory as replay chunks (docs/replay-format.md), about a kilobyte a
// second with the pointer moving and a few bytes a second without.
//
// A battle depends on everything before it in the session — the random source, the clock,
// the saved progress, process-wide values — so a battle's replay is the session's stream up
// to the battle's end, with the battle's scene, the frame its scene loaded at, its map or
// level file's digest and its result lines (BattleReport.h). A battle ends in the frame it
// is decided, or in the last frame before its scene is left or the session ends (then
// "UNFINISHED"); a scene loaded again is a new battle. Playback plays the frames before the
// battle unseen and shows the battle from its first frame.
//
// Made right after its Session, before the first frame (it takes the store's keys then);
// RecordingInput puts it around the session's input source, and finish() closes it after
// the run. It sets itself as Input's sink while it lives. All on the game's thread; a
// frame costs its events, a comparison of the screen and, once a second, the state digest.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/BattleReport.h"
#include "app/SessionPolicies.h"
#include "platform/InputEvents.h"
#include "platform/ReplayFile.h"

namespace outposts {

class Game;

// A battle that ended in the session: its replay's header and end, and where the session's
// stream was cut for it.
struct RecordedBattle {
  ReplayHeader header;
  ReplayEnd end;
  size_t framesEnd = 0;  // the stream's frames chunks up to here are the battle's
};

class SessionRecording {
 public:
  struct Setup {
    uint64_t seed = 1;
    std::string build;  // the build's version ("0.1.0")
    // Named texts playback needs to make the same session (ReplaySetup.h).
    std::vector<std::pair<std::string, std::string>> notes;
    // Called as each battle ends, with its replay's bytes (the player's shelf of replays).
    std::function<void(const RecordedBattle&, const std::string& replay)> battleEnded;
  };

  SessionRecording(Game& game, Setup setup);
  SessionRecording(const SessionRecording&) = delete;
  SessionRecording& operator=(const SessionRecording&) = delete;
  ~SessionRecording();

  // Before the input source fills a frame (RecordingInput calls it): the frame before it is
  // over, so it is written and its battle looked at, and the capture starts on this one.
  void beforeFill();
  // After the session's last frame: writes it, ends a battle that is still on.
  void finish();

  // The battle that ended last; none yet.
  const std::optional<RecordedBattle>& lastBattle() const { return last_; }
  // A battle's replay file, with `result` in place of its own result lines when given.
  std::string replayOf(const RecordedBattle& battle, const std::optional<std::string>& result = std::nullopt) const;
  // After finish(): the whole session as one replay, shown from its first frame.
  std::string wholeSession() const;
  // After finish(): the replay a player asked for (--record): the last battle's, with
  // `result` for its result lines when given, or the whole session's when no battle ended.
  std::string chosenReplay(const std::optional<std::string>& result = std::nullopt) const;
  // The stream's first fault ("" while it is fine); a recording that failed keeps nothing more.
  const std::string& error() const { return error_; }

 private:
  struct Battle {
    std::string scene;
    BattleKind kind = BattleKind::None;
    uint64_t began = 0;
    uint64_t mapDigest = 0;
  };
  void closeFrame(uint64_t frame);
  void lookAtBattle(uint64_t frame, std::optional<uint64_t> digest);
  RecordedBattle cutBattle(uint64_t frame, std::optional<uint64_t> digest);
  void endBattle(RecordedBattle battle);
  uint64_t mapDigestOf(const std::string& scene);
  std::string_view frames(size_t end) const;

  Game& game_;
  Setup setup_;
  ReplayHeader base_;  // the session's: seed, build, store, screen at frame 0, notes
  InputCapture capture_;
  std::vector<InputEvent> events_;  // the frame being written; kept, so a frame allocates nothing
  std::ostringstream stream_{std::ios::binary};
  std::optional<ReplayWriter> writer_;
  uint64_t nextFrame_ = 0;                  // the next frame to write
  std::optional<uint64_t> filling_;         // the frame whose events the capture holds
  InputEvent screen_;                        // the screen as last written
  uint64_t sceneLoads_ = 0;
  std::optional<Battle> battle_;
  std::optional<RecordedBattle> leaving_;    // cut as its scene was about to be left
  std::optional<RecordedBattle> last_;
  std::string firstScene_;  // the scene the session's first frame loaded
  uint64_t firstMapDigest_ = 0;
  std::optional<ReplayEnd> sessionEnd_;
  size_t sessionFramesEnd_ = 0;
  std::string error_;
};

// After finish(): writes the replay a player asked for (chosenReplay) to `path` whole. The
// fault, naming the file (the recording's own fault too); "" when written.
std::string writeChosenReplay(const SessionRecording& recording, const std::string& path,
                              const std::optional<std::string>& result = std::nullopt);

// An input source that records what another gives (SessionRecording): the loop stays as it
// is, the recording is only a policy around the session's input.
class RecordingInput final : public InputSource {
 public:
  RecordingInput(InputSource& source, SessionRecording& recording) : source_(source), recording_(recording) {}
  Status fill(Game& game, double frameSeconds) override;
  std::string error() const override { return source_.error(); }

 private:
  InputSource& source_;
  SessionRecording& recording_;
};

}  // namespace outposts
