// The pieces both commanders share: extremes of a population list, the number of units
// each side sends (held to the worked values of the rules over many seeds), text forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <optional>
#include <vector>

#include "commanders/MoveSearch.h"
#include "commanders/sirenPlaneManager.h"
#include "commanders/endlessManager.h"

namespace outposts {
namespace {

using moveSearch::Units;

TEST(CommanderSearch, ExtremesOfPopulationLists) {
  struct Case {
    std::vector<int32_t> populations;
    glm::vec2 min, max;
  };
  const Case cases[] = {
      {{}, {1000000.0f, -1.0f}, {0.0f, -1.0f}},
      {{3, 3}, {3.0f, 0.0f}, {3.0f, 1.0f}},                // min: first of equals; max: last
      {{5, 2, 9, 2, 9}, {2.0f, 1.0f}, {9.0f, 4.0f}},
      {{0, 0, 0}, {0.0f, 0.0f}, {0.0f, 2.0f}},             // 0 qualifies as a maximum
      {{-4, 1}, {-4.0f, 0.0f}, {1.0f, 1.0f}},              // nothing below 0 is a maximum
      {{-4}, {-4.0f, 0.0f}, {0.0f, -1.0f}},
      {{2000000}, {1000000.0f, -1.0f}, {2000000.0f, 0.0f}},  // not below the starting minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.populations));
    EXPECT_EQ(moveSearch::findMinInArray(c.populations), c.min);
    EXPECT_EQ(moveSearch::findMaxInArray(c.populations), c.max);
  }
}

// The enemy's table of units, written out once more from the rules, on draws replayed from
// the same seed.
std::optional<int32_t> enemyRule(int32_t P, int32_t D, baseSide side, Random draws) {
  const auto p = static_cast<float>(P);
  if (D == 0 || side == baseSide::enemy) return static_cast<int32_t>(p * 0.75f);
  const int32_t q = P / D;
  if (q >= 4) return static_cast<int32_t>(p / draws.range(1.5f, 2.5f));
  if (q >= 2) return static_cast<int32_t>(p / draws.range(1.3f, 1.5f));
  if (q == 1) return static_cast<int32_t>(p * 0.75f);
  if (draws.fraction() < 0.3f) return static_cast<int32_t>(p * 0.9f);
  return std::nullopt;
}

struct WorkedValue {
  int32_t P, D;
  baseSide target;
  int32_t lowest, highest;  // every n from lowest to highest is seen, and no other
  double waitShare;         // share of seeds that wait instead
};

void checkWorkedValue(const WorkedValue& w, Units (*units)(int32_t, int32_t, baseSide, Random&),
                      const std::function<std::optional<int32_t>(Random)>& rule) {
  SCOPED_TRACE("P " + std::to_string(w.P) + ", D " + std::to_string(w.D));
  constexpr int kSeeds = 2000;
  int waits = 0;
  std::vector<int32_t> seen;
  for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
    Random random(seed);
    const Random before = random;
    const Units u = units(w.P, w.D, w.target, random);
    const std::optional<int32_t> expected = rule(before);
    ASSERT_EQ(u.wait, !expected.has_value()) << "seed " << seed;
    if (u.wait) {
      ++waits;
      continue;
    }
    ASSERT_EQ(u.n, *expected) << "seed " << seed;
    ASSERT_LE(u.n, w.P);
    seen.push_back(u.n);
  }
  EXPECT_NEAR(static_cast<double>(waits) / kSeeds, w.waitShare, 0.04);
  if (w.waitShare < 1.0) {
    ASSERT_FALSE(seen.empty());
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.front(), w.lowest);
    EXPECT_EQ(seen.back(), w.highest);
    EXPECT_EQ(seen.size(), static_cast<size_t>(w.highest - w.lowest + 1));
  }
}

TEST(CommanderUnits, EnemyWorkedValues) {
  const WorkedValue values[] = {
      {20, 4, baseSide::captured, 8, 13, 0.0},   // q 5
      {10, 4, baseSide::neutral, 6, 7, 0.0},     // q 2
      {9, 9, baseSide::outlander, 6, 6, 0.0},    // q 1
      {5, 9, baseSide::captured, 4, 4, 0.7},     // q 0: 30 % attack with 90 %
      {4, 5, baseSide::captured, 3, 3, 0.7},
      {12, 0, baseSide::neutral, 9, 9, 0.0},     // an empty target
      {30, 7, baseSide::enemy, 22, 22, 0.0},     // one of its own: always 75 %
      {30, 40, baseSide::enemy, 22, 22, 0.0},
      {0, 5, baseSide::captured, 0, 0, 0.7},
  };
  for (const WorkedValue& w : values)
    checkWorkedValue(w, &moveSearch::enemyUnits,
                     [&](Random draws) { return enemyRule(w.P, w.D, w.target, draws); });
}

TEST(CommanderUnits, OutlanderWorkedValues) {
  const WorkedValue values[] = {
      {30, 7, baseSide::captured, 15, 15, 0.0},   // q 4: half
      {10, 4, baseSide::enemy, 7, 7, 0.0},        // q 2: P / 1.4
      {30, 10, baseSide::enemy, 21, 21, 0.0},     // q 3
      {9, 9, baseSide::captured, 9, 9, 0.0},      // q 1: all
      {30, 30, baseSide::captured, 30, 30, 0.0},
      {30, 31, baseSide::captured, 30, 30, 0.7},  // q 0: all in 30 % of cycles
      {12, 0, baseSide::neutral, 12, 12, 0.0},
      {30, 50, baseSide::outlander, 30, 30, 0.0},  // one of its own: all
  };
  for (const WorkedValue& w : values)
    checkWorkedValue(w, &moveSearch::outlanderUnits, [&](Random draws) -> std::optional<int32_t> {
      // Only q 0 draws: the 0.3 fraction.
      if (w.D != 0 && w.target != baseSide::outlander && w.P / w.D == 0 && draws.fraction() >= 0.3f)
        return std::nullopt;
      return w.lowest;
    });
}

TEST(CommanderUnits, OnlyTheDrawsOfTheRowAreTaken) {
  // The number in a column's name comes next, so a row must take exactly its own draws.
  struct Case {
    int32_t P, D;
    baseSide target;
    int enemyDraws, outlanderDraws;
  };
  const Case cases[] = {
      {20, 4, baseSide::captured, 1, 0}, {10, 4, baseSide::captured, 1, 0}, {9, 9, baseSide::captured, 0, 0},
      {5, 9, baseSide::captured, 1, 1},  {12, 0, baseSide::neutral, 0, 0},  {30, 1, baseSide::enemy, 0, 0},
      {3, 9, baseSide::outlander, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("P " + std::to_string(c.P) + ", D " + std::to_string(c.D));
    for (auto [units, draws] : {std::pair{&moveSearch::enemyUnits, c.enemyDraws},
                                std::pair{&moveSearch::outlanderUnits, c.outlanderDraws}}) {
      Random used(7), reference(7);
      units(c.P, c.D, c.target, used);
      for (int i = 0; i < draws; ++i) reference.nextBits();
      EXPECT_EQ(used.nextBits(), reference.nextBits());
    }
  }
}

TEST(CommanderText, FormsOfTheDiagnosticLines) {
  EXPECT_EQ(moveSearch::pairText({3.0f, 1.0f}), "(3.0, 1.0)");
  EXPECT_EQ(moveSearch::pairText({1000000.0f, -1.0f}), "(1000000.0, -1.0)");
  EXPECT_EQ(moveSearch::pairText({0.25f, 0.0f}), "(0.2, 0.0)");
  EXPECT_EQ(moveSearch::timeText(2.0f), "2");
  EXPECT_EQ(moveSearch::timeText(7.05f), "7.05");
  EXPECT_EQ(moveSearch::timeText(123.456789f), "123.4568");
  EXPECT_EQ(moveSearch::objectText(nullptr), "none");
}

TEST(EndlessCounter, TextOfTheRemainingWaves) {
  struct Case {
    int32_t remaining;
    const char* text;
  };
  const Case cases[] = {{3, "3 Wave to go"}, {2, "2 Wave to go"}, {1, "1 Wave to go"},
                        {0, "Final Wave"},   {-2, "Final Wave"},  {12, "12 Wave to go"}};
  for (const Case& c : cases) EXPECT_EQ(remainingWaveText(c.remaining), c.text) << c.remaining;
}

TEST(WaveSiren, AlphaFollowsTheGameTime) {
  struct Case {
    float t, alpha;
  };
  // Once every 1.04 s: 0 at whole multiples, 0.4 halfway, linear in between.
  const Case cases[] = {{0.0f, 0.0f},  {0.26f, 0.2f}, {0.52f, 0.4f},  {0.78f, 0.2f}, {1.04f, 0.0f},
                        {1.3f, 0.2f},  {1.56f, 0.4f}, {10.4f, 0.0f},  {10.92f, 0.4f}};
  for (const Case& c : cases) EXPECT_NEAR(sirenAlpha(c.t), c.alpha, 1e-4f) << c.t;
}

}  // namespace
}  // namespace outposts
