#include "app/WindowRunner.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/HeadlessRunner.h"
#include "device/EventPump.h"
#include "device/GlDrawer.h"
#include "device/GlReadback.h"
#include "device/PngWriter.h"
#include "device/Window.h"
#include "platform/Game.h"
#include "platform/Physics.h"
#include "platform/PrefStore.h"
#include "platform/Script.h"
#include "scenes/SceneList.h"

namespace outposts {

namespace {

void reportNoDisplay(const std::string& why, std::ostream& err) {
  err << "outposts: no display (" << why << "); use --headless to play without a window\n";
}

// A script's taps at a named object aim at the centre of its collider, as headless play does.
ScriptPlayer::Hooks scriptHooksFor(Game& game) {
  ScriptPlayer::Hooks hooks;
  hooks.screenPointOf = [&game](const std::string& name) -> std::optional<glm::vec2> {
    Object* object = game.find(name);
    if (!object) return std::nullopt;
    auto* collider = object->getInChildren<Collider>();
    if (!collider) return std::nullopt;
    return game.physics().worldToScreenPoint(collider->worldCenter());
  };
  hooks.activeSceneName = [&game] { return game.activeSceneName(); };
  return hooks;
}

std::unique_ptr<Game> makeGame(uint64_t seed, const std::string& prefsPath, bool log, std::ostream& err) {
  GameConfig config;
  config.seed = seed;
  config.prefs = openPrefsFor(prefsPath, err);
  if (!config.prefs) return nullptr;
  auto game = std::make_unique<Game>(std::move(config));
  if (log) game->log().setEcho(&err);
  registerScenes(game->scenes());
  return game;
}

ScreenMetrics measure(const Window& window) { return {window.sizeInPoints(), window.sizeInPixels()}; }

}  // namespace

int runWindowed(const WindowedOptions& options, std::ostream& out, std::ostream& err) {
  std::unique_ptr<Game> game = makeGame(options.seed, options.prefsPath, options.log, err);
  if (!game) return 1;
  if (!options.scene.empty() && game->scenes().indexOf(options.scene) < 0) {
    err << "no scene named \"" << options.scene << "\"\n";
    return 2;
  }
  WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen;
  std::string error;
  std::unique_ptr<Window> window = Window::open(windowOptions, error);
  if (!window) {
    reportNoDisplay(error, err);
    return 1;
  }
  {
    GlDrawer drawer;
    EventPump pump(*game, [&window] { return measure(*window); });
    game->setDrawer([&drawer](Game& g) { drawer.draw(g); });
    game->setSceneListener([&out](const std::string& name) { out << "scene: " << name << std::endl; });
    if (options.scene.empty())
      game->loadScene(0);
    else
      game->loadScene(options.scene);

    window->frameSeconds();
    double frameTime = kFrameSeconds;  // the first frame: as if one frame had passed
    while (!game->quitRequested()) {
      game->input().beginFrame();
      if (!pump.pump()) break;
      game->tick(frameTime);
      window->present();
      frameTime = window->frameSeconds();
    }
    game->setDrawer({});
  }
  return 0;
}

int runShot(const ShotOptions& options, std::ostream& out, std::ostream& err) {
  std::string text;
  if (!options.scriptPath.empty()) {
    std::ifstream in(options.scriptPath, std::ios::binary);
    if (!in) {
      err << "cannot read the script " << options.scriptPath << '\n';
      return 2;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
  }
  ScriptParseResult parsed = parseScript(text);
  if (!parsed.ok) {
    err << options.scriptPath << ": " << parsed.error << '\n';
    return 2;
  }
  std::unique_ptr<Game> game = makeGame(options.seed, options.prefsPath, options.log, err);
  if (!game) return 1;
  if (game->scenes().indexOf(options.scene) < 0) {
    err << "no scene named \"" << options.scene << "\"\n";
    return 2;
  }
  WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.hidden = true;
  std::string error;
  std::unique_ptr<Window> window = Window::open(windowOptions, error);
  if (!window) {
    reportNoDisplay(error, err);
    return 1;
  }
  int status = 0;
  {
    GlDrawer drawer;
    // The picture has the asked size whatever the window system made of the window.
    OffscreenTarget target(options.width, options.height);
    if (!target.complete()) {
      err << "outposts: the GL driver cannot draw a " << options.width << "x" << options.height << " picture\n";
      return 1;
    }
    EventPump pump(*game, [&options] {
      return ScreenMetrics{{options.width, options.height}, {options.width, options.height}};
    });
    game->setDrawer([&drawer, &target](Game& g) {
      target.bind();
      drawer.draw(g);
    });
    game->loadScene(options.scene);
    ScriptPlayer player(std::move(parsed.commands), scriptHooksFor(*game));
    const bool scripted = !options.scriptPath.empty();
    game->tick(kFrameSeconds);  // the scene as it first shows, before any input
    for (int frame = 1; frame < options.frames && !game->quitRequested(); ++frame) {
      game->input().beginFrame();
      pump.pump();  // keeps the window system answered; the hidden window gets no input
      if (scripted && player.status() == ScriptPlayer::Status::Running) {
        if (player.step(game->input(), static_cast<float>(kFrameSeconds)) == ScriptPlayer::Status::Failed) {
          err << options.scriptPath << ": " << player.error() << '\n';
          status = 1;
          break;
        }
      }
      game->tick(kFrameSeconds);
    }
    if (status == 0) {
      std::vector<uint8_t> rgba = target.readPixels();
      if (!writePng(options.outPath, options.width, options.height, rgba, error)) {
        err << error << '\n';
        status = 1;
      } else {
        out << options.outPath << std::endl;
      }
    }
    game->setDrawer({});
  }
  return status;
}

}  // namespace outposts
