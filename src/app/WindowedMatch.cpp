/*
 * Plays one match as up to two runs of the same session: a catch-up fed by the lockstep input
 * alone with nothing drawn, then a drawn run that adds the window's own devices. Both leave their
 * ending in one variable, and a failed catch-up skips the drawn run. That ending and the
 * lockstep's battle state then decide how the match is finished and what the caller gets back.
 */
#include "app/WindowedMatch.h"

#include <memory>
#include <ostream>

#include "app/FrameOutputs.h"
#include "app/FramePacings.h"
#include "app/InputSources.h"
#include "app/MatchPlay.h"
#include "app/Session.h"
#include "app/WindowRunner.h"
#include "device/EventPump.h"
#include "device/GlDrawer.h"
#include "device/Window.h"
#include "net/MatchConnection.h"
#include "platform/Game.h"

namespace outposts {

WindowedMatchEnd playMatchIn(Window& window, MatchConnection& connection, const MatchPlayOptions& options,
                             std::ostream& out, std::ostream& err) {
  MatchPeer& peer = connection.peer();
  const MatchSetup setup = peer.setup();
  SessionConfig config = matchSessionConfig(peer, options, err);
  config.deviceServices = true;
  Session session(std::move(config), err);
  // Nothing is seated or recorded yet, so this exit has no lockstep or recorder to finish.
  if (!session.checkFirstScene(err)) return {1, false, false, ""};
  Game& game = session.game();
  seatMatch(game, peer);

  MatchFeed feed(game, connection, peer, options, err);
  LockstepInput& lockstep = feed.lockstep;

  GlDrawer drawer;
  EventPump pump(game, [&window] {
    return ScreenMetrics{window.sizeInPoints(), window.sizeInPixels(), window.displayDensity()};
  });
  pump.setFullscreenToggle([&window] { window.setFullscreen(!window.fullscreen()); });
  DeviceInput device(pump);
  InputList input{&device, &lockstep};
  FixedPacing fast;
  NoOutput nothing;
  session.showFirstFrame(fast, nothing);
  // What this peer missed, at full speed; the window stays dark meanwhile.
  SessionEnd end = session.run(lockstep, fast, nothing, [&] { return !peer.returning() || peer.stopped(); });
  if (end.reason != SessionEnd::Reason::Failed) {
    MatchPacing pacing(window.hasVsync());
    WindowOutput output(game, window, drawer, false);
    end = session.run(input, pacing, output, [&] { return game.activeSceneName() != setup.scene; });
  }
  // A player who leaves the battle before its end leaves the match.
  const bool over = lockstep.battleDone();
  // Runs after a failure too, so the lockstep and the recorder are finished before either return
  // below.
  lockstep.finish(game, !over);
  feed.recorder.finish(session.frames(), "");
  const bool closed = end.reason == SessionEnd::Reason::InputEnded || end.reason == SessionEnd::Reason::Quit;
  if (end.reason == SessionEnd::Reason::Failed) {
    err << end.error << "\n";
    feed.sayWhereTheReplayIs(err);
    return {1, false, true, end.error};
  }
  out << "left the match after " << session.frames() << " frames" << std::endl;
  // A close or quit leaves the next scene empty, so the caller never takes the battle's scene for
  // a destination.
  return {0, closed, over, closed ? "" : game.activeSceneName()};
}

}  // namespace outposts
