// Random: the game's one seeded source of random draws. Owned by Game.
//
// The mapping from generator bits to draws is our own (PCG32, then fixed arithmetic), so a
// seed gives the same game with every standard library and on every machine.
#pragma once

#include <cstdint>

namespace outposts {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);

  uint32_t nextBits();                   // 32 uniform bits
  float fraction();                      // in [0, 1], both ends possible
  float range(float a, float b);         // in [min(a,b), max(a,b)], both ends possible
  int32_t range(int32_t a, int32_t b);   // in [a, b), upper end excluded; a when b <= a

  // Where the generator stands: two sources of one state draw the same from there on
  // (the state digest of a battle reads it).
  uint64_t state() const { return state_; }

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 0;
};

}  // namespace outposts
