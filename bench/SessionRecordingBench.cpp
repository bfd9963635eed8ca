// What recording a session costs a frame: the conquest map "scene18" played by the bot
// through a Session, one frame per iteration, with the session's input stream recorded
// (SessionRecording around the bot's input) and without. The difference is the recording:
// the frame's events, a look at the screen and the battle, and once a second the state
// digest and a chunk of the stream. The counter "bytes/s" is the stream's growth a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "app/FrameOutputs.h"
#include "app/FramePacings.h"
#include "app/InputSources.h"
#include "app/ReplayPlayback.h"
#include "app/Session.h"
#include "app/SessionRecording.h"
#include "battle/BattleBot.h"
#include "platform/DataFolder.h"
#include "platform/Game.h"

namespace outposts {
namespace {

void sessionFrames(benchmark::State& state, bool recorded) {
  SessionConfig config;
  config.prefsPath = ":memory:";
  config.firstScene = "scene18";
  // The source tree's data alone: no map of the home folder of whoever measures.
  config.data = DataFolder::shipped(std::filesystem::path(OUTPOSTS_ASSET_DIR).parent_path());
  std::ostringstream err;
  Session session(std::move(config), err);
  std::optional<SessionRecording> recording;
  if (recorded) recording.emplace(session.game(), recordingSetupFor(session));
  BattleBot bot;
  BattleBotInput botInput(bot);
  std::optional<RecordingInput> input;
  if (recording) input.emplace(botInput, *recording);
  InputSource& source = input ? static_cast<InputSource&>(*input) : botInput;
  FixedPacing pacing;
  NoOutput output;
  session.showFirstFrame(pacing, output);
  if (session.game().activeSceneName() != "scene18") {
    state.SkipWithError("the scene scene18 did not load");
    return;
  }
  for (auto _ : state) {
    bool once = false;
    session.run(source, pacing, output, [&once] { return std::exchange(once, true); });
  }
  state.counters["objects"] = static_cast<double>(session.game().objectCount());
  if (recording) {
    recording->finish();
    const double seconds = static_cast<double>(session.frames()) / 60.0;
    state.counters["bytes/s"] = static_cast<double>(recording->wholeSession().size()) / seconds;
  }
}

void BM_SessionFrame(benchmark::State& state) { sessionFrames(state, false); }
void BM_SessionFrameRecorded(benchmark::State& state) { sessionFrames(state, true); }

// 50 seconds of the battle, the same frames for both.
BENCHMARK(BM_SessionFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_SessionFrameRecorded)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace outposts
