/*
 * Declares every command to CLI11, parses the line once and hands the filled options to the runner
 * of the chosen command. The option structs are locals that CLI11 writes into during the parse, so
 * they are declared before it and live until the runner returns. The data folder is looked for
 * only after the parse, and only by commands that use it. A refused line or a folder not found
 * gives status 2; otherwise the runner's status is returned.
 */
#include "app/Cli.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "app/DataOptions.h"
#include "app/HeadlessRunner.h"
#include "app/MatchCommands.h"
#include "app/OptionChecks.h"
#include "app/PrefsCommand.h"
#include "app/ReplayCommand.h"
#include "app/ValidateCommand.h"
#include "app/ShotCommand.h"
#include "app/SimCommand.h"
#include "app/WindowRunner.h"
#include "device/Window.h"
#include "platform/PrefStore.h"

namespace outposts {

namespace {

// The values as typed on the command line. A density or seconds of 0 means the option was not
// given, which runPlay has to translate for the runners.
struct PlayOptions {
  bool headless = false;
  std::string script;
  uint64_t seed = 1;
  std::string scene;
  std::string prefs;
  std::string window = "1280x720";
  double density = 0.0;  // not given: the display's own (a window) or 1 (headless)
  bool fullscreen = false;
  bool log = false;
  bool dev = false;
  bool wholeFrames = false;
  double seconds = 0.0;
  std::string record;
  DataOptions data;
};

// CLI11 keeps references to the fields, so the struct must outlive the parse. The checks run
// during the parse, so runPlay receives only values that passed them.
void addPlayOptions(CLI::App& app, PlayOptions& play) {
  app.add_flag("--headless", play.headless, "Run without a window, at 1/60 s a frame, as fast as possible");
  app.add_option("--script", play.script, "Script of taps, clicks and keys to play (headless)")
      ->check(CLI::ExistingFile);
  app.add_option("--seed", play.seed, "Seed of the random source")->check(seedCheck());
  CLI::Option* scene =
      app.add_option("--scene", play.scene, "Scene to start in (default: the first one)")->check(sceneNameCheck());
  app.add_option("--prefs", play.prefs, "Preference store file (default: under the user's data directory)");
  app.add_option("--window", play.window, "Window size WxH (headless: the screen laid out for)")
      ->check(windowSizeCheck("window"));
  app.add_option("--density", play.density,
                 "Interface pixels per point (default: from the display's DPI; headless 1)")
      ->check(densityCheck());
  app.add_flag("--fullscreen", play.fullscreen, "Full screen (F11 or Alt+Return switches it in play)");
  app.add_flag("--log", play.log, "Write the engine log to standard error");
  app.add_flag("--dev", play.dev, "Developer switches (the results panel's W key replays and saves again)");
  app.add_flag("--whole-frames", play.wholeFrames,
               "Draw every frame of the window whole, not only what changed (to measure what that saves)");
  app.add_option("--seconds", play.seconds, "Headless: stop after this many seconds of play")
      ->check(secondsCheck());
  app.add_option("--record", play.record,
                 "Write the replay of the session's last battle (the whole session when none ended) to this file");
  addDataOptions(app, play.data, true, scene);
}

// Every command that plays a scene needs one: --scene NAME or --map FILE.
bool refuseNoScene(const char* command, const std::string& scene, const DataOptions& data, std::ostream& err) {
  // True means refused, with the message already written, so the caller only has to return its
  // status.
  if (!scene.empty() || !data.mapFile.empty()) return false;
  err << "outposts " << command << ": --scene is required (or --map FILE)\n";
  return true;
}

int runPlay(const PlayOptions& play, const DataFolder& data, std::ostream& out, std::ostream& err) {
  HeadlessOptions options;
  options.data = data;
  options.scriptPath = play.script;
  options.seed = play.seed;
  options.scene = play.scene;
  options.prefsPath = play.prefs;
  options.log = play.log;
  options.dev = play.dev;
  // Handed on only when positive, so that without --seconds the default of HeadlessOptions stays
  // in force.
  if (play.seconds > 0.0) options.seconds = play.seconds;
  parseWindowSize(play.window, options.width, options.height);
  // A headless run keeps its own default for a density of 0, while the windowed branch below
  // passes the 0 through, where it means the display's own.
  if (play.density > 0.0) options.density = static_cast<float>(play.density);
  options.record = play.record;
  // The script and the seconds are not copied to the windowed options: both apply to headless play
  // only.
  if (!play.headless) {
    WindowedOptions windowed;
    windowed.scene = play.scene;
    windowed.data = data;
    windowed.prefsPath = play.prefs;
    windowed.seed = play.seed;
    parseWindowSize(play.window, windowed.width, windowed.height);
    windowed.fullscreen = play.fullscreen;
    windowed.density = static_cast<float>(play.density);
    windowed.log = play.log;
    windowed.dev = play.dev;
    windowed.wholeFrames = play.wholeFrames;
    windowed.record = play.record;
    return runWindowed(windowed, out, err);
  }
  return runHeadless(options, out, err);
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Outposts: a real-time strategy game of bases, routes and marching columns.", "outposts"};
  app.set_version_flag("--version", std::string("outposts ") + OUTPOSTS_VERSION);
  // None or one command: a bare "outposts" is accepted and plays the game.
  app.require_subcommand(0, 1);

  // The play options are registered twice, on the program and on the play command, each with its
  // own struct. "outposts --seed 5" fills topPlay and "outposts play --seed 5" fills play; the
  // choice between them is made at the end.
  PlayOptions topPlay, play;
  addPlayOptions(app, topPlay);
  CLI::App* playCommand = app.add_subcommand("play", "Play the game (the default)");
  addPlayOptions(*playCommand, play);

  CLI::App* prefsCommand = app.add_subcommand("prefs", "Read or clear the saved progress");
  std::string prefsPath;
  // The same variable is bound here and on each of the three actions, so --prefs may stand before
  // or after the action's name.
  prefsCommand->add_option("--prefs", prefsPath, "Preference store file");
  // Exactly one action is required, which lets the dispatch below take "neither get nor list" as
  // reset.
  prefsCommand->require_subcommand(1);
  std::string key;
  CLI::App* get = prefsCommand->add_subcommand("get", "Print one stored value");
  get->add_option("KEY", key, "The key")->required();
  get->add_option("--prefs", prefsPath, "Preference store file");
  CLI::App* list = prefsCommand->add_subcommand("list", "Print every key: KEY<tab>TYPE<tab>VALUE");
  list->add_option("--prefs", prefsPath, "Preference store file");
  CLI::App* reset = prefsCommand->add_subcommand("reset", "Clear the saved progress");
  reset->add_option("--prefs", prefsPath, "Preference store file");

  ShotOptions shot;
  DataOptions shotData;
  CLI::App* shotCommand = addShotCommand(app, shot);
  // get_option throws when the option does not exist, so addShotCommand must have registered
  // --scene before this line; the same holds for sim.
  addDataOptions(*shotCommand, shotData, true, shotCommand->get_option("--scene"));
  SimOptions sim;
  DataOptions simData;
  CLI::App* simCommand = addSimCommand(app, sim);
  addDataOptions(*simCommand, simData, true, simCommand->get_option("--scene"));
  HostOptions host;
  DataOptions hostData;
  CLI::App* hostCommand = addHostCommand(app, host);
  addDataOptions(*hostCommand, hostData, false);
  JoinOptions join;
  DataOptions joinData;
  CLI::App* joinCommand = addJoinCommand(app, join);
  addDataOptions(*joinCommand, joinData, false);
  ServeOptions serve;
  // This command gets no data options, and its runner is called without a data folder.
  CLI::App* serveCommand = addServeCommand(app, serve);

  ReplayOptions replay;
  DataOptions replayData;
  CLI::App* replayCommand = addReplayCommand(app, replay);
  addDataOptions(*replayCommand, replayData, false);

  std::vector<std::string> validateFiles;
  DataOptions validateData;
  CLI::App* validateCommand = app.add_subcommand(
      "validate", "Check map and level files (default: every one of the data folder and of your own)");
  validateCommand->add_option("FILE", validateFiles, "Map and level files to check");
  addDataOptions(*validateCommand, validateData, false);

  try {
    // Requests for help and version also leave the parse as a ParseError, but with exit code 0,
    // which is kept.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 prints the message (or the help, or the version); a refused command line is
    // status 2 whichever of its own codes CLI11 gives the fault.
    return app.exit(e, out, err) == 0 ? 0 : 2;
  }

  // An App converts to true when its command was on the line. Preferences come before any search
  // for data, so they can be read or cleared without a data folder.
  if (*prefsCommand) {
    std::string action = *get ? "get" : *list ? "list" : "reset";
    // The default path is worked out only when --prefs was not given.
    std::string path = prefsPath.empty() ? defaultPrefStorePath() : prefsPath;
    return runPrefsCommand(action, key, path, out, err);
  }
  // An empty argument list is possible, so argv[0] is read only when there is one.
  const char* argv0 = argc > 0 ? argv[0] : nullptr;
  if (*validateCommand) {
    // Files named on the command line need no data folder, unless one was asked for.
    DataFolder data;
    if (validateFiles.empty() || !validateData.dir.empty()) {
      std::optional<DataFolder> found = findDataFor(validateData, argv0, err);
      if (!found) return 2;
      data = *found;
    }
    return runValidateCommand(validateFiles, data, out, err);
  }
  if (*shotCommand) {
    // Checked before the folder search, so a forgotten scene is reported even when the data cannot
    // be found either.
    if (refuseNoScene("shot", shot.scene, shotData, err)) return 2;
    std::optional<DataFolder> data = findDataFor(shotData, argv0, err);
    if (!data) return 2;
    shot.data = *data;
    return runShot(shot, out, err);
  }
  if (*simCommand) {
    if (refuseNoScene("sim", sim.scene, simData, err)) return 2;
    std::optional<DataFolder> data = findDataFor(simData, argv0, err);
    if (!data) return 2;
    sim.data = *data;
    return runSim(sim, out, err);
  }
  if (*replayCommand) {
    std::optional<DataFolder> data = findDataFor(replayData, argv0, err);
    if (!data) return 2;
    replay.data = *data;
    return runReplay(replay, out, err);
  }
  if (*hostCommand || *joinCommand) {
    // At most one command can be set, so when it is not host it is join, and the matching data
    // options are taken.
    std::optional<DataFolder> data = findDataFor(*hostCommand ? hostData : joinData, argv0, err);
    if (!data) return 2;
    // A match is played on the game's own data alone, the same on every peer.
    const DataFolder shipped = DataFolder::shipped(data->root);
    if (*hostCommand) return runHost(host, shipped, out, err);
    return runJoin(join, shipped, out, err);
  }
  if (*serveCommand) return runServe(serve, out, err);
  // Every other command has returned by now, so this is either play or no command at all.
  const PlayOptions& chosen = *playCommand ? play : topPlay;
  std::optional<DataFolder> data = findDataFor(chosen.data, argv0, err);
  if (!data) return 2;
  return runPlay(chosen, *data, out, err);
}

}  // namespace outposts
