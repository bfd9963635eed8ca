/*
 * Builds a game from a SessionConfig and drives it frame by frame through the policies given to
 * run(). The constructor moves the store, the shelf and the sound out of the config into the game,
 * then registers the scenes and settles which comes first, but loads none. Loading waits for
 * showFirstFrame(), so a command can call checkFirstScene() in between. Every frame, the first
 * too, goes through tick(), which keeps the counts.
 */
#include "app/Session.h"

#include <ostream>

#include "device/FontFile.h"
#include "art/Sounds.h"
#include "device/SdlAddressOpener.h"
#include "device/SdlAudio.h"
#include "device/TtfFontMetrics.h"
#include "frontend/StoreNotice.h"
#include "platform/Game.h"
#include "platform/PrefStore.h"
#include "game/DeveloperOptions.h"
#include "scenes/SceneList.h"

namespace outposts {

namespace {

// The desktop's services, made before the game; `attach` hands them its log once it is
// there, so their early lines (no audio device, say) reach it and, with --log, the echo.
std::function<void(Log&)> addDeviceServices(GameConfig& config, const DataFolder& data, bool opensAddresses,
                                            bool soundOpensLater, SdlAudio*& audioOut) {
  auto audio =
      std::make_unique<SdlAudio>(soundOpensLater ? SdlAudio::Opening::WhenAsked : SdlAudio::Opening::Now);
  audioOut = audio.get();
  auto adverts = std::make_unique<DesktopAdverts>();
  SdlAudio* audioRef = audio.get();
  SdlAddressOpener* openerRef = nullptr;
  DesktopAdverts* advertsRef = adverts.get();
  if (opensAddresses) {
    auto opener = std::make_unique<SdlAddressOpener>(data.docs());
    openerRef = opener.get();
    config.addressOpener = std::move(opener);
  }
  config.audio = std::move(audio);
  config.adverts = std::move(adverts);
  // Holds plain pointers to services the game owns by the time this is called, so it must not be
  // used after the game is gone. The opener's is null when addresses are not opened.
  return [audioRef, openerRef, advertsRef](Log& log) {
    audioRef->attachLog(log);
    if (openerRef) openerRef->attachLog(log);
    advertsRef->attachLog(log);
  };
}

}  // namespace

std::unique_ptr<PrefStore> openPrefsFor(const std::string& path, std::ostream& err) {
  if (path == ":memory:") return makeMemoryPrefStore();
  std::string file = path.empty() ? defaultPrefStorePath() : path;
  PrefStoreOpenResult opened = openSqlitePrefStore(file);
  // A message does not mean failure: it is told, and the store that came with it is still used.
  if (!opened.message.empty()) err << opened.message << '\n';
  return std::move(opened.store);
}

Session::Session(SessionConfig config, std::ostream& err) : config_(std::move(config)) {
  GameConfig gameConfig;
  gameConfig.seed = config_.seed;
  // A store given in the config wins over prefsPath, which is then not opened at all.
  gameConfig.prefs = config_.prefs ? std::move(config_.prefs) : openPrefsFor(config_.prefsPath, err);
  gameConfig.matches = config_.matches;
  // In every mode, drawn or not: texts are laid out as the screen draws them.
  auto fonts = std::make_unique<TtfFontMetrics>();
  // Asked before the metrics are moved away; the warning itself waits until the game has a log.
  const bool fontLoaded = fonts->loaded();
  gameConfig.fonts = std::move(fonts);
  gameConfig.replays = std::move(config_.replays);
  // Whether a sound still plays is counted in game time from the art's own clips, the same
  // with a sound device or without one, so a battle plays back as it was played.
  gameConfig.clipSeconds = [](const std::string& clip) { return soundSeconds(clip); };
  std::function<void(Log&)> attachDeviceLogs;
  if (config_.deviceServices)
    attachDeviceLogs = addDeviceServices(gameConfig, config_.data, config_.opensAddresses, config_.soundOpensLater,
                                         deviceAudio_);
  else
    gameConfig.audio = std::move(config_.audio);
  game_ = std::make_unique<Game>(std::move(gameConfig));
  // The echo is set before the device services get the log, so what they say on being attached is
  // echoed too.
  if (config_.logEcho) game_->log().setEcho(config_.logEcho);
  if (attachDeviceLogs) attachDeviceLogs(game_->log());
  if (!fontLoaded)
    game_->log(std::string("The font ") + fontFile() + " cannot be read: texts are fitted by an estimate");
  game_->shared<DeveloperOptions>().enabled = config_.dev;
  Screen& screen = game_->screen();
  screen.width = config_.screenWidth;
  screen.height = config_.screenHeight;
  screen.dpiScale = config_.density;
  if (config_.scenes)
    config_.scenes(game_->scenes());
  else {
    // Goes before registerScenes, so that a scene put in here takes its name's place ahead of the
    // game's own.
    if (config_.firstScenes) config_.firstScenes(game_->scenes());
    mapFile_ = registerScenes(*game_, config_.data);
  }
  // A first scene named in the config wins over the map file's. With a catalogue filled by
  // `scenes`, mapFile_ stays empty and changes nothing here.
  if (!config_.firstScene && !mapFile_.scene.empty()) config_.firstScene = mapFile_.scene;
  showStoreNotice(*game_);
  // Set before any scene is loaded, so the first one is told as well. Each line is flushed at once
  // for whoever reads along.
  if (std::ostream* lines = config_.sceneLines)
    game_->setSceneListener([lines](const std::string& name) { *lines << "scene: " << name << std::endl; });
}

// Defined here because the header only declares Game, and deleting it needs the whole type.
Session::~Session() = default;

// Goes from the cheapest question to the dearest: a refused map file, a name not in the catalogue,
// then the scene's file itself. Build position 0 has no name to check and passes.
bool Session::checkFirstScene(std::ostream& err) const {
  if (!mapFile_.fault.empty()) {
    err << mapFile_.fault << '\n';
    return false;
  }
  if (!config_.firstScene) return true;
  if (const std::string missing = game_->scenes().whyMissing(*config_.firstScene); !missing.empty()) {
    err << missing << '\n';
    return false;
  }
  // The game's own files are checked whole only when their scene is asked for.
  if (const std::string fault = game_->scenes().checkScene(*game_, *config_.firstScene); !fault.empty()) {
    err << "the scene \"" << *config_.firstScene << "\" cannot be loaded: " << fault << '\n';
    return false;
  }
  return true;
}

void Session::showFirstFrame(FramePacing& pacing, FrameOutput& output) {
  if (config_.firstScene)
    game_->loadScene(*config_.firstScene);
  else
    game_->loadScene(0);
  // This tick brings frames_ to 1, which is how run() knows not to load the scene again.
  tick(pacing.nextFrame(), output);
}

SessionEnd Session::run(InputSource& input, FramePacing& pacing, FrameOutput& output, const StopRule& stop) {
  if (frames_ == 0) showFirstFrame(pacing, output);
  for (;;) {
    // Quit is asked first, so a run where both hold ends as Quit.
    if (game_->quitRequested()) return {SessionEnd::Reason::Quit, {}};
    if (stop && stop()) return {SessionEnd::Reason::Stopped, {}};
    const double frameSeconds = pacing.nextFrame();
    game_->input().beginFrame();
    const InputSource::Status status = input.fill(*game_, frameSeconds);
    if (status == InputSource::Status::Failed) return {SessionEnd::Reason::Failed, input.error()};
    // The pacing has been asked by now, but a frame whose input ended or failed is not ticked or
    // counted.
    if (status == InputSource::Status::Ended) return {SessionEnd::Reason::InputEnded, {}};
    tick(frameSeconds, output);
  }
}

void Session::tick(double frameSeconds, FrameOutput& output) {
  output.beforeTick(*game_);
  game_->tick(frameSeconds);
  output.afterTick(*game_);
  // Counted after afterTick, so an output that asks frames() there does not yet see the frame it
  // is handling.
  ++frames_;
  played_ += frameSeconds;
}

}  // namespace outposts
