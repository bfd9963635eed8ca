// A network match as one peer plays it, headless: a fresh Game with its MatchSeats set
// before a shipped map loads, and frames that carry seat commands through Input as the
// match's input source gives them. Used by the tests of the seat commands, the seats'
// players and each peer's view of its own side.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "platform/Game.h"
#include "platform/Object.h"
#include "platform/SeatCommand.h"

namespace outposts::match {

constexpr double kFrame = 1.0 / 60.0;
constexpr uint8_t kEverySeat = 0b111;

struct Peer {
  // Loads `scene` (a shipped map) from `seed`; `people` are the seats with a person,
  // `localSeat` the seat of this peer's screen. networked false: a single-play battle.
  Peer(const std::string& scene, uint64_t seed, uint8_t people, int localSeat = 0, bool networked = true);

  // One frame: Input::beginFrame(), what the screen's player did, the commands through
  // Input::seatCommand, the tick.
  void frame(const std::vector<SeatCommand>& commands = {}, const std::function<void(Input&)>& screen = {});
  void frames(int count);

  Object* base(int32_t nodeID) const;  // the base of that node, or null
  baseSide sideOf(int32_t nodeID) const;

  Game game;
};

// The columns on the map: their side, the node they left and the node they march to.
struct ColumnSeen {
  troopSide side;
  int32_t from;
  int32_t to;
  bool operator==(const ColumnSeen&) const = default;
};
std::vector<ColumnSeen> columnsOf(Game& game);
void PrintTo(const ColumnSeen& column, std::ostream* out);

}  // namespace outposts::match

namespace outposts {
void PrintTo(const SeatCommand& command, std::ostream* out);
}  // namespace outposts
