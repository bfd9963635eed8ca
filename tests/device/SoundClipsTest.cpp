// The sounds made by name, without a sound device: which names exist, and what the clips
// hold.
#include "device/SoundClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace outposts {
namespace {

constexpr int kRate = 44100;

float peak(const std::vector<float>& samples, size_t from, size_t to) {
  float most = 0.0f;
  for (size_t i = from; i < std::min(to, samples.size()); ++i) most = std::max(most, std::abs(samples[i]));
  return most;
}

TEST(SoundClips, NamesAreFoundWithOrWithoutTheirFolderAndNothingElse) {
  struct Row {
    const char* name;
    bool exists;
  };
  for (const Row& row : {Row{"boom", true}, Row{"sfx/boom", true}, Row{"tap", true}, Row{"sfx/tap", true},
                         Row{"music/menu", true}, Row{"", false}, Row{"sfx/", false}, Row{"boo", false},
                         Row{"booms", false}, Row{"SFX/boom", false}, Row{"sfx/sfx/boom", false},
                         Row{"music/boom", false}}) {
    EXPECT_EQ(soundclips::exists(row.name), row.exists) << '"' << row.name << '"';
    EXPECT_EQ(soundclips::make(row.name, kRate).empty(), !row.exists) << '"' << row.name << '"';
  }
  for (const std::string& name : soundclips::names()) EXPECT_TRUE(soundclips::exists(name)) << name;
}

TEST(SoundClips, EveryClipIsAudibleWithinFullScaleAndTheSameEachTime) {
  for (const std::string& name : soundclips::names()) {
    const std::vector<float> clip = soundclips::make(name, kRate);
    ASSERT_FALSE(clip.empty()) << name;
    EXPECT_GT(peak(clip, 0, clip.size()), 0.1f) << name << " is too quiet to hear";
    EXPECT_LE(peak(clip, 0, clip.size()), 1.0f) << name << " clips";
    EXPECT_EQ(soundclips::make(name, kRate), clip) << name << " differs from one making to the next";
  }
  EXPECT_TRUE(soundclips::make("boom", 0).empty());
}

// The blast's effect object, which carries the boom's source, lasts a second, and removing
// a source cuts its sound: the boom must be over by then, and strike at once.
TEST(SoundClips, TheBoomStrikesAtOnceAndDiesAwayWithinASecond) {
  const std::vector<float> boom = soundclips::make("sfx/boom", kRate);
  EXPECT_LE(boom.size(), static_cast<size_t>(kRate));
  EXPECT_GT(peak(boom, 0, kRate / 10), 0.5f) << "loud in its first tenth of a second";
  EXPECT_LT(peak(boom, boom.size() - kRate / 100, boom.size()), 0.01f) << "silent at its end, with no click";
}

}  // namespace
}  // namespace outposts
