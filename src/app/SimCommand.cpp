#include "app/SimCommand.h"

#include <chrono>
#include <cstdio>
#include <ostream>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/OptionChecks.h"
#include "battle/BattleBot.h"
#include "battle/botPlayer.h"
#include "battle/gameManager.h"
#include "castle/CastleBot.h"
#include "castle/CastleState.h"
#include "castle/Manager.h"
#include "platform/Game.h"
#include "platform/PrefStore.h"
#include "scenes/SceneList.h"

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

// A castle battle: Start is clicked, then the castle bot or nobody plays until the
// manager's game over or victory, or the battle time runs out.
int runCastleSim(const SimOptions& options, Game& game, Manager& manager, std::ostream& out) {
  CastleBot bot(options.player == "bot");
  const auto& state = game.shared<ManagerState>();
  uint64_t frames = 1;
  // Frames while the start panel holds the game do not count towards the battle time; a
  // scene whose Start never takes stops after as many frames as the battle would have.
  const uint64_t frameLimit = static_cast<uint64_t>(options.seconds / kHeadlessFrameTime) + 600;
  auto finished = [&state] { return state.gameOver || state.victory; };
  while (!finished() && frames < frameLimit &&
         (!bot.started() || static_cast<double>(manager.time) < options.seconds - 1e-6)) {
    game.input().beginFrame();
    bot.beforeFrame(game);
    game.tick(kHeadlessFrameTime);
    ++frames;
  }
  const std::string result = state.victory ? "WIN" : state.gameOver ? "LOSE" : "UNFINISHED";
  const float finishTime = manager.time;
  const int32_t gold = game.shared<CharacterState>().gold;
  if (options.json) {
    nlohmann::ordered_json report;
    report["result"] = result;
    report["finishTime"] = static_cast<double>(finishTime);
    report["clock"] = clockText(finishTime);
    report["gold"] = gold;
    report["enemiesKilled"] = state.enemiesKilled;
    report["unitsPlaced"] = bot.unitsOrdered();
    report["frames"] = frames;
    out << report.dump() << '\n';
  } else {
    out << "result: " << result << '\n'
        << "finishTime: " << fixed3(static_cast<double>(finishTime)) << '\n'
        << "clock: " << clockText(finishTime) << '\n'
        << "gold: " << gold << '\n'
        << "enemiesKilled: " << state.enemiesKilled << '\n'
        << "unitsPlaced: " << bot.unitsOrdered() << '\n'
        << "frames: " << frames << '\n';
  }
  return 0;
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
  const auto wallStart = std::chrono::steady_clock::now();
  GameConfig config;
  config.seed = options.seed;
  config.prefs = makeMemoryPrefStore();  // a simulated battle never touches the saved progress
  Game game(std::move(config));
  if (options.log) game.log().setEcho(&err);
  MapFileScene mapFile;
  if (options.scenes)
    options.scenes(game.scenes());
  else
    mapFile = registerScenes(game, options.data);
  if (!mapFile.fault.empty()) {
    err << mapFile.fault << '\n';
    return 2;
  }
  const std::string scene = options.scene.empty() ? mapFile.scene : options.scene;
  if (const std::string missing = game.scenes().whyMissing(scene); !missing.empty()) {
    err << missing << '\n';
    return 2;
  }
  game.loadScene(scene);
  game.tick(kHeadlessFrameTime);
  if (game.activeSceneName() != scene) {
    err << "the scene \"" << scene << "\" could not be loaded\n";
    return 2;
  }
  if (Manager* manager = castleManager(game)) {
    const int status = runCastleSim(options, game, *manager, out);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    err << "wall time: " << fixed3(wall.count()) << " s\n";
    return status;
  }
  if (!hasReferee(game)) {
    err << "the scene \"" << scene << "\" is not a battle\n";
    return 2;
  }

  // A map that plays the player's side itself (its own botPlayer) needs no second bot.
  bool mapPlaysItself = false;
  for (const auto& object : game.objects()) mapPlaysItself = mapPlaysItself || object->get<botPlayer>();
  const bool botPlays = options.player == "bot" && !mapPlaysItself;
  BattleBot bot;
  const auto& state = game.shared<gameManager::Shared>();
  uint64_t frames = 1;
  while (!state.GameIsFinished && game.clock().timeSinceLevelLoad() < options.seconds - 1e-6) {
    game.input().beginFrame();
    if (botPlays) bot.beforeFrame(game);
    game.tick(kHeadlessFrameTime);
    ++frames;
  }

  const float finishTime = state.GameIsFinished ? state.gameFinishTime : game.clock().timeSinceLevelLoad();
  const std::string result = state.GameIsFinished ? state.winOrLose : "UNFINISHED";
  if (options.json) {
    nlohmann::ordered_json report;
    report["result"] = result;
    report["finishTime"] = static_cast<double>(finishTime);
    report["clock"] = clockText(finishTime);
    report["unitLost"] = state.unitLost;
    report["unitDestroyed"] = state.unitDestroyed;
    report["baseCaptured"] = state.baseCaptured;
    report["baseLost"] = state.baseLost;
    report["successfullRetreat"] = state.successfullRetreat;
    report["frames"] = frames;
    out << report.dump() << '\n';
  } else {
    out << "result: " << result << '\n'
        << "finishTime: " << fixed3(static_cast<double>(finishTime)) << '\n'
        << "clock: " << clockText(finishTime) << '\n'
        << "unitLost: " << state.unitLost << '\n'
        << "unitDestroyed: " << state.unitDestroyed << '\n'
        << "baseCaptured: " << state.baseCaptured << '\n'
        << "baseLost: " << state.baseLost << '\n'
        << "successfullRetreat: " << state.successfullRetreat << '\n'
        << "frames: " << frames << '\n';
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
  err << "wall time: " << fixed3(wall.count()) << " s\n";
  return 0;
}

}  // namespace outposts
