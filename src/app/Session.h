// Session: one run of the game, the same for every mode. It builds the Game (seed, store,
// services, scenes), checks and loads the first scene and runs frames until its stop rule
// holds; `play`, `play --headless`, `shot` and `sim` differ only in the policies they give
// run() (SessionPolicies.h).
//
// Owned by the command that runs it, on its thread. A run that draws owns its window
// beyond the session: the game (and its sound) must close before the window quits SDL.
//
// One frame of run(), in this order:
//   1. stop       the game has quit, or the stop rule holds: the run ends
//   2. pacing     the coming frame's real length
//   3. input      Input::beginFrame(), then the input source fills the frame (or ends it)
//   4. tick       FrameOutput::beforeTick, Game::tick (which draws), FrameOutput::afterTick
// The first frame of a session has no stop check and no input: the scene shows as it first
// is before the player does anything, as on a screen.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/SessionPolicies.h"
#include "platform/DataFolder.h"
#include "platform/PrefStore.h"
#include "platform/Services.h"
#include "scenes/SceneList.h"  // MapFileScene

namespace outposts {

class Game;
class MatchService;
class PrefStore;
class SceneCatalogue;
class SdlAudio;

struct SessionConfig {
  uint64_t seed = 1;
  std::string prefsPath;        // "" the default store; ":memory:" a store in memory
  std::unique_ptr<PrefStore> prefs;  // the store itself, in place of prefsPath (a replay's)
  std::optional<std::string> firstScene;  // by name; none: the data's map file, else build position 0
  bool dev = false;             // developer switches (DeveloperOptions)
  // The desktop's services: sound through the mixer, the checked address opener and adverts
  // that only log. Off: the engine's recording stand-ins, and nothing opens a sound device.
  bool deviceServices = false;
  bool opensAddresses = true;  // with deviceServices: false, links are only recorded (playback)
  // With deviceServices: the sound device opens when deviceAudio()->open() is called (a
  // window's, once its first frame is shown), not with the game (SdlAudio::Opening).
  bool soundOpensLater = false;
  // Without deviceServices, the sound to play through (a device lent by another session's
  // game); null: the engine's recording stand-in.
  std::unique_ptr<AudioPlayback> audio;
  std::unique_ptr<ReplayShelf> replays;  // where the game's "keep this battle" goes; null: nowhere
  std::ostream* logEcho = nullptr;     // where the engine log is echoed; null: nowhere
  std::ostream* sceneLines = nullptr;  // where "scene: NAME" goes at each scene change
  // Where the game's own scenes, its link table and its pages are read from, with the
  // player's maps and levels and the map file of --map (platform/DataFolder.h).
  DataFolder data;
  // Fills the scene catalogue; null: the game's own scenes, from `data`.
  std::function<void(SceneCatalogue&)> scenes;
  // Scenes put in the catalogue before the game's own, each taking its name's place (a
  // network match's map sent by its host); null: none. Not used with `scenes`.
  std::function<void(SceneCatalogue&)> firstScenes;
  // Network play for the front end (not owned; it outlives the session); null: none.
  MatchService* matches = nullptr;
  // The screen the game lays out for until a device measures its own: the whole run when
  // nothing draws. Pixels, and pixels per point.
  int screenWidth = 1280;
  int screenHeight = 720;
  float density = 1.0f;
};

// How a run ended.
struct SessionEnd {
  enum class Reason {
    Stopped,     // the stop rule held
    Quit,        // the game asked to quit
    InputEnded,  // the input source had no more (a script's end, a closed window)
    Failed,      // the input source failed; `error` says how
  };
  Reason reason = Reason::Stopped;
  std::string error;
};

class Session {
 public:
  // Opens the store (a damaged file moved aside, or why progress will not be saved, is told
  // on `err`), makes the game with its services, echoes its log, registers the scenes and
  // shows the store's notice when progress will not be saved.
  Session(SessionConfig config, std::ostream& err);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  Game& game() { return *game_; }
  // The device's sound of a session with deviceServices; null without.
  SdlAudio* deviceAudio() { return deviceAudio_; }
  // How it was made (its store and shelf moved into the game).
  const SessionConfig& config() const { return config_; }

  // Whether the first scene is in the catalogue (always, for build position 0) and its file
  // passes its check; if not, why, one line on `err` (the command then exits with status 2).
  // A scene whose file was left out at start-up is named with that file's fault, and so is
  // a refused map file of the data (--map).
  bool checkFirstScene(std::ostream& err) const;
  // The first scene's name; "" for build position 0.
  std::string firstScene() const { return config_.firstScene.value_or(""); }

  // Loads the first scene and plays the first frame, before any input. run() does this
  // itself when it has not been done; a command calls it first to look at the scene.
  void showFirstFrame(FramePacing& pacing, FrameOutput& output);
  // Frames until the game quits, `stop` holds or the input ends or fails.
  SessionEnd run(InputSource& input, FramePacing& pacing, FrameOutput& output, const StopRule& stop);

  uint64_t frames() const { return frames_; }           // ticked so far, the first included
  double playedSeconds() const { return played_; }      // real seconds of those frames

 private:
  void tick(double frameSeconds, FrameOutput& output);

  SessionConfig config_;
  std::unique_ptr<Game> game_;
  SdlAudio* deviceAudio_ = nullptr;  // owned by the game
  MapFileScene mapFile_;  // what the scene list made of the data's map file
  uint64_t frames_ = 0;
  double played_ = 0.0;
};

// The store for --prefs PATH ("" the default location, ":memory:" none on disk); reports
// on `err` a damaged file that was moved aside, or why progress will not be saved (a file
// the game cannot write gives a store in memory, and the game shows a notice). Never null.
std::unique_ptr<PrefStore> openPrefsFor(const std::string& path, std::ostream& err);

}  // namespace outposts
