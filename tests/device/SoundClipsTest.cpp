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
  for (const Row& row : {Row{"tap", true}, Row{"sfx/tap", true}, Row{"siren", true}, Row{"sfx/siren", true},
                         Row{"music/menu", true}, Row{"", false}, Row{"sfx/", false}, Row{"ta", false},
                         Row{"taps", false}, Row{"SFX/tap", false}, Row{"sfx/sfx/tap", false},
                         Row{"music/tap", false}}) {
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
  EXPECT_TRUE(soundclips::make("tap", 0).empty());
}

}  // namespace
}  // namespace outposts
