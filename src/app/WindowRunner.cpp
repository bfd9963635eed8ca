#include "app/WindowRunner.h"

#include "results/DeveloperOptions.h"

#include <iostream>
#include <memory>
#include <vector>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/HeadlessRunner.h"
#include "battle/baseManager.h"
#include "battle/pathManager.h"
#include "battle/troopMover.h"
#include "battle/UnitLedger.h"
#include "device/EventPump.h"
#include "device/FontFile.h"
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

// Whether the first scene cannot be played: a refused map file of the data (--map) or a
// `scene` missing from the catalogue; if so, why, on `err`. `scene` becomes the first scene
// ("" build position 0).
bool refuseFirstScene(Game& game, const MapFileScene& mapFile, std::string& scene, std::ostream& err) {
  if (!mapFile.fault.empty()) {
    err << mapFile.fault << '\n';
    return true;
  }
  if (scene.empty()) scene = mapFile.scene;
  if (scene.empty()) return false;
  const std::string missing = game.scenes().whyMissing(scene);
  if (missing.empty()) return false;
  err << missing << '\n';
  return true;
}

// A game with the desktop's services: SDL_mixer sound, the checked address opener (of the
// game's own pages in the data folder) and adverts that only log. Their early lines (no
// audio device, say) reach the log once it echoes, so `--log` shows them. `mapFile` gets
// what the scene list made of the data's map file.
std::unique_ptr<Game> makeGame(uint64_t seed, const std::string& prefsPath, bool log, const DataFolder& data,
                               MapFileScene& mapFile, std::ostream& err) {
  GameConfig config;
  config.seed = seed;
  config.prefs = openPrefsFor(prefsPath, err);
  auto audio = std::make_unique<SdlAudio>();
  auto opener = std::make_unique<SdlAddressOpener>(data.docs());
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
  mapFile = registerScenes(*game, data);
  showStoreNotice(*game);
  if (const std::string line = missingFontLine(); !line.empty()) err << line << '\n';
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

int keepColumnsMarching(Game& game, int count, size_t& next) {
  std::vector<Object*> bases = game.findAllWithTag("Base");
  std::vector<std::pair<Object*, Object*>> routes;  // sender, target
  for (Object* sender : bases) {
    const baseManager* from = sender->get<baseManager>();
    if (!from) continue;
    for (const ObjectRef& ref : from->pathsToNodesInReach) {
      const pathManager* route = ref.get() ? ref.get()->get<pathManager>() : nullptr;
      if (!route) continue;
      for (Object* target : bases)
        if (const baseManager* to = target->get<baseManager>(); to && to->nodeID == route->toNodeID)
          routes.emplace_back(sender, target);
    }
  }
  if (routes.empty()) return 0;
  int sent = static_cast<int>(game.findAllWithTag("Troop").size());
  for (int i = sent; i < count; ++i) {
    auto [sender, target] = routes[next++ % routes.size()];
    baseManager* from = sender->get<baseManager>();
    if (from->baseCurrentPopulation < kMeasuringColumnUnits) {
      // The run's own reserve: the launch then takes units the base really holds.
      game.shared<UnitLedger>().broughtIn += kMeasuringColumnUnits - from->baseCurrentPopulation;
      from->baseCurrentPopulation = kMeasuringColumnUnits;
    }
    if (launchColumn(game, from->troops, *sender, *target, troopSideOf(from->baseAlliance), kMeasuringColumnUnits))
      ++sent;
  }
  return sent;
}

int runWindowed(const WindowedOptions& options, std::ostream& out, std::ostream& err) {
  MapFileScene mapFile;
  std::unique_ptr<Game> game = makeGame(options.seed, options.prefsPath, options.log, options.data, mapFile, err);
  game->shared<DeveloperOptions>().enabled = options.dev;
  std::string first = options.scene;
  if (refuseFirstScene(*game, mapFile, first, err)) return 2;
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
    if (first.empty())
      game->loadScene(0);
    else
      game->loadScene(first);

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
  MapFileScene mapFile;
  std::unique_ptr<Game> game = makeGame(options.seed, options.prefsPath, options.log, options.data, mapFile, err);
  std::string first = options.scene;
  if (refuseFirstScene(*game, mapFile, first, err)) return 2;
  if (first.empty()) {
    err << "outposts shot: no scene to play; give --scene NAME or --map FILE\n";
    return 2;
  }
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
    game->loadScene(first);
    ScriptPlayer player(std::move(parsed.commands), scriptHooksFor(*game));
    const bool scripted = !options.scriptPath.empty();
    game->tick(kFrameSeconds);  // the scene as it first shows, before any input
    size_t nextRoute = 0;
    if (options.columns > 0 && keepColumnsMarching(*game, options.columns, nextRoute) < options.columns)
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
      if (options.columns > 0) keepColumnsMarching(*game, options.columns, nextRoute);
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
