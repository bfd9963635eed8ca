#include "app/SimCommand.h"

#include <cstdio>
#include <ostream>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/FrameOutputs.h"
#include "app/FramePacings.h"
#include "app/HeadlessRunner.h"
#include "app/InputSources.h"
#include "app/OptionChecks.h"
#include "app/Session.h"
#include "battle/BattleBot.h"
#include "battle/botPlayer.h"
#include "battle/gameManager.h"
#include "castle/CastleBot.h"
#include "castle/CastleState.h"
#include "castle/Manager.h"
#include "device/Stopwatch.h"
#include "platform/Game.h"

namespace outposts {

namespace {

bool hasReferee(const Game& game) {
  for (const auto& object : game.objects())
    if (object->get<gameManager>()) return true;
  return false;
}

std::string fixed3(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

Manager* castleManager(Game& game) {
  for (const auto& object : game.objects())
    if (auto* manager = object->get<Manager>()) return manager;
  return nullptr;
}

// A battle's result, field by field in the order they are printed.
using Report = nlohmann::ordered_json;

// One JSON object, or one `name: value` a line (a number with a fraction to three places).
void writeReport(const Report& report, bool json, std::ostream& out) {
  if (json) {
    out << report.dump() << '\n';
    return;
  }
  for (const auto& [name, value] : report.items())
    out << name << ": "
        << (value.is_string()         ? value.get<std::string>()
            : value.is_number_float() ? fixed3(value.get<double>())
                                      : value.dump())
        << '\n';
}

// A castle battle: Start is clicked, then the castle bot or nobody plays until the
// manager's game over or victory, or the battle time runs out.
Report playCastle(const SimOptions& options, Session& session, Manager& manager) {
  CastleBot bot(options.player == "bot");
  CastleBotInput input(bot);
  FixedPacing pacing;
  NoOutput output;
  const auto& state = session.game().shared<ManagerState>();
  // Frames while the start panel holds the game do not count towards the battle time; a
  // scene whose Start never takes stops after as many frames as the battle would have.
  const uint64_t frameLimit = static_cast<uint64_t>(options.seconds / kHeadlessFrameTime) + 600;
  session.run(input, pacing, output, [&] {
    return state.gameOver || state.victory || session.frames() >= frameLimit ||
           (bot.started() && static_cast<double>(manager.time) >= options.seconds - 1e-6);
  });
  Report report;
  report["result"] = state.victory ? "WIN" : state.gameOver ? "LOSE" : "UNFINISHED";
  report["finishTime"] = static_cast<double>(manager.time);
  report["clock"] = clockText(manager.time);
  report["gold"] = session.game().shared<CharacterState>().gold;
  report["enemiesKilled"] = state.enemiesKilled;
  report["unitsPlaced"] = bot.unitsOrdered();
  report["frames"] = session.frames();
  return report;
}

// A conquest battle: the bot (unless the map plays the player's side itself) or nobody
// plays until the referee finishes the battle or the time runs out.
Report playConquest(const SimOptions& options, Session& session) {
  Game& game = session.game();
  // A map that plays the player's side itself (its own botPlayer) needs no second bot.
  bool mapPlaysItself = false;
  for (const auto& object : game.objects()) mapPlaysItself = mapPlaysItself || object->get<botPlayer>();
  BattleBot bot;
  BattleBotInput botInput(bot);
  NoInput nobody;
  FixedPacing pacing;
  NoOutput output;
  const auto& state = game.shared<gameManager::Shared>();
  const bool botPlays = options.player == "bot" && !mapPlaysItself;
  session.run(botPlays ? static_cast<InputSource&>(botInput) : nobody, pacing, output, [&] {
    return state.GameIsFinished || game.clock().timeSinceLevelLoad() >= options.seconds - 1e-6;
  });
  const float finishTime = state.GameIsFinished ? state.gameFinishTime : game.clock().timeSinceLevelLoad();
  Report report;
  report["result"] = state.GameIsFinished ? state.winOrLose : "UNFINISHED";
  report["finishTime"] = static_cast<double>(finishTime);
  report["clock"] = clockText(finishTime);
  report["unitLost"] = state.unitLost;
  report["unitDestroyed"] = state.unitDestroyed;
  report["baseCaptured"] = state.baseCaptured;
  report["baseLost"] = state.baseLost;
  report["successfullRetreat"] = state.successfullRetreat;
  report["frames"] = session.frames();
  return report;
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
  FixedPacing pacing;
  NoOutput output;
  session.showFirstFrame(pacing, output);
  Game& game = session.game();
  if (game.activeSceneName() != scene) {
    err << "the scene \"" << scene << "\" could not be loaded\n";
    return 2;
  }
  Manager* manager = castleManager(game);
  if (!manager && !hasReferee(game)) {
    err << "the scene \"" << scene << "\" is not a battle\n";
    return 2;
  }
  writeReport(manager ? playCastle(options, session, *manager) : playConquest(options, session), options.json, out);
  err << "wall time: " << fixed3(wall.seconds()) << " s\n";
  return 0;
}

}  // namespace outposts
