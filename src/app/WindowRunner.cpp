#include "app/WindowRunner.h"

#include "results/DeveloperOptions.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/HeadlessRunner.h"
#include "device/EventPump.h"
#include "device/GlDrawer.h"
#include "device/GlReadback.h"
#include "device/PngWriter.h"
#include "device/SdlAddressOpener.h"
#include "device/SdlAudio.h"
#include "device/Window.h"
#include "frontend/StoreNotice.h"
#include "platform/Game.h"
#include "platform/Physics.h"
#include "platform/PrefStore.h"
#include "platform/Script.h"
#include "scenes/BattleScenario.h"
#include "scenes/SceneList.h"

namespace outposts {

namespace {

// Only a missing display points to --headless; a window too large for the display, or one
// the system refuses, is named as it is.
void reportNoWindow(const WindowFault& fault, std::ostream& err) {
  if (fault.kind == WindowFault::Kind::NoDisplay)
    err << "outposts: no display (" << fault.message << "); use --headless to play without a window\n";
  else
    err << "outposts: " << fault.message << '\n';
}

// Whether `scene` is missing from the catalogue; if it is, why, on `err`.
bool refuseMissingScene(Game& game, const std::string& scene, std::ostream& err) {
  const std::string missing = game.scenes().whyMissing(scene);
  if (missing.empty()) return false;
  err << missing << '\n';
  return true;
}

// The game's own pages (manual, credits, licence) sit beside its assets.
std::filesystem::path docsFolder() { return std::filesystem::path(OUTPOSTS_ASSET_DIR).parent_path() / "docs"; }

// A game with the desktop's services: SDL_mixer sound, the checked address opener and
// adverts that only log. Their early lines (no audio device, say) reach the log once it
// echoes, so `--log` shows them.
std::unique_ptr<Game> makeGame(uint64_t seed, const std::string& prefsPath, bool log, std::ostream& err) {
  GameConfig config;
  config.seed = seed;
  config.prefs = openPrefsFor(prefsPath, err);
  auto audio = std::make_unique<SdlAudio>();
  auto opener = std::make_unique<SdlAddressOpener>(docsFolder());
  auto adverts = std::make_unique<DesktopAdverts>();
  SdlAudio& audioRef = *audio;
  SdlAddressOpener& openerRef = *opener;
  DesktopAdverts& advertsRef = *adverts;
  config.audio = std::move(audio);
  config.addressOpener = std::move(opener);
  config.adverts = std::move(adverts);
  auto game = std::make_unique<Game>(std::move(config));
  if (log) game->log().setEcho(&err);
  audioRef.attachLog(game->log());
  openerRef.attachLog(game->log());
  advertsRef.attachLog(game->log());
  registerScenes(game->scenes());
  showStoreNotice(*game);
  return game;
}

ScreenMetrics measure(const Window& window) { return {window.sizeInPoints(), window.sizeInPixels()}; }

// Median and 99th percentile of a list of durations, in milliseconds.
std::string percentiles(std::vector<double> values) {
  if (values.empty()) return "none";
  std::sort(values.begin(), values.end());
  auto at = [&](double q) {
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(std::ceil(q * static_cast<double>(values.size()))) - (q > 0 ? 1 : 0));
    return values[i];
  };
  char line[96];
  std::snprintf(line, sizeof line, "median %.2f ms, 99th percentile %.2f ms", at(0.5), at(0.99));
  return line;
}

double secondsNow() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

int runWindowed(const WindowedOptions& options, std::ostream& out, std::ostream& err) {
  std::unique_ptr<Game> game = makeGame(options.seed, options.prefsPath, options.log, err);
  game->shared<DeveloperOptions>().enabled = options.dev;
  if (!options.scene.empty() && refuseMissingScene(*game, options.scene, err)) return 2;
  WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen;
  WindowFault fault;
  std::unique_ptr<Window> window = Window::open(windowOptions, fault);
  if (!window) {
    reportNoWindow(fault, err);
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
  game.reset();  // its sound closes before the window quits SDL
  return 0;
}

int runShot(const ShotOptions& options, std::ostream& out, std::ostream& err) {
  ScriptParseResult parsed = options.scriptPath.empty() ? parseScript("") : readScriptFile(options.scriptPath);
  if (!parsed.ok) {
    err << options.scriptPath << ": " << parsed.error << '\n';
    return 2;
  }
  std::unique_ptr<Game> game = makeGame(options.seed, options.prefsPath, options.log, err);
  if (refuseMissingScene(*game, options.scene, err)) return 2;
  WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.hidden = true;
  WindowFault fault;
  std::unique_ptr<Window> window = Window::open(windowOptions, fault);
  if (!window) {
    reportNoWindow(fault, err);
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
    double drawSeconds = 0.0;  // of the frame being ticked
    game->setDrawer([&drawer, &target, &drawSeconds, &options](Game& g) {
      const double start = options.stats ? secondsNow() : 0.0;
      target.bind();
      drawer.draw(g);
      if (options.stats) {
        glFinish();  // the driver's work belongs to the drawing
        drawSeconds = secondsNow() - start;
      }
    });
    game->loadScene(options.scene);
    ScriptPlayer player(std::move(parsed.commands), scriptHooksFor(*game));
    const bool scripted = !options.scriptPath.empty();
    game->tick(kFrameSeconds);  // the scene as it first shows, before any input
    MarchingColumns columns(options.columns);
    if (options.columns > 0 && columns.keepMarching(*game) < options.columns)
      err << "outposts: the scene has no routes to send " << options.columns << " columns along\n";
    std::vector<double> updateMs, drawMs, drawCalls;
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
      if (options.columns > 0) columns.keepMarching(*game);
      const double start = options.stats ? secondsNow() : 0.0;
      game->tick(kFrameSeconds);
      if (options.stats) {
        const double whole = secondsNow() - start;
        updateMs.push_back((whole - drawSeconds) * 1000.0);
        drawMs.push_back(drawSeconds * 1000.0);
        drawCalls.push_back(drawer.drawCalls());
      }
    }
    if (options.stats) {
      std::sort(drawCalls.begin(), drawCalls.end());
      out << "frames: " << updateMs.size() << ", objects: " << game->objectCount() << '\n'
          << "update: " << percentiles(updateMs) << '\n'
          << "drawing: " << percentiles(drawMs) << '\n'
          << "draw calls per frame: median " << (drawCalls.empty() ? 0.0 : drawCalls[drawCalls.size() / 2])
          << ", most " << (drawCalls.empty() ? 0.0 : drawCalls.back()) << std::endl;
    }
    if (status == 0) {
      std::vector<uint8_t> rgba = target.readPixels();
      std::string error;
      if (!writePng(options.outPath, options.width, options.height, rgba, error)) {
        err << error << '\n';
        status = 1;
      } else {
        out << options.outPath << std::endl;
      }
    }
    game->setDrawer({});
  }
  game.reset();  // its sound closes before the window quits SDL
  return status;
}

}  // namespace outposts
