/*
 * Runs one scene for a set number of frames in a hidden window and writes the last picture to a
 * PNG. addShotCommand binds command line options to a ShotOptions, and runShot turns that into a
 * Session, a window and the GL objects. playShot then stacks the input sources and runs the
 * session, with the OffscreenOutput gathering both the picture and the timings. Cheap refusals
 * come first, the script and the scene before a window is opened, and what was measured is printed
 * after the run.
 */
#include "app/ShotCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "app/FrameOutputs.h"
#include "app/FramePacings.h"
#include "app/InputSources.h"
#include "app/OptionChecks.h"
#include "app/Session.h"
#include "app/WindowRunner.h"
#include "device/EventPump.h"
#include "device/GlDrawer.h"
#include "device/GlReadback.h"
#include "device/PngWriter.h"
#include "device/Window.h"
#include "platform/Game.h"
#include "platform/LayoutCheck.h"
#include "platform/Script.h"
#include "scenes/BattleScenario.h"

namespace outposts {

namespace {

// Keeps `count` columns marching (the battle scenario's MarchingColumns) after what the
// source it holds gave each frame; start() sends the first of them, after the first frame.
class ColumnsKeptMarching final : public InputSource {
 public:
  ColumnsKeptMarching(InputSource& source, int count) : source_(source), columns_(count) {}

  // False when the scene has too few routes to send them all along.
  bool start(Game& game) { return columns_.keepMarching(game) >= columns_.count(); }
  // The held source goes first, so the columns are topped up on a frame whose own input is already
  // in. Once it says Ended or Failed no more orders are given, and its status goes on unchanged.
  Status fill(Game& game, double frameSeconds) override {
    const Status status = source_.fill(game, frameSeconds);
    if (status == Status::Playing) columns_.keepMarching(game);
    return status;
  }
  // Sending columns never makes fill() fail by itself, so a fault can only be the held source's.
  std::string error() const override { return source_.error(); }

 private:
  // Held by reference: the source must outlive this object, as the locals of playShot do.
  InputSource& source_;
  MarchingColumns columns_;
};

// Median and 99th percentile of a list of durations, in milliseconds.
std::string percentiles(std::vector<double> values) {
  // Without this, size() - 1 below would wrap round to a huge index and at() would read past the
  // end.
  if (values.empty()) return "none";
  std::sort(values.begin(), values.end());
  auto at = [&](double q) {
    // Nearest rank, counted from 0: with 120 values the median is ceil(60) - 1 = 59 and the 99th
    // percentile ceil(118.8) - 1 = 118, the second largest. No values are averaged, so each figure
    // is one that was measured.
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(std::ceil(q * static_cast<double>(values.size()))) - (q > 0 ? 1 : 0));
    return values[i];
  };
  char line[96];
  std::snprintf(line, sizeof line, "median %.2f ms, 99th percentile %.2f ms", at(0.5), at(0.99));
  return line;
}

void printLayout(Game& game, std::ostream& out) {
  const Screen& screen = game.screen();
  const std::vector<std::string> faults = layoutFaults(game, layoutRulesFor(screen));
  // Reads "no faults", "1 fault" or "2 faults": only a count of exactly one takes the singular.
  out << "layout: " << (faults.empty() ? std::string("no") : std::to_string(faults.size()))
      << (faults.size() == 1 ? " fault" : " faults") << " on the " << screen.width << "x" << screen.height
      << " screen at density " << screen.dpiScale << '\n';
  for (const std::string& fault : faults) out << "layout: " << fault << '\n';
}

void printStats(const FrameTimings& timings, size_t objects, std::ostream& out) {
  // A copy, because sorting would otherwise reorder the timings, which are const here.
  std::vector<double> drawCalls = timings.drawCalls;
  std::sort(drawCalls.begin(), drawCalls.end());
  out << "frames: " << timings.updateMs.size() << ", objects: " << objects << '\n'
      << "update: " << percentiles(timings.updateMs) << '\n'
      << "drawing: " << percentiles(timings.drawMs) << '\n'
      << "draw calls per frame: median " << (drawCalls.empty() ? 0.0 : drawCalls[drawCalls.size() / 2])
      << ", most " << (drawCalls.empty() ? 0.0 : drawCalls.back()) << std::endl;
}

// The frames of a shot into `output`; its input the hidden window's events (which keep the
// window system answered: the window gets no input), the script and the columns.
SessionEnd playShot(Session& session, const ShotOptions& options, std::vector<ScriptCommand> commands,
                    EventPump& pump, OffscreenOutput& output, std::ostream& err) {
  DeviceInput device(pump);
  PlayOn window(device);
  ScriptInput script(session.game(), std::move(commands), options.scriptPath);
  PlayOn scripted(script);
  NoInput unscripted;
  // The two sources are different types, so the conditional needs one side cast to the base
  // pointer. An empty script path picks the source without input.
  InputList input{&window, options.scriptPath.empty() ? static_cast<InputSource*>(&unscripted) : &scripted};
  ColumnsKeptMarching columns(input, options.columns);
  FixedPacing pacing;
  session.showFirstFrame(pacing, output);  // the scene as it first shows, before any input
  // Too few routes is only a warning: the run goes on with the columns source all the same.
  if (options.columns > 0 && !columns.start(session.game()))
    err << "outposts: the scene has no routes to send " << options.columns << " columns along\n";
  const auto frames = static_cast<uint64_t>(options.frames);
  // With no columns asked for, the wrapper is left out and the list is played directly. The stop
  // rule compares the session's own frame count, so it ends at the asked number even when the
  // script is shorter or longer.
  return session.run(options.columns > 0 ? static_cast<InputSource&>(columns) : input, pacing, output,
                     [&session, frames] { return session.frames() >= frames; });
}

}  // namespace

// The options are bound by reference and filled when `app` parses, so `options` must live until
// then. An option not given leaves the default from ShotOptions.
CLI::App* addShotCommand(CLI::App& app, ShotOptions& options) {
  CLI::App* shot = app.add_subcommand("shot", "Play a scene in a hidden window and save its last frame as a PNG");
  shot->add_option("--scene", options.scene, "Scene to play (required without --map)")->check(sceneNameCheck());
  shot->add_option("--frames", options.frames, "Frames to play, 1/60 s each (default 120)")
      ->check(wholeNumberCheck(1, kMostFrames, "frames"));
  shot->add_option("--script", options.scriptPath, "Script of taps, clicks and keys to play")
      ->check(CLI::ExistingFile);
  shot->add_option("--out", options.outPath, "The PNG file to write")->required();
  shot->add_option("--seed", options.seed, "Seed of the random source")->check(seedCheck());
  shot->add_option("--prefs", options.prefsPath, "Preference store file (default: one in memory)");
  // One text sets two fields, "800x600" giving width 800 and height 600, hence a function instead
  // of a bound variable. The check runs before it, so a refused size never reaches the parser.
  shot->add_option_function<std::string>(
          "--window",
          [&options](const std::string& size) { parseWindowSize(size, options.width, options.height); },
          "Picture size WxH in pixels (default 1280x720)")
      ->check(windowSizeCheck("picture"));
  shot->add_option("--density", options.density, "Interface pixels per point (default 1)")->check(densityCheck());
  shot->add_flag("--log", options.log, "Write the engine log to standard error");
  shot->add_flag("--stats", options.stats, "Print update and drawing times and draw calls per frame");
  shot->add_flag("--layout", options.layout,
                 "Print what is wrong with the last frame's layout: buttons off the screen or over each other, "
                 "texts out of their boxes");
  shot->add_option("--columns", options.columns,
                   "Keep this many columns marching between the bases of a conquest map (for measuring)")
      ->check(wholeNumberCheck(0, kMostColumns, "columns"));
  return shot;
}

// Returns 2 for a refused script or scene, 1 for a failure of the window, drawing, playing or
// writing, and 0 once the picture is saved.
int runShot(const ShotOptions& options, std::ostream& out, std::ostream& err) {
  ScriptParseResult parsed = options.scriptPath.empty() ? parseScript("") : readScriptFile(options.scriptPath);
  if (!parsed.ok) {
    err << options.scriptPath << ": " << parsed.error << '\n';
    return 2;
  }
  // Made before the session and so gone after it: the game's sound closes before the
  // window quits SDL.
  std::unique_ptr<Window> window;
  SessionConfig config;
  config.seed = options.seed;
  config.prefsPath = options.prefsPath;
  // Left unset without --scene, so that the session can take its first scene from the data.
  if (!options.scene.empty()) config.firstScene = options.scene;
  config.deviceServices = true;
  config.data = options.data;
  config.logEcho = options.log ? &err : nullptr;
  Session session(std::move(config), err);
  if (!session.checkFirstScene(err)) return 2;
  // Without --scene, the data's map file (--map); a shot has no build position 0 to fall to.
  if (session.firstScene().empty()) {
    err << "outposts shot: no scene to play; give --scene NAME or --map FILE\n";
    return 2;
  }
  WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.hidden = true;
  window = openWindow(windowOptions, err);
  if (!window) return 1;

  // GL calls need a current context, so the drawer and the target come after the window; declared
  // later, they are also destroyed before it.
  GlDrawer drawer;
  // The picture has the asked size whatever the window system made of the window.
  OffscreenTarget target(options.width, options.height);
  if (!target.complete()) {
    err << "outposts: the GL driver cannot draw a " << options.width << "x" << options.height << " picture\n";
    return 1;
  }
  // Both sizes are the picture's, not the window's, so the game lays itself out for the pixels
  // that will be saved.
  EventPump pump(session.game(), [&options] {
    return ScreenMetrics{{options.width, options.height}, {options.width, options.height}, options.density};
  });
  OffscreenOutput output(session.game(), drawer, target, options.stats);
  const SessionEnd end = playShot(session, options, std::move(parsed.commands), pump, output, err);
  if (end.reason == SessionEnd::Reason::Failed) err << end.error << '\n';
  // Printed even when playing failed, covering the frames that were timed; the layout and the
  // picture are left out then.
  if (options.stats) printStats(output.timings(), session.game().objectCount(), out);
  if (end.reason == SessionEnd::Reason::Failed) return 1;
  if (options.layout) printLayout(session.game(), out);
  std::string error;
  if (!writePng(options.outPath, options.width, options.height, output.picture(), error)) {
    err << error << '\n';
    return 1;
  }
  // Reached only after the file is written, so the path on `out` means there is a picture to open.
  out << options.outPath << std::endl;
  return 0;
}

}  // namespace outposts
