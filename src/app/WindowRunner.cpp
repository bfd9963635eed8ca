#include "app/WindowRunner.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "app/FrameOutputs.h"
#include "app/FramePacings.h"
#include "app/InputSources.h"
#include "app/ReplayFolder.h"
#include "app/ReplayPlayback.h"
#include "app/SessionRecording.h"
#include "app/Session.h"
#include "device/EventPump.h"
#include "device/FontFile.h"
#include "device/GlDrawer.h"
#include "device/Window.h"
#include "platform/Game.h"

namespace outposts {

std::unique_ptr<Window> openWindow(const WindowOptions& options, std::ostream& err) {
  if (const std::string line = missingFontLine(); !line.empty()) err << line << '\n';
  WindowFault fault;
  std::unique_ptr<Window> window = Window::open(options, fault);
  if (window) return window;
  if (fault.kind == WindowFault::Kind::NoDisplay)
    err << "outposts: no display (" << fault.message << "); use --headless to play without a window\n";
  else
    err << "outposts: " << fault.message << '\n';
  return nullptr;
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
  config.data = options.data;
  config.logEcho = options.log ? &err : nullptr;
  config.sceneLines = &out;
  // Every battle's replay joins the player's shelf (none without a home folder to hold it).
  ReplayFolder* shelf = nullptr;
  if (const std::filesystem::path folder = playerReplayFolder(); !folder.empty()) {
    auto made = std::make_unique<ReplayFolder>(folder);
    shelf = made.get();
    config.replays = std::move(made);
  }
  Session session(std::move(config), err);
  if (shelf) shelf->attachLog(session.game().log());
  if (!session.checkFirstScene(err)) return 2;
  WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen;
  window = openWindow(windowOptions, err);
  if (!window) return 1;

  GlDrawer drawer;
  // Asked again at every resize and move to another display, so the display's DPI follows
  // the window.
  const float density = options.density;
  EventPump pump(session.game(), [&window, density] {
    return ScreenMetrics{window->sizeInPoints(), window->sizeInPixels(),
                         density > 0.0f ? density : window->displayDensity()};
  });
  pump.setFullscreenToggle([&window] { window->setFullscreen(!window->fullscreen()); });
  DeviceInput input(pump);
  SessionRecording::Setup setup = recordingSetupFor(session);
  if (shelf)
    setup.battleEnded = [shelf](const RecordedBattle& battle, const std::string& replay) {
      shelf->add(replay, battle.header.scene);
    };
  SessionRecording recording(session.game(), std::move(setup));
  RecordingInput recorded(input, recording);
  DisplayPacing pacing(window->hasVsync());
  WindowOutput output(session.game(), *window, drawer);
  session.run(recorded, pacing, output, {});
  recording.finish();
  if (!recording.error().empty()) session.game().log().write("The session's recording failed: " + recording.error());
  if (!options.record.empty())
    if (const std::string fault = writeChosenReplay(recording, options.record); !fault.empty()) {
      err << fault << '\n';
      return 1;
    }
  return 0;
}

}  // namespace outposts
