/*
 * Reads the replay file once, then plays it headless or in a window. The headless run builds a
 * session from the replay's header and lets a ReplayPlayer supply its input, pacing and output. It
 * then looks for the first reason to call the run different: a digest, the frame count, the result
 * lines.
 */
#include "app/ReplayCommand.h"

#include <ostream>

#include <CLI/CLI.hpp>

#include "app/FrameOutputs.h"
#include "app/ReplayPlayback.h"
#include "app/ReplayWindow.h"
#include "app/Session.h"
#include "platform/Game.h"

namespace outposts {

namespace {

int playHeadless(const ReplayOptions& options, const Replay& replay, std::ostream& out, std::ostream& err) {
  SessionConfig config = replaySessionConfig(replay.header, options.data);
  config.logEcho = options.log ? &err : nullptr;
  Session session(std::move(config), err);
  // This check needs the session's game, so the session is built first; a refusal still comes
  // before any frame is run here, hence status 2 and not 1.
  if (const std::string fault = replayPlayFault(session.game(), replay.header, options.file); !fault.empty()) {
    err << fault << '\n';
    return 2;
  }
  ReplayPlayer player(session.game(), replay);
  player.setUpScreen();
  NoOutput nothing;
  // The run can also end before the player is done, which is why played() is compared with the
  // recorded count below.
  session.run(player.input(), player.pacing(), player.output(nothing), [&player] { return player.done(); });
  if (const auto& divergence = player.divergence()) {
    err << divergenceText(options.file, *divergence) << '\n';
    return 1;
  }
  if (player.played() < replay.end.frameCount) {
    err << options.file << ": the game stopped at frame " << player.played() << " of " << replay.end.frameCount << '\n';
    return 1;
  }
  // Compared only after a full run with equal digests, so an earlier cause is reported first.
  if (const std::string line = resultLineFault(session.game(), replay.end); !line.empty()) {
    err << options.file << ": the battle played again ends with \"" << line << "\", not as recorded\n";
    return 1;
  }
  // A replay recorded without result lines prints its length instead, such as "frames: 3600".
  out << (replay.end.result.empty() ? "frames: " + std::to_string(replay.end.frameCount) + "\n" : replay.end.result);
  return 0;
}

}  // namespace

CLI::App* addReplayCommand(CLI::App& app, ReplayOptions& options) {
  CLI::App* replay = app.add_subcommand("replay", "Watch a recorded battle again, or check it headless");
  replay->add_option("FILE", options.file, "The replay file (.opr)")->required();
  replay->add_flag("--headless", options.headless,
                   "Play it without a window at full speed, check every state digest and print its result");
  replay->add_flag("--log", options.log, "Write the engine log to standard error");
  return replay;
}

int runReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
  const ReplayRead read = readReplayFile(options.file, OUTPOSTS_VERSION);
  if (!read.replay) {
    err << read.fault << '\n';
    return 2;
  }
  if (options.headless) return playHeadless(options, *read.replay, out, err);
  return runReplayWindow(options, *read.replay, out, err);
}

}  // namespace outposts
