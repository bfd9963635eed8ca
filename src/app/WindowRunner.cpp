#include "app/WindowRunner.h"

#include <iostream>
#include <memory>
#include <vector>

#include "app/FrameOutputs.h"
#include "app/FramePacings.h"
#include "app/InputSources.h"
#include "app/Session.h"
#include "battle/baseManager.h"
#include "battle/pathManager.h"
#include "battle/troopMover.h"
#include "battle/UnitLedger.h"
#include "device/EventPump.h"
#include "device/GlDrawer.h"
#include "device/Window.h"
#include "platform/Game.h"

namespace outposts {

std::unique_ptr<Window> openWindow(const WindowOptions& options, std::ostream& err) {
  WindowFault fault;
  std::unique_ptr<Window> window = Window::open(options, fault);
  if (window) return window;
  if (fault.kind == WindowFault::Kind::NoDisplay)
    err << "outposts: no display (" << fault.message << "); use --headless to play without a window\n";
  else
    err << "outposts: " << fault.message << '\n';
  return nullptr;
}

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
  // Made before the session and so gone after it: the game's sound closes before the
  // window quits SDL.
  std::unique_ptr<Window> window;
  SessionConfig config;
  config.seed = options.seed;
  config.prefsPath = options.prefsPath;
  if (!options.scene.empty()) config.firstScene = options.scene;
  config.dev = options.dev;
  config.deviceServices = true;
  config.logEcho = options.log ? &err : nullptr;
  config.sceneLines = &out;
  Session session(std::move(config), err);
  if (!session.checkFirstScene(err)) return 2;
  WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen;
  window = openWindow(windowOptions, err);
  if (!window) return 1;

  GlDrawer drawer;
  EventPump pump(session.game(), [&window] { return ScreenMetrics{window->sizeInPoints(), window->sizeInPixels()}; });
  DeviceInput input(pump);
  DisplayPacing pacing(window->hasVsync());
  WindowOutput output(session.game(), *window, drawer);
  session.run(input, pacing, output, {});
  return 0;
}

}  // namespace outposts
