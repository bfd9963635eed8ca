/*
 * Reports a lobby that is Idle, or Failed once host() or join() was tried.
 */
#include "platform/MatchService.h"

namespace outposts {

MatchLobby NoMatchService::lobby() {
  MatchLobby lobby;
  if (failed_) {
    lobby.phase = MatchLobby::Phase::Failed;
    lobby.fault = "network play is not available in this run of the game";
  }
  return lobby;
}

}  // namespace outposts
