/*
 * Plays a started match without a window, and holds the pieces that set up a match's session,
 * seats, replay and input. The order is fixed: the session is made from the peer's setup, the
 * seats go into the game's shared state, the feed is built, and then the first frame is shown. The
 * lockstep is the session's input until the battle is finished, the game time is up or the session
 * fails. The replay is completed after that, before the results are printed.
 */
#include "app/MatchPlay.h"

#include <cinttypes>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "app/BattleReport.h"
#include "app/FrameOutputs.h"
#include "app/FramePacings.h"
#include "app/MatchDigest.h"
#include "app/MatchMaps.h"
#include "app/Session.h"
#include "battle/SeatResult.h"
#include "battle/gameManager.h"
#include "device/Stopwatch.h"
#include "game/MatchSeats.h"
#include "net/MatchConnection.h"
#include "platform/Game.h"

namespace outposts {

namespace {

std::string hex64(uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
  return text;
}

// "seats: 0 LOSE, 1 WIN, 2 LOSE": how the battle ended for each seat, the same on every peer
// (the lines above are the player's side's, as `sim` prints them).
std::string seatResultsLine(Game& game) {
  std::string line = "seats:";
  for (int seat = 0; seat < kMatchSeats; ++seat)
    line += (seat ? ", " : " ") + std::to_string(seat) + " " + resultOfSeat(game, seat).winOrLose;
  return line;
}

// For zero seconds it divides by 1, so a match that ended at once causes no division by zero: 3000
// bytes give 2000 over 1.5 s and 3000 over 0 s.
uint64_t perSecond(uint64_t bytes, double seconds) {
  return static_cast<uint64_t>(static_cast<double>(bytes) / (seconds > 0.0 ? seconds : 1.0));
}

// The traffic per real second, and per second of play: a headless match runs faster than
// play, so only the second rate says what a link must carry.
void writeNetworkLines(const MatchConnection& connection, const LockstepInput& input, double seconds,
                       std::ostream& err) {
  const NetTraffic traffic = connection.traffic();
  // Play time comes from the frame number: at 60 frames a second, 600 frames are 10 s, however
  // quickly they were run.
  const double played = static_cast<double>(input.frame()) * kFixedFrameSeconds;
  err << "input delay: " << connection.peer().delayAt(input.frame()) << " frames at the end; "
      << input.waitedMs() << " ms waiting for the room\n";
  err << "network: " << traffic.bytesSent << " bytes sent, " << traffic.bytesReceived << " received in "
      << fixed3(seconds) << " s (" << perSecond(traffic.bytesSent, seconds) << " B/s out, "
      << perSecond(traffic.bytesReceived, seconds) << " B/s in); per second of play "
      << perSecond(traffic.bytesSent, played) << " B out, " << perSecond(traffic.bytesReceived, played) << " B in";
  if (traffic.datagramsDropped) err << "; faults dropped " << traffic.datagramsDropped << " datagrams";
  err << "\n";
  if (const GuardCounts* counts = connection.counts()) err << describe(*counts) << "\n";
}

}  // namespace

SessionConfig matchSessionConfig(const MatchPeer& peer, const MatchPlayOptions& options, std::ostream& err) {
  const MatchSetup setup = peer.setup();
  SessionConfig config;
  config.seed = setup.seed;
  config.prefsPath = options.prefsPath;
  config.firstScene = setup.scene;
  config.logEcho = options.log ? &err : nullptr;
  config.data = options.data;
  config.firstScenes = matchScenes(setup);
  return config;
}

void seatMatch(Game& game, const MatchPeer& peer) {
  game.shared<MatchSeats>() = MatchSeats{true, peer.startPeople(), peer.seat()};
}

std::string matchReplayPath(const MatchPeer& peer, const MatchPlayOptions& options) {
  return options.recordPath.empty() ? defaultMatchReplayPath(peer.setup().scene, peer.seat()) : options.recordPath;
}

ReplayHeader matchHeader(const MatchPeer& peer) {
  ReplayHeader header;
  header.build = OUTPOSTS_VERSION;
  header.scene = peer.setup().scene;
  header.mapDigest = peer.setup().mapDigest;
  header.seed = peer.setup().seed;
  header.peopleSeats = peer.startPeople();
  header.ownSeat = peer.seat();
  header.notes.push_back({"match", "network"});
  return header;
}

int playMatchHeadless(MatchConnection& connection, const MatchPlayOptions& options, std::ostream& out,
                      std::ostream& err) {
  MatchPeer& peer = connection.peer();
  Session session(matchSessionConfig(peer, options, err), err);
  if (!session.checkFirstScene(err)) return 1;
  Game& game = session.game();
  seatMatch(game, peer);

  MatchFeed feed(game, connection, peer, options, err);
  LockstepInput& input = feed.lockstep;

  const Stopwatch wall;
  FixedPacing fast;
  MatchPacing sixtyAFrame(false);
  FramePacing& pacing = options.realTime ? static_cast<FramePacing&>(sixtyAFrame) : fast;
  NoOutput output;
  session.showFirstFrame(pacing, output);
  const auto& state = game.shared<gameManager::Shared>();
  // Ends at the battle's end or at the time limit. The small margin lets a clock sum that falls
  // just short, such as 899.9999999 of 900, count as reached.
  const SessionEnd end = session.run(input, pacing, output, [&] {
    return state.GameIsFinished || game.clock().timeSinceLevelLoad() >= options.seconds - 1e-6;
  });
  input.finish(game);
  // Kept in a buffer because the same text goes into the replay and to `out`.
  std::ostringstream lines;
  lines << reportText(battleReport(game, BattleKind::Conquest, session.frames()), false);
  if (state.GameIsFinished) lines << seatResultsLine(game) << "\n";
  // Done before the failure check, so a match that stopped early also has its replay finished with
  // the frames it reached.
  feed.recorder.finish(session.frames(), lines.str());
  if (options.log) writeNetworkLines(connection, input, wall.seconds(), err);
  if (end.reason == SessionEnd::Reason::Failed) {
    err << end.error << "\n";
    feed.sayWhereTheReplayIs(err);
    return 1;
  }
  out << lines.str() << "digest: " << hex64(matchDigest(game)) << std::endl;
  return 0;
}

// Members are built in the order the struct declares them: the recorder needs replayPath, and the
// lockstep takes the recorder's address and a callback that reaches `bot` through `this`.
// Declaring replayPath below the recorder would hand it a path that is not built yet.
MatchFeed::MatchFeed(Game& game, MatchConnection& connection, const MatchPeer& peer, const MatchPlayOptions& options,
                     std::ostream& err)
    : replayPath(matchReplayPath(peer, options)),
      recorder(game, replayPath, matchHeader(peer)),
      bot(peer.seat()),
      lockstep(connection, &recorder,
               options.bot ? LockstepInput::SeatPlayer([this](Game& g, std::vector<SeatCommand>& commands) {
                 bot.beforeFrame(g, commands);
               })
                           : LockstepInput::SeatPlayer()) {
  if (!recorder.error().empty()) err << recorder.error() << " (the match is played without its replay)\n";
}

void MatchFeed::sayWhereTheReplayIs(std::ostream& err) const {
  if (recorder.error().empty()) err << "the replay of this peer is kept: " << replayPath << "\n";
}

void closeAfterMatch(MatchConnection& connection) {
  // A room in this process ends with it, so it is served until no rooms remain or 30 seconds pass.
  // A connection to a room elsewhere skips the wait and leaves at once.
  if (auto* hosted = dynamic_cast<HostedRoom*>(&connection)) {
    const Stopwatch waited;
    while (hosted->server().roomCount() > 0 && waited.seconds() < 30.0) hosted->service(10);
  }
  connection.leave();
}

}  // namespace outposts
