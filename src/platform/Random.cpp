#include "platform/Random.h"

#include <algorithm>

namespace outposts {

void Random::reseed(uint64_t seed) {
  // PCG32's reference seeding: the stream is fixed, the seed picks the starting state.
  state_ = 0;
  increment_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
  nextBits();
  state_ += seed;
  nextBits();
}

uint32_t Random::nextBits() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::fraction() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1.0 reachable.
  uint32_t bits = nextBits() >> 8u;
  return static_cast<float>(bits) / 16777215.0f;
}

float Random::range(float a, float b) {
  float lo = std::min(a, b), hi = std::max(a, b);
  float v = lo + (hi - lo) * fraction();
  return std::clamp(v, lo, hi);
}

int32_t Random::range(int32_t a, int32_t b) {
  if (b <= a) return a;
  auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  // Multiply-shift maps 32 bits onto [0, span) without a loop: the same draw count per call.
  uint64_t offset = (static_cast<uint64_t>(nextBits()) * span) >> 32u;
  return static_cast<int32_t>(static_cast<int64_t>(a) + static_cast<int64_t>(offset));
}

}  // namespace outposts
