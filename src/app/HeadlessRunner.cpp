/*
 * Plays one session without a window, from parsing the script to the exit status. Refusals return
 * 2 before the first frame. The recording is finished and written after the last frame but before
 * the end reason is looked at, so a run that failed still leaves its replay.
 */
#include "app/HeadlessRunner.h"

#include <iostream>
#include <optional>

#include "app/FrameOutputs.h"
#include "app/ReplayPlayback.h"
#include "app/SessionRecording.h"
#include "platform/Script.h"

namespace outposts {

int runHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
  ScriptParseResult parsed =
      options.scriptPath.empty() ? parseScript(options.scriptText) : readScriptFile(options.scriptPath);
  const std::string scriptName = options.scriptPath.empty() ? "script" : options.scriptPath;
  if (!parsed.ok) {
    err << scriptName << ": " << parsed.error << '\n';
    return 2;
  }

  SessionConfig config;
  config.seed = options.seed;
  config.prefsPath = options.prefsPath;
  if (!options.scene.empty()) config.firstScene = options.scene;
  config.dev = options.dev;
  config.data = options.data;
  config.logEcho = options.log ? &err : nullptr;
  config.sceneLines = &out;
  config.screenWidth = options.width;
  config.screenHeight = options.height;
  config.density = options.density;
  Session session(std::move(config), err);
  if (!session.checkFirstScene(err)) return 2;

  // A script file counts even when it holds no commands, while an empty text leaves nobody
  // playing. The 1e12 seconds amount to no limit, since a script ends its own run; --seconds
  // overrides either default.
  const bool scripted = !parsed.commands.empty() || !options.scriptPath.empty();
  const double limit = options.seconds.value_or(scripted ? 1e12 : kHeadlessDefaultSeconds);
  // With --record the recording hears the session from its first frame.
  std::optional<SessionRecording> recording;
  if (!options.record.empty()) recording.emplace(session.game(), recordingSetupFor(session));
  ScriptInput script(session.game(), std::move(parsed.commands), scriptName);
  NoInput nobody;
  InputSource& player = scripted ? static_cast<InputSource&>(script) : nobody;
  std::optional<RecordingInput> recorded;
  if (recording) recorded.emplace(player, *recording);
  FixedPacing pacing;
  NoOutput output;
  // The 1e-9 absorbs rounding in the played time: 600 frames of 1/60 s may come out a hair under
  // 10, which would otherwise cost a 601st frame.
  const SessionEnd end = session.run(recorded ? static_cast<InputSource&>(*recorded) : player, pacing, output,
                                     [&session, limit] { return session.playedSeconds() >= limit - 1e-9; });
  if (recording) {
    recording->finish();
    if (const std::string fault = writeChosenReplay(*recording, options.record); !fault.empty()) {
      err << fault << '\n';
      return 1;
    }
  }
  if (end.reason == SessionEnd::Reason::Failed) {
    err << end.error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace outposts
