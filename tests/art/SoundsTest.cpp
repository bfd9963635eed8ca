// The sounds made by name, without a sound device: which names exist, and what the clips
// hold.
#include "art/Sounds.h"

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

TEST(Sounds, NamesAreFoundWithOrWithoutTheirFolderAndNothingElse) {
  struct Row {
    const char* name;
    bool exists;
  };
  for (const Row& row : {Row{"boom", true}, Row{"sfx/boom", true}, Row{"tap", true}, Row{"sfx/tap", true},
                         Row{"music/menu", true}, Row{"", false}, Row{"sfx/", false}, Row{"boo", false},
                         Row{"booms", false}, Row{"SFX/boom", false}, Row{"sfx/sfx/boom", false},
                         Row{"music/boom", false}}) {
    EXPECT_EQ(soundExists(row.name), row.exists) << '"' << row.name << '"';
    EXPECT_EQ(makeSound(row.name, kRate).samples.empty(), !row.exists) << '"' << row.name << '"';
  }
  for (const std::string& name : soundNames()) EXPECT_TRUE(soundExists(name)) << name;
}

TEST(Sounds, EveryClipIsAudibleWithinFullScaleAndTheSameEachTime) {
  for (const std::string& name : soundNames()) {
    const std::vector<float> clip = makeSound(name, kRate).samples;
    ASSERT_FALSE(clip.empty()) << name;
    EXPECT_GT(peak(clip, 0, clip.size()), 0.1f) << name << " is too quiet to hear";
    EXPECT_LE(peak(clip, 0, clip.size()), 1.0f) << name << " clips";
    EXPECT_EQ(makeSound(name, kRate).samples, clip) << name << " differs from one making to the next";
  }
  EXPECT_TRUE(makeSound("boom", 0).samples.empty());
  EXPECT_TRUE(makeSound("boom", -44100).samples.empty());
}

// The blast's effect object, which carries the boom's source, lasts a second, and removing
// a source cuts its sound: the boom must be over by then, and strike at once.
TEST(Sounds, TheBoomStrikesAtOnceAndDiesAwayWithinASecond) {
  const std::vector<float> boom = makeSound("sfx/boom", kRate).samples;
  EXPECT_LE(boom.size(), static_cast<size_t>(kRate));
  EXPECT_GT(peak(boom, 0, kRate / 10), 0.5f) << "loud in its first tenth of a second";
  EXPECT_LT(peak(boom, boom.size() - kRate / 100, boom.size()), 0.01f) << "silent at its end, with no click";
}

// The battle's answers are short and strike at once: a base won, a base lost, an attack.
TEST(Sounds, TheBattlesCallsAreShortAndStrikeAtOnce) {
  const struct {
    const char* clip;
    double longest;  // seconds
  } cases[] = {{"capture", 1.0}, {"lost", 1.0}, {"alarm", 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    const std::vector<float> samples = makeSound(c.clip, kRate).samples;
    EXPECT_LE(samples.size(), static_cast<size_t>(c.longest * kRate));
    EXPECT_GT(peak(samples, 0, kRate / 20), 0.1f) << "heard within its first 50 ms";
  }
  EXPECT_NE(makeSound("capture", kRate).samples, makeSound("lost", kRate).samples);
}

// A clip lasts as long at any mixer rate, and says at which rate it was made.
TEST(Sounds, ClipsLastTheSameAtEveryRate) {
  for (const std::string& name : soundNames()) {
    const Sound at44 = makeSound(name, kRate), at22 = makeSound(name, kRate / 2), at48 = makeSound(name, 48000);
    EXPECT_EQ(at44.rate, kRate) << name;
    EXPECT_EQ(at48.rate, 48000) << name;
    EXPECT_NEAR(at22.seconds(), at44.seconds(), 1.0 / (kRate / 2)) << name;
    EXPECT_NEAR(at48.seconds(), at44.seconds(), 1.0 / kRate) << name;
  }
  EXPECT_EQ(makeSound("no-such-clip", kRate).seconds(), 0.0);
}

// The length the game counts a clip playing for is the clip's own, to the bit: a wrong one
// would let a clip end (and the music pick its next) on another frame than it does.
TEST(Sounds, EveryClipsLengthIsTheLengthOfTheClipMade) {
  for (const std::string& name : soundNames())
    EXPECT_EQ(soundSeconds(name), makeSound(name, 44100).seconds()) << name;
  EXPECT_EQ(soundSeconds("sfx/boom"), soundSeconds("boom"));
  EXPECT_EQ(soundSeconds("no-such-clip"), 0.0);
}

// The looping clips join end to start without a click: in each channel, the step over the
// seam is no bigger than the steps between neighbouring samples inside the clip.
TEST(Sounds, LoopsJoinWithoutASeam) {
  for (const std::string& name : soundNames()) {
    if (!isLoop(name)) continue;
    const Sound loop = makeSound(name, kRate);
    ASSERT_GT(loop.frames(), 2u) << name;
    const size_t channels = static_cast<size_t>(loop.channels);
    for (size_t c = 0; c < channels; ++c) {
      float largestStep = 0.0f;
      for (size_t f = 1; f < loop.frames(); ++f)
        largestStep = std::max(largestStep, std::abs(loop.samples[f * channels + c] - loop.samples[(f - 1) * channels + c]));
      const float seam = std::abs(loop.samples[c] - loop.samples[(loop.frames() - 1) * channels + c]);
      EXPECT_LE(seam, largestStep) << name << " clicks where it loops";
    }
  }
}

// A sound that starts or stops mid-wave clicks: every effect rises from silence over its
// first milliseconds and falls back to it over its last ones.
TEST(Sounds, EveryEffectRisesFromSilenceAndFallsBackToIt) {
  const size_t halfMs = kRate / 2000, twoMs = kRate / 500;
  for (const std::string& name : soundNames()) {
    if (isLoop(name)) continue;
    const Sound effect = makeSound(name, kRate);
    ASSERT_EQ(effect.channels, 1) << name;
    const std::vector<float>& s = effect.samples;
    const float loudest = peak(s, 0, s.size());
    EXPECT_EQ(s.front(), 0.0f) << name << " starts mid-wave";
    EXPECT_EQ(s.back(), 0.0f) << name << " stops mid-wave";
    EXPECT_LE(peak(s, 0, halfMs), 0.2f * loudest) << name << " jumps in at its start";
    EXPECT_LE(peak(s, s.size() - twoMs, s.size()), 0.2f * loudest) << name << " is cut off at its end";
  }
}

TEST(Sounds, OnlyTheTracksAreMusicAndOnlyTheHumsAndTracksLoop) {
  struct Row {
    const char* name;
    bool music, loop;
  };
  for (const Row& row : {Row{"music/menu", true, true}, Row{"music/battle-tense", true, true}, Row{"tank", false, true},
                         Row{"sfx/plane", false, true}, Row{"boom", false, false}, Row{"sfx/tap", false, false},
                         Row{"music/nothing", false, false}, Row{"", false, false}}) {
    EXPECT_EQ(isMusic(row.name), row.music) << row.name;
    EXPECT_EQ(isLoop(row.name), row.loop) << row.name;
  }
}

}  // namespace
}  // namespace outposts
