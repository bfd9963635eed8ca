// SeatTapBot: a computer playing one seat of a network match through seat commands, for
// headless peers (`host --bot`, `join --bot`) and tests.
//
// It orders as a person would: a tap on its strongest base twice (all of its units), then
// a tap on the weakest base that base reaches and does not own, one tap a frame, every
// `thinkPeriod` frames. It reads the battle's state only, so every run of a seed is the
// same. Its commands go out like a person's and take effect when the room's frame brings
// them back.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Input.h"

namespace outposts {

class Game;

class SeatTapBot {
 public:
  SeatTapBot(uint8_t seat, uint64_t thinkPeriod = 90) : seat_(seat), thinkPeriod_(thinkPeriod) {}
  // The commands for the coming frame, appended to `out`.
  void play(Game& game, std::vector<SeatCommand>& out);
  int ordersPlaced() const { return orders_; }

 private:
  void plan(Game& game);

  uint8_t seat_;
  uint64_t thinkPeriod_;
  uint64_t frames_ = 0;
  std::vector<int32_t> taps_;  // node IDs still to tap, last first
  int orders_ = 0;
};

}  // namespace outposts
