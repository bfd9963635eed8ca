#include "app/ShotCommand.h"

#include "app/OptionChecks.h"
#include "device/Window.h"

namespace outposts {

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
  shot->add_option_function<std::string>(
          "--window",
          [&options](const std::string& size) { parseWindowSize(size, options.width, options.height); },
          "Picture size WxH in pixels (default 1280x720)")
      ->check(windowSizeCheck("picture"));
  shot->add_flag("--log", options.log, "Write the engine log to standard error");
  shot->add_flag("--stats", options.stats, "Print update and drawing times and draw calls per frame");
  shot->add_option("--columns", options.columns,
                   "Keep this many columns marching between the bases of a conquest map (for measuring)")
      ->check(wholeNumberCheck(0, kMostColumns, "columns"));
  return shot;
}

}  // namespace outposts
