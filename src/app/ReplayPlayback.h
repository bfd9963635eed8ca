// ReplayPlayback: a replay played into a Session — the session made as the recorded one was
// (its seed, its store, its first scene, its screen, the notes of its start), and the
// policies that play its frames: the pacing gives each frame its recorded length, the input
// applies its events, and the check compares the state digest after every frame that holds
// one. The first frame that differs stops the playback; nothing else can tell a battle that
// has gone another way.
//
// Owned by the command that plays (ReplayCommand.h), on its thread. The replay must outlive
// the player. A frame is the clock's frame count before its tick, as the recorder numbered
// it (SessionRecording.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/Session.h"
#include "app/SessionRecording.h"
#include "app/SessionPolicies.h"
#include "platform/ReplayFile.h"

namespace outposts {

class Game;

// The notes a recording's header holds for playback, by name.
inline constexpr const char* kNoteDeveloper = "dev";          // "1": the developer switches were on
inline constexpr const char* kNoteStoreNotSaved = "notSaved";  // why the store did not save, if it did not
inline constexpr const char* kNoteMapFile = "mapFile";        // the --map file the session played

// The first note named `name`; none when the header has none.
std::optional<std::string> replayNote(const ReplayHeader& header, const std::string& name);

// The setup of a recording of `session`, made before its first frame: the build, the seed
// and the notes playback needs to make the same session.
SessionRecording::Setup recordingSetupFor(Session& session);

// A session's setup as the recorded one's: seed, a store in memory holding the header's keys,
// the first scene, the developer switches, and `data` with the recorded --map file.
SessionConfig replaySessionConfig(const ReplayHeader& header, DataFolder data);

// Why a replay cannot play on this game (its scene is not here, its map file has changed),
// starting with `name`; "" when it can. Asked of the session made by replaySessionConfig.
std::string replayPlayFault(Game& game, const ReplayHeader& header, const std::string& name);

// Where a playback parted from its recording.
struct ReplayDivergence {
  uint64_t frame = 0;
  uint64_t recorded = 0;
  uint64_t played = 0;
};

class ReplayPlayer {
 public:
  // Sets the match's seats of a network match's replay on `game`, before its scene loads.
  ReplayPlayer(Game& game, const Replay& replay);
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // Sets the screen the recording began on: before the session's first frame.
  void setUpScreen();

  FramePacing& pacing() { return pacing_; }
  InputSource& input() { return input_; }
  // The check around `shown` (which draws, or not): call it the session's output.
  FrameOutput& output(FrameOutput& shown);

  // Every frame of the replay played (the end's digest checked too), or a divergence.
  bool done() const { return played() >= replay_.end.frameCount || divergence_.has_value(); }
  uint64_t played() const;  // frames ticked so far
  const std::optional<ReplayDivergence>& divergence() const { return divergence_; }
  const Replay& replay() const { return replay_; }

 private:
  std::span<const InputEvent> eventsOf(uint64_t frame);
  void check(uint64_t frame);

  class Pacing final : public FramePacing {
   public:
    explicit Pacing(ReplayPlayer& player) : player_(player) {}
    double nextFrame() override;

   private:
    ReplayPlayer& player_;
  };
  class Input final : public InputSource {
   public:
    explicit Input(ReplayPlayer& player) : player_(player) {}
    Status fill(Game& game, double frameSeconds) override;

   private:
    ReplayPlayer& player_;
  };
  class Check final : public FrameOutput {
   public:
    explicit Check(ReplayPlayer& player) : player_(player) {}
    void beforeTick(Game& game) override;
    void afterTick(Game& game) override;
    FrameOutput* shown = nullptr;

   private:
    ReplayPlayer& player_;
  };

  Game& game_;
  const Replay& replay_;
  size_t next_ = 0;  // the first recorded frame not yet passed
  Pacing pacing_{*this};
  Input input_{*this};
  Check check_{*this};
  std::optional<ReplayDivergence> divergence_;
};

// The live result lines of the battle in the active scene, checked against the recorded
// ones: every live line must be among them (the recording may know more, as the units the
// sim's bot placed). The first live line that is not; "" when all are.
std::string resultLineFault(Game& game, const ReplayEnd& end);

// "NAME: frame F differs: its state digest was … when recorded and is … now".
std::string divergenceText(const std::string& name, const ReplayDivergence& divergence);

}  // namespace outposts
