// SeatCommand: what a seat of a network match orders in one frame, in terms of the battle
// and not of a screen — a base by its node ID, the ground between bases, a game speed, a
// person leaving or taking the seat — so that peers with different screens play one battle.
//
// Plain values. They reach a frame through Input (Input::seatCommand, filled before
// Game::tick by the match's input source or by a replay) and last that frame; the battle's
// command input runs them by the same rules as a tap (battle/globalTouchManager.h). The
// numbers are those of the replay file (docs/replay-format.md): a new kind is a new format.
#pragma once

#include <cstdint>

namespace outposts {

// What a seat orders. Arguments not named are 0.
enum class SeatCommandKind : uint8_t {
  TapBase = 1,    // arg0: the node ID of the base tapped
  TapGround = 2,  // a tap on the ground between bases (it clears the selection)
  Speed = 3,      // arg0: the game speed chosen, N times
  Leave = 4,      // the seat's person is gone: its computer commander plays it from here
  Join = 5,       // a person takes the seat: its computer commander stops
};
inline constexpr uint8_t kLastSeatCommandKind = static_cast<uint8_t>(SeatCommandKind::Join);
inline constexpr uint8_t kSeatCount = 4;  // seats 0 .. 3

struct SeatCommand {
  uint8_t seat = 0;
  SeatCommandKind kind = SeatCommandKind::TapGround;
  int32_t arg0 = 0;
  int32_t arg1 = 0;

  bool operator==(const SeatCommand&) const = default;

  static SeatCommand tapBase(uint8_t seat, int32_t nodeID) { return {seat, SeatCommandKind::TapBase, nodeID, 0}; }
  static SeatCommand tapGround(uint8_t seat) { return {seat, SeatCommandKind::TapGround, 0, 0}; }
  static SeatCommand speed(uint8_t seat, int32_t times) { return {seat, SeatCommandKind::Speed, times, 0}; }
  static SeatCommand leave(uint8_t seat) { return {seat, SeatCommandKind::Leave, 0, 0}; }
  static SeatCommand join(uint8_t seat) { return {seat, SeatCommandKind::Join, 0, 0}; }
};

}  // namespace outposts
