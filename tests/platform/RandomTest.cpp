/*
 * Checks a seeded generator's contract: integer ranges exclude their upper end, fractions include
 * both 0 and 1, and equal seeds give equal sequences. Each test builds its own generators from
 * fixed seeds, so no test depends on another's draws.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Random.h"

namespace outposts {
namespace {

TEST(Random, DrawsStayWithinTheirEnds) {
  Random r(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 200000; ++i) {
    int v = r.range(600, 800);
    ASSERT_GE(v, 600);
    ASSERT_LT(v, 800);
    // 799 is the largest value allowed; with 200 possible values, 200000 draws give about 1000
    // hits each.
    sawLow |= v == 600;
    sawHigh |= v == 799;
    float f = r.fraction();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    float g = r.range(-2.5f, 4.0f);
    ASSERT_GE(g, -2.5f);
    ASSERT_LE(g, 4.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh) << "both ends of [a, b) reachable, b - 1 included";
}

TEST(Random, IntegerRangeEdgeCases) {
  Random r(3);
  struct Case {
    int a, b, expected;
  };
  // An empty or reversed range, such as 5..5 or 5..4, must yield its first argument.
  for (const Case& c : {Case{5, 5, 5}, Case{5, 4, 5}, Case{-3, -2, -3}, Case{0, 1, 0}})
    EXPECT_EQ(r.range(c.a, c.b), c.expected) << c.a << ".." << c.b;
  for (int i = 0; i < 1000; ++i) {
    // The width here, 2^32 - 1, does not fit in a signed 32-bit int.
    int v = r.range(INT32_MIN, INT32_MAX);
    ASSERT_LT(v, INT32_MAX);
  }
}

TEST(Random, FractionReachesBothEnds) {
  // 2^24 equally likely values including 0 and 1: with this many draws both come up.
  Random r(11);
  bool zero = false, one = false;
  // 200000000 draws over 2^24 values average about 12 hits per value; the loop stops once both
  // ends are seen.
  for (int i = 0; i < 200000000 && !(zero && one); ++i) {
    float f = r.fraction();
    zero |= f == 0.0f;
    one |= f == 1.0f;
  }
  EXPECT_TRUE(zero);
  EXPECT_TRUE(one);
}

TEST(Random, ASeedGivesAFixedSequence) {
  Random a(42), b(42), c(43);
  std::vector<uint32_t> first, second, other;
  for (int i = 0; i < 8; ++i) {
    first.push_back(a.nextBits());
    second.push_back(b.nextBits());
    other.push_back(c.nextBits());
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  // Pinned so that a change of the generator, which would change every seeded game, shows.
  Random pinned(1);
  std::vector<int> draws;
  for (int i = 0; i < 6; ++i) draws.push_back(pinned.range(0, 100));
  // These numbers also pin how range maps bits to integers.
  EXPECT_EQ(draws, (std::vector<int>{93, 69, 96, 64, 30, 76}));
}

}  // namespace
}  // namespace outposts
