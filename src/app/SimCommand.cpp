#include "app/SimCommand.h"

#include <cstdio>
#include <optional>
#include <ostream>

#include <CLI/CLI.hpp>

#include "app/BattleReport.h"
#include "app/FrameOutputs.h"
#include "app/FramePacings.h"
#include "app/HeadlessRunner.h"
#include "app/InputSources.h"
#include "app/OptionChecks.h"
#include "app/ReplayPlayback.h"
#include "app/SessionRecording.h"
#include "app/Session.h"
#include "battle/BattleBot.h"
#include "battle/botPlayer.h"
#include "battle/gameManager.h"
#include "castle/CastleBot.h"
#include "castle/CastleState.h"
#include "castle/Manager.h"
#include "device/Stopwatch.h"
#include "game/BattleStory.h"
#include "platform/Game.h"

namespace outposts {

namespace {

Manager* castleManager(Game& game) {
  for (const auto& object : game.objects())
    if (auto* manager = object->get<Manager>()) return manager;
  return nullptr;
}

// Plays the session with `input`, recorded when there is a recording.
void runRecorded(Session& session, InputSource& input, SessionRecording* recording, const StopRule& stop) {
  FixedPacing pacing;
  NoOutput output;
  if (!recording) {
    session.run(input, pacing, output, stop);
    return;
  }
  RecordingInput recorded(input, *recording);
  session.run(recorded, pacing, output, stop);
  recording->finish();
}

// A castle battle: Start is clicked, then the castle bot or nobody plays until the
// manager's game over or victory, or the battle time runs out.
Report playCastle(const SimOptions& options, Session& session, SessionRecording* recording) {
  const Manager* manager = castleManager(session.game());
  CastleBot bot(options.player == "bot");
  CastleBotInput input(bot);
  const auto& state = session.game().shared<ManagerState>();
  // Frames while the start panel holds the game do not count towards the battle time; a
  // scene whose Start never takes stops after as many frames as the battle would have.
  const uint64_t frameLimit = static_cast<uint64_t>(options.seconds / kHeadlessFrameTime) + 600;
  runRecorded(session, input, recording, [&] {
    return state.gameOver || state.victory || session.frames() >= frameLimit ||
           (bot.started() && static_cast<double>(manager->time) >= options.seconds - 1e-6);
  });
  return battleReport(session.game(), BattleKind::Castle, session.frames(), bot.unitsOrdered());
}

// A conquest battle: the bot (unless the map plays the player's side itself) or nobody
// plays until the referee finishes the battle or the time runs out.
Report playConquest(const SimOptions& options, Session& session, SessionRecording* recording) {
  Game& game = session.game();
  // A map that plays the player's side itself (its own botPlayer) needs no second bot.
  bool mapPlaysItself = false;
  for (const auto& object : game.objects()) mapPlaysItself = mapPlaysItself || object->get<botPlayer>();
  BattleBot bot;
  BattleBotInput botInput(bot);
  NoInput nobody;
  const auto& state = game.shared<gameManager::Shared>();
  const bool botPlays = options.player == "bot" && !mapPlaysItself;
  runRecorded(session, botPlays ? static_cast<InputSource&>(botInput) : nobody, recording, [&] {
    return state.GameIsFinished || game.clock().timeSinceLevelLoad() >= options.seconds - 1e-6;
  });
  return battleReport(game, BattleKind::Conquest, session.frames());
}

}  // namespace

CLI::App* addSimCommand(CLI::App& app, SimOptions& options) {
  CLI::App* sim = app.add_subcommand("sim", "Play one conquest or castle battle headless and print its result");
  sim->add_option("--scene", options.scene, "The battle map or castle level to play (required without --map)")
      ->check(sceneNameCheck());
  sim->add_option("--seed", options.seed, "Seed of the random source")->check(seedCheck());
  sim->add_option("--seconds", options.seconds, "Stop after this many seconds of game time (default 900)")
      ->check(secondsCheck());
  sim->add_option("--player", options.player, "Who plays the player's side")
      ->check(CLI::IsMember({"bot", "idle"}));
  sim->add_flag("--json", options.json, "Print one JSON object");
  sim->add_option("--record", options.record, "Write the battle's replay to this file");
  sim->add_flag("--log", options.log, "Write the engine log to standard error (the commanders' attacks, the waves)");
  return sim;
}

int runSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
  const Stopwatch wall;
  SessionConfig config;
  config.seed = options.seed;
  config.prefsPath = ":memory:";  // a simulated battle never touches the saved progress
  if (!options.scene.empty()) config.firstScene = options.scene;
  config.data = options.data;
  config.logEcho = options.log ? &err : nullptr;
  config.scenes = options.scenes;
  Session session(std::move(config), err);
  if (!session.checkFirstScene(err)) return 2;
  // Without --scene, the data's map file (--map); a sim has no build position 0 to fall to.
  const std::string scene = session.firstScene();
  if (scene.empty()) {
    err << "outposts sim: no scene to play; give --scene NAME or --map FILE\n";
    return 2;
  }
  // The recording hears the session from its first frame.
  std::optional<SessionRecording> recording;
  if (!options.record.empty()) recording.emplace(session.game(), recordingSetupFor(session));
  FixedPacing pacing;
  NoOutput output;
  session.showFirstFrame(pacing, output);
  Game& game = session.game();
  if (game.activeSceneName() != scene) {
    err << "the scene \"" << scene << "\" could not be loaded\n";
    return 2;
  }
  const BattleKind kind = battleKindOf(game);
  if (kind == BattleKind::None) {
    err << "the scene \"" << scene << "\" is not a battle\n";
    return 2;
  }
  SessionRecording* recorder = recording ? &*recording : nullptr;
  Report report = kind == BattleKind::Castle ? playCastle(options, session, recorder)
                                             : playConquest(options, session, recorder);
  if (recording) {
    const std::string fault = writeChosenReplay(*recording, options.record, reportText(report, false));
    if (!fault.empty()) {
      err << fault << '\n';
      return 1;
    }
  }
  // The battle's story goes last, after every field of the result.
  if (options.json) report["series"] = storySeries(game.shared<BattleStory>());
  out << reportText(report, options.json);
  char wallTime[64];
  std::snprintf(wallTime, sizeof wallTime, "%.3f", wall.seconds());
  err << "wall time: " << wallTime << " s\n";
  return 0;
}

}  // namespace outposts
