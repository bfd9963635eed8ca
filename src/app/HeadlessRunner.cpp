#include "app/HeadlessRunner.h"

#include <iostream>

#include "platform/Game.h"
#include "platform/Physics.h"
#include "platform/PrefStore.h"
#include "platform/Script.h"
#include "frontend/StoreNotice.h"
#include "platform/UI.h"
#include "results/DeveloperOptions.h"
#include "scenes/SceneList.h"

namespace outposts {

ScriptPlayer::Hooks scriptHooksFor(Game& game) {
  ScriptPlayer::Hooks hooks;
  hooks.screenPointOf = [&game](const std::string& name) -> std::optional<glm::vec2> {
    Object* object = game.find(name);
    if (!object) return std::nullopt;
    if (auto* collider = object->getInChildren<Collider>())
      return game.physics().worldToScreenPoint(collider->worldCenter());
    // An interface element without a collider (a unit button, say): its rectangle's centre.
    if (const auto* rect = object->get<UIRect>()) return rect->screenRect().center();
    return std::nullopt;
  };
  hooks.activeSceneName = [&game] { return game.activeSceneName(); };
  return hooks;
}

std::unique_ptr<PrefStore> openPrefsFor(const std::string& path, std::ostream& err) {
  if (path == ":memory:") return makeMemoryPrefStore();
  std::string file = path.empty() ? defaultPrefStorePath() : path;
  PrefStoreOpenResult opened = openSqlitePrefStore(file);
  if (!opened.message.empty()) err << opened.message << '\n';
  return std::move(opened.store);
}

int runHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
  ScriptParseResult parsed =
      options.scriptPath.empty() ? parseScript(options.scriptText) : readScriptFile(options.scriptPath);
  const std::string scriptName = options.scriptPath.empty() ? "script" : options.scriptPath;
  if (!parsed.ok) {
    err << scriptName << ": " << parsed.error << '\n';
    return 2;
  }

  GameConfig config;
  config.seed = options.seed;
  config.prefs = openPrefsFor(options.prefsPath, err);
  Game game(std::move(config));
  if (options.log) game.log().setEcho(&err);
  game.shared<DeveloperOptions>().enabled = options.dev;
  const MapFileScene mapFile = registerScenes(game, options.data);
  if (!mapFile.fault.empty()) {
    err << mapFile.fault << '\n';
    return 2;
  }
  showStoreNotice(game);
  const std::string first = options.scene.empty() ? mapFile.scene : options.scene;
  if (!first.empty()) {
    if (const std::string missing = game.scenes().whyMissing(first); !missing.empty()) {
      err << missing << '\n';
      return 2;
    }
  }
  game.setSceneListener([&out](const std::string& name) { out << "scene: " << name << std::endl; });
  if (first.empty())
    game.loadScene(0);
  else
    game.loadScene(first);

  const bool scripted = !parsed.commands.empty() || !options.scriptPath.empty();
  const double limit = options.seconds.value_or(scripted ? 1e12 : kHeadlessDefaultSeconds);
  ScriptPlayer player(std::move(parsed.commands), scriptHooksFor(game));
  // The first frame shows the scene before the player does anything, as on a screen.
  game.tick(kHeadlessFrameTime);
  double played = kHeadlessFrameTime;
  while (!game.quitRequested() && played < limit - 1e-9) {
    game.input().beginFrame();
    if (scripted) {
      ScriptPlayer::Status status = player.step(game.input(), static_cast<float>(kHeadlessFrameTime));
      if (status == ScriptPlayer::Status::Failed) {
        err << scriptName << ": " << player.error() << '\n';
        return 1;
      }
      if (status != ScriptPlayer::Status::Running) break;
    }
    game.tick(kHeadlessFrameTime);
    played += kHeadlessFrameTime;
  }
  return 0;
}

}  // namespace outposts
