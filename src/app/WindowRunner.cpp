#include "app/WindowRunner.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/FrameOutputs.h"
#include "app/FramePacings.h"
#include "app/InputSources.h"
#include "app/MatchCommands.h"
#include "app/MatchPlay.h"
#include "app/NetMatchService.h"
#include "app/ReplayFolder.h"
#include "app/ReplayCommand.h"
#include "app/ReplayPlayback.h"
#include "app/ReplayWindow.h"
#include "app/SessionRecording.h"
#include "app/Session.h"
#include "app/WindowedMatch.h"
#include "device/EventPump.h"
#include "device/FontFile.h"
#include "device/GlDrawer.h"
#include "device/SdlAudio.h"
#include "device/Window.h"
#include "game/SceneNames.h"
#include "platform/Game.h"
#include "platform/Log.h"
#include "platform/ReplayFile.h"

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

namespace {

// A benchmark aid: the start-up alone, from the launch to the first frame shown.
bool quitsAfterFirstFrame() {
  const char* value = std::getenv("OUTPOSTS_QUIT_AFTER_FIRST_FRAME");
  return value && *value && std::string(value) != "0";
}

SessionConfig frontEndConfig(const WindowedOptions& options, const std::string& scene, MatchService& matches,
                             std::ostream& out, std::ostream& err) {
  SessionConfig config;
  config.seed = options.seed;
  config.prefsPath = options.prefsPath;
  if (!scene.empty()) config.firstScene = scene;
  config.dev = options.dev;
  config.deviceServices = true;
  config.soundOpensLater = true;
  config.data = options.data;
  config.logEcho = options.log ? &err : nullptr;
  config.sceneLines = &out;
  config.matches = &matches;
  return config;
}

// Shows a shelved battle's replay in the game's window, heard through the game's sound
// device; what went wrong goes to the log.
void watchShelved(const std::filesystem::path& file, Window& window, SdlAudio* audio, const WindowedOptions& options,
                  Log& log) {
  const ReplayRead read = readReplayFile(file.string());
  if (!read.replay) {
    log.write("The replay cannot be watched: " + read.fault);
    return;
  }
  ReplayOptions watch;
  watch.file = file.string();
  watch.data = options.data;
  watch.log = options.log;
  std::ostringstream faults;
  watchReplayIn(window, audio, watch, *read.replay, faults);
  if (!faults.str().empty()) log.write("The replay: " + faults.str());
}

// Plays one session of the front end in `window` (opened by the first) until it ends or a
// match begins; every battle of it is recorded. The command's status, or -1 when a match
// began.
int playFrontEnd(const WindowedOptions& options, const std::string& scene, bool first, NetMatchService& matches,
                 std::unique_ptr<Window>& window, std::ostream& out, std::ostream& err) {
  SessionConfig config = frontEndConfig(options, scene, matches, out, err);
  // Every battle's replay joins the player's shelf (none without a home folder to hold it).
  ReplayFolder* shelf = nullptr;
  if (const std::filesystem::path folder = playerReplayFolder(); !folder.empty()) {
    auto made = std::make_unique<ReplayFolder>(folder);
    shelf = made.get();
    config.replays = std::move(made);
  }
  Session session(std::move(config), err);
  if (shelf) shelf->attachLog(session.game().log());
  if (first && !session.checkFirstScene(err)) return 2;
  if (!window) {
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    window = openWindow(windowOptions, err);
    if (!window) return 1;
  }
  GlDrawer drawer;
  // Asked again at every resize and move to another display, so the display's DPI follows
  // the window.
  const float density = options.density;
  EventPump pump(session.game(), [&window, density] {
    return ScreenMetrics{window->sizeInPoints(), window->sizeInPixels(),
                         density > 0.0f ? density : window->displayDensity()};
  });
  pump.setFullscreenToggle([&window] { window->setFullscreen(!window->fullscreen()); });
  pump.setExposedHandler([&drawer] { drawer.redrawNext(); });
  DeviceInput input(pump);
  SessionRecording::Setup setup = recordingSetupFor(session);
  if (shelf)
    setup.battleEnded = [shelf](const RecordedBattle& battle, const std::string& replay) {
      shelf->add(replay, battle.header.scene);
    };
  SessionRecording recording(session.game(), std::move(setup));
  RecordingInput recorded(input, recording);
  DisplayPacing pacing(session.game(), *window);
  WindowOutput output(session.game(), *window, drawer, true, !options.wholeFrames);
  // The sound device opens once the player sees the game: opening it can take longer than
  // everything else the first frame needs.
  output.afterFirstFrame([&session, quits = quitsAfterFirstFrame()](Game& game) {
    if (SdlAudio* audio = session.deviceAudio()) audio->open();
    if (quits) game.quit();
  });
  // The results panel's Watch replay stops the session's frames while its battle's replay
  // plays in the window; then the game goes on where it was.
  for (;;) {
    session.run(recorded, pacing, output, [&] { return matches.started() || (shelf && shelf->watchAsked()); });
    if (!shelf || !shelf->watchAsked()) break;
    watchShelved(shelf->takeWatchRequest(), *window, session.deviceAudio(), options, session.game().log());
  }
  recording.finish();
  if (!recording.error().empty()) session.game().log().write("The session's recording failed: " + recording.error());
  if (!options.record.empty())
    if (const std::string fault = writeChosenReplay(recording, options.record); !fault.empty()) {
      err << fault << '\n';
      return 1;
    }
  return matches.started() ? -1 : 0;
}

}  // namespace

int runWindowed(const WindowedOptions& options, std::ostream& out, std::ostream& err) {
  // Made before any session and so gone after it: a game's sound closes before the window
  // quits SDL. The match service outlives the front end's game too: a match begun there is
  // played on its connection in a game of its own, then the front end comes back.
  std::unique_ptr<Window> window;
  NetMatchService matches(DataFolder::shipped(options.data.root), kDefaultMatchPort);
  std::string scene = options.scene;
  for (bool first = true;; first = false) {
    if (const int status = playFrontEnd(options, scene, first, matches, window, out, err); status >= 0)
      return status;
    MatchPlayOptions play;
    play.data = DataFolder::shipped(options.data.root);
    play.prefsPath = options.prefsPath;
    play.log = options.log;
    const WindowedMatchEnd end = playMatchIn(*window, *matches.connection(), play, out, err);
    matches.matchOver(end.status == 0 ? "" : end.next, end.battleOver);
    if (end.windowClosed) return 0;
    scene = end.status == 0 && !end.next.empty() ? end.next : std::string(scene::kPlayWithFriends);
  }
}

}  // namespace outposts
