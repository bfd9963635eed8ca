// MatchPlay: a network match played, once its room has started it — a fresh Session on
// the match's seed and scene (MatchSeats set before the map loads), the lockstep as its
// input, the replay kept, and at the end the result lines.
//
// Headless (`--headless`), as fast as the room's frames come, at 1/60 s a frame; with
// `--bot` this peer's seat is played by the seat bot, else nobody plays it here. The
// windowed match is WindowedMatch.h's. Runs on the caller's thread.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/LockstepInput.h"
#include "app/MatchRecorder.h"
#include "app/Session.h"
#include "battle/SeatBot.h"
#include "platform/DataFolder.h"
#include "platform/ReplayFile.h"

namespace outposts {

class Game;
class MatchConnection;
class MatchPeer;

struct MatchPlayOptions {
  DataFolder data;          // the game's own data: the shipped scenes of the match's game
  std::string prefsPath;    // this peer's own store: the match's experience is saved there
  bool bot = false;         // the seat bot plays this peer's seat
  bool log = false;         // the engine log and the network's lines to `err`
  std::string recordPath;   // "" the default place (MatchRecorder.h)
  double seconds = 900.0;   // game time at most
  bool realTime = false;    // headless: 60 frames a second, as a window plays, not as fast as it goes
};

// Plays the started match on `connection` to its end. Prints the result lines (as `sim`
// does), for a finished battle "seats: 0 LOSE, 1 WIN, 2 LOSE", and "digest: 0x…" (the
// battle's match digest at its end) to `out`; with `log`, the
// input delay, the traffic and the host's guard counts to `err`. Exit status 0; 1 when the
// match stopped (the host left, it went out of step: the reason on `err`, with where the
// replay is kept).
int playMatchHeadless(MatchConnection& connection, const MatchPlayOptions& options, std::ostream& out,
                      std::ostream& err);

// The session of a match on this peer: the match's seed and scene, the game's own data and
// the map the host sent, this peer's store.
SessionConfig matchSessionConfig(const MatchPeer& peer, const MatchPlayOptions& options, std::ostream& err);
// Before the map loads: the battle is built with the match's seats, the same on every peer.
void seatMatch(Game& game, const MatchPeer& peer);
// Where this peer's replay of the match is kept: --record, else the default place.
std::string matchReplayPath(const MatchPeer& peer, const MatchPlayOptions& options);
// The header of this peer's replay of the match: its scene, map, seed, the seats of people
// at the start and this peer's own.
ReplayHeader matchHeader(const MatchPeer& peer);

// What feeds a match's session on this peer, for the session's life: the replay recorder (a
// line on `err` when it cannot write, and the match goes on without it), the seat bot when
// `options.bot` asks for it, and the lockstep that gives every seat's commands.
struct MatchFeed {
  MatchFeed(Game& game, MatchConnection& connection, const MatchPeer& peer, const MatchPlayOptions& options,
            std::ostream& err);
  MatchFeed(const MatchFeed&) = delete;  // its lockstep's seat player points at its bot
  MatchFeed& operator=(const MatchFeed&) = delete;
  // After a match that failed: where this peer's replay is kept, on `err`.
  void sayWhereTheReplayIs(std::ostream& err) const;

  const std::string replayPath;
  MatchRecorder recorder;
  SeatBot bot;
  LockstepInput lockstep;
};

// After this peer's battle: a host goes on serving until the others are done or gone (30 s
// at most), then the connection says goodbye.
void closeAfterMatch(MatchConnection& connection);

}  // namespace outposts
