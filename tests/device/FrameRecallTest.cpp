// FrameRecall, the drawer's memory of what it worked out for each element last frame: an
// element met again takes back its entry, a new one (or one at a reused address under a new
// key) starts afresh, several elements under one key each find their own, and what is gone
// is dropped. Each case is two frames' walks, as (key, element) pairs.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "device/FrameRecall.h"

namespace outposts {
namespace {

struct Step {
  uint64_t key;
  int who;  // an element, as an index into the case's elements
};

struct Case {
  const char* name;
  std::vector<Step> first, second;
  std::vector<bool> kept;  // of the second frame's steps
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class FrameRecallCases : public testing::TestWithParam<Case> {};

TEST_P(FrameRecallCases, AnElementTakesBackItsOwnEntryOnly) {
  const Case& c = GetParam();
  int elements[8] = {};
  FrameRecall<uint64_t, std::string> recall;
  auto walk = [&](const std::vector<Step>& steps, std::vector<bool>& kept) {
    recall.beginFrame();
    kept.clear();
    for (const Step& step : steps) {
      bool was = false;
      std::string& entry = recall[recall.recall(step.key, &elements[step.who], was)];
      kept.push_back(was);
      if (was) EXPECT_EQ(entry, std::to_string(step.who)) << "an entry of another element";
      else EXPECT_TRUE(entry.empty()) << "a fresh entry carries something";
      entry = std::to_string(step.who);
    }
  };
  std::vector<bool> kept;
  walk(c.first, kept);
  walk(c.second, kept);
  EXPECT_EQ(kept, c.kept);
  EXPECT_EQ(recall.size(), c.second.size()) << "only this frame's elements are kept";
}

INSTANTIATE_TEST_SUITE_P(
    Walks, FrameRecallCases,
    testing::Values(Case{"same", {{1, 0}, {2, 1}, {3, 2}}, {{1, 0}, {2, 1}, {3, 2}}, {true, true, true}},
                    Case{"one_gone", {{1, 0}, {2, 1}, {3, 2}}, {{1, 0}, {3, 2}}, {true, true}},
                    Case{"one_new", {{1, 0}, {3, 2}}, {{1, 0}, {2, 1}, {3, 2}}, {true, false, true}},
                    Case{"new_at_end", {{1, 0}}, {{1, 0}, {4, 3}}, {true, false}},
                    // A new element at a gone one's address has a key of its own.
                    Case{"address_reused", {{1, 0}, {2, 1}}, {{2, 1}, {5, 0}}, {true, false}},
                    // The renderers of one object share its key.
                    Case{"shared_key", {{1, 0}, {1, 1}, {2, 2}}, {{1, 0}, {1, 1}, {2, 2}}, {true, true, true}},
                    Case{"shared_key_first_gone", {{1, 0}, {1, 1}, {2, 2}}, {{1, 1}, {2, 2}}, {true, true}},
                    Case{"shared_key_new_second", {{1, 0}, {2, 2}}, {{1, 0}, {1, 1}, {2, 2}}, {true, false, true}},
                    Case{"all_gone", {{1, 0}, {2, 1}}, {}, {}},
                    Case{"all_new", {}, {{1, 0}, {2, 1}}, {false, false}}),
    [](const testing::TestParamInfo<Case>& shown) { return std::string(shown.param.name); });

TEST(FrameRecall, AFrameSkippedForgetsWhatWasNotWalked) {
  // A frame that walks nothing (no camera drew) leaves nothing for the frame after it.
  int element = 0;
  FrameRecall<uint64_t, int> recall;
  bool kept = false;
  recall.beginFrame();
  recall[recall.recall(1, &element, kept)] = 7;
  recall.beginFrame();
  recall.beginFrame();
  const size_t index = recall.recall(1, &element, kept);
  EXPECT_FALSE(kept);
  EXPECT_EQ(recall[index], 0);
}

}  // namespace
}  // namespace outposts
