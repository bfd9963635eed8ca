#include "app/ReplayWindow.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>

#include "app/FrameOutputs.h"
#include "app/ReplayCommand.h"
#include "app/ReplayPlayback.h"
#include "app/Session.h"
#include "app/WindowRunner.h"
#include "device/FrameClock.h"
#include "device/GlDrawer.h"
#include "device/ReplayControls.h"
#include "device/ReplayOverlay.h"
#include "device/SdlAudio.h"
#include "device/Window.h"
#include "platform/Game.h"

namespace outposts {

namespace {

constexpr double kShownRate = 60.0;        // frames a second, for the times the overlay shows
constexpr uint64_t kUnseenBetweenLooks = 600;  // unseen frames between two looks at the window
constexpr double kMostBudget = 0.25;       // seconds of play one shown frame may catch up

// What the viewer asked, kept across the replays from the start that seeks back make.
struct Viewing {
  bool paused = false;
  int speed = 1;
  bool quit = false;
  bool restart = false;    // play again from the first frame (a seek back)
  uint64_t showFrom = 0;   // frames before this are played unseen
  uint64_t battleFrame = 0;
  uint64_t frameCount = 0;
};

// The device's side of the window: drawing, the overlay, the clock, the controls.
class WatchScreen {
 public:
  explicit WatchScreen(Window& window) : window_(window), controls_(window) {}

  // Shows the game as it stands with the overlay, waits for the display, then takes the
  // viewer's commands. The seconds of the frame shown.
  double show(Game& game, Viewing& view, const std::string& note) {
    drawer_.draw(game);
    const glm::ivec2 pixels = window_.sizeInPixels();
    const float density = static_cast<float>(pixels.x) / static_cast<float>(std::max(1, window_.sizeInPoints().x));
    ReplayOverlayState state;
    const uint64_t now = game.clock().frameCount();
    state.watched = static_cast<double>(std::max(now, view.battleFrame) - view.battleFrame) / kShownRate;
    state.length = static_cast<double>(view.frameCount - view.battleFrame) / kShownRate;
    state.paused = view.paused;
    state.speed = view.speed;
    state.note = note;
    bar_ = overlay_.draw(state, pixels, density);
    window_.present();
    // A swap that waits for the display paces the frames; else the clock keeps 60 a second.
    const double seconds = clock_.nextFrame(window_.hasVsync() ? 0.0 : kFrameSeconds);
    for (const ReplayControl& command : controls_.pump(bar_)) obey(command, now, view);
    return seconds;
  }

 private:
  static void obey(const ReplayControl& command, uint64_t now, Viewing& view) {
    using Kind = ReplayControl::Kind;
    const double span = static_cast<double>(view.frameCount - view.battleFrame);
    switch (command.kind) {
      case Kind::Pause: view.paused = !view.paused; return;
      case Kind::Speed:
        view.speed = command.speed;
        view.paused = false;
        return;
      case Kind::Quit: view.quit = true; return;
      case Kind::Start: seekTo(view.battleFrame, now, view); return;
      case Kind::Seek:
        seekTo(static_cast<uint64_t>(std::max(0.0, static_cast<double>(now) + command.seconds * kShownRate)), now, view);
        return;
      case Kind::SeekTo:
        seekTo(view.battleFrame + static_cast<uint64_t>(std::clamp(command.fraction, 0.0, 1.0) * span), now, view);
        return;
    }
  }
  // Forward plays on unseen; back plays again from the first frame.
  static void seekTo(uint64_t frame, uint64_t now, Viewing& view) {
    frame = std::clamp<uint64_t>(frame, view.battleFrame, view.frameCount > 0 ? view.frameCount - 1 : 0);
    view.showFrom = frame;
    if (frame < now) view.restart = true;
  }

  Window& window_;
  GlDrawer drawer_;
  ReplayOverlay overlay_;
  FrameClock clock_;
  ReplayControls controls_;
  ReplayBar bar_;
};

// The replay is heard only while its frames are seen at their pace: not while a seek plays
// them unseen, nor while paused.
void hearAsShown(SdlAudio* audio, bool unseen, const Viewing& view) {
  if (audio) audio->setMuted(unseen || view.paused);
}

// Paces the replay's frames to the display at the chosen speed: a shown frame lets the
// recorded time it lasted times the speed be played, frame by frame, before the next.
class WatchPacing final : public FramePacing {
 public:
  WatchPacing(Game& game, ReplayPlayer& player, WatchScreen& screen, Viewing& view, SdlAudio* audio)
      : game_(game), player_(player), screen_(screen), view_(view), audio_(audio) {}

  SdlAudio* audio() const { return audio_; }

  double nextFrame() override {
    const uint64_t frame = game_.clock().frameCount();
    const double seconds = player_.pacing().nextFrame();
    // The game draws nothing itself here: its seen frames show their puffs and sheets.
    game_.setFramesShown(frame >= view_.showFrom);
    // Frames played unseen, at full speed, are not heard either.
    hearAsShown(audio_, frame < view_.showFrom, view_);
    if (frame < view_.showFrom) {
      // Unseen; a look at the window now and then, so that Escape still quits.
      if (frame % kUnseenBetweenLooks == 0 && frame > 0) screen_.show(game_, view_, "Seeking...");
      budget_ = 0.0;
      return seconds;
    }
    while (budget_ < seconds && !view_.quit && !view_.restart && frame >= view_.showFrom) {
      const double shown = screen_.show(game_, view_, "");
      hearAsShown(audio_, false, view_);  // a pause taken in this frame is silent at once
      budget_ = view_.paused ? 0.0 : std::min(budget_ + shown * view_.speed, kMostBudget * view_.speed);
    }
    budget_ -= seconds;
    return seconds;
  }

 private:
  Game& game_;
  ReplayPlayer& player_;
  WatchScreen& screen_;
  Viewing& view_;
  SdlAudio* audio_;
  double budget_ = 0.0;
};

std::unique_ptr<Window> openReplayWindow(const ReplayHeader& header, std::ostream& err) {
  WindowOptions options;
  const float density = std::max(header.screenDensity, 1.0f);
  options.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(header.screenWidth) / density)));
  options.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(header.screenHeight) / density)));
  options.title = "Outposts replay";
  return openWindow(options, err);
}

}  // namespace

namespace {

// The lender's own sound set aside for as long as the replay borrows its device.
class AudioLoan {
 public:
  explicit AudioLoan(SdlAudio* audio) : audio_(audio) {
    if (audio_) audio_->hold();
  }
  AudioLoan(const AudioLoan&) = delete;
  AudioLoan& operator=(const AudioLoan&) = delete;
  ~AudioLoan() {
    if (audio_) audio_->giveBack();
  }

 private:
  SdlAudio* audio_;
};

// Plays `replay` in `window` (opened on the first session, when null) until the viewer quits;
// over a given window, heard through `lent` (the sound device of the game that owns it).
int watch(std::unique_ptr<Window>& owned, Window* given, SdlAudio* lent, const ReplayOptions& options,
          const Replay& replay, std::ostream& err) {
  // Made before the sessions, so that the sound is given back once the last replay's game is gone.
  const AudioLoan loan(lent);
  std::optional<WatchScreen> screen;
  if (given) screen.emplace(*given);
  Viewing view;
  view.battleFrame = replay.header.battleFrame;
  view.showFrom = replay.header.battleFrame;
  view.frameCount = replay.end.frameCount;
  std::optional<ReplayDivergence> divergence;
  bool checked = false;
  for (;;) {
    SessionConfig config = replaySessionConfig(replay.header, options.data);
    config.logEcho = options.log ? &err : nullptr;
    // Heard as the battle was: through a device of its own in a window of its own, else
    // through the device the game that asked for it lends.
    config.deviceServices = !given;
    if (given && lent) config.audio = std::make_unique<SdlAudio::Lent>(*lent);
    config.opensAddresses = false;
    Session session(std::move(config), err);
    if (!checked) {
      if (const std::string fault = replayPlayFault(session.game(), replay.header, options.file); !fault.empty()) {
        err << fault << '\n';
        return 2;
      }
      checked = true;
    }
    if (!screen) {
      owned = openReplayWindow(replay.header, err);
      if (!owned) return 1;
      screen.emplace(*owned);
    }
    ReplayPlayer player(session.game(), replay);
    player.setUpScreen();
    WatchPacing pacing(session.game(), player, *screen, view, given ? lent : session.deviceAudio());
    NoOutput unseen;  // the game draws only when the pacing shows a frame
    view.restart = false;
    session.run(player.input(), pacing, player.output(unseen),
                [&] { return view.quit || view.restart || player.done(); });
    if (player.divergence()) divergence = player.divergence();
    if (view.restart) continue;
    // The end (or where the battle parted): the last frame stays until the viewer quits or seeks back.
    const std::string note = divergence ? divergenceText("this replay", *divergence) : "The end";
    while (!view.quit && !view.restart) {
      screen->show(session.game(), view, note);
      hearAsShown(pacing.audio(), false, view);
    }
    if (view.quit) break;
  }
  if (divergence) {
    err << divergenceText(options.file, *divergence) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int runReplayWindow(const ReplayOptions& options, const Replay& replay, std::ostream& out, std::ostream& err) {
  (void)out;
  // Made before the sessions and so gone after them.
  std::unique_ptr<Window> window;
  return watch(window, nullptr, nullptr, options, replay, err);
}

int watchReplayIn(Window& window, SdlAudio* audio, const ReplayOptions& options, const Replay& replay,
                  std::ostream& err) {
  std::unique_ptr<Window> none;
  return watch(none, &window, audio, options, replay, err);
}

}  // namespace outposts
