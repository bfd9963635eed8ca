// The music tracks, rendered headless: each loops without a seam (no 20 ms window falls
// silent over two loops, none dips at the seam, the samples do not jump there), lasts a
// minute and more, and is not one phrase repeated; the battle's two layers keep in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "art/BattleMusic.h"
#include "art/MenuMusic.h"
#include "art/Sounds.h"

namespace outposts {
namespace {

constexpr int kRate = 44100;
constexpr size_t kWindow = kRate / 50;  // 20 ms

// The RMS of frames [from, from + count) of a stereo track, both channels, the frame index
// wrapping round the loop.
double rmsOf(const Sound& track, size_t from, size_t count) {
  const size_t frames = track.frames();
  double power = 0.0;
  for (size_t f = from; f < from + count; ++f) {
    const size_t at = f % frames;
    power += track.samples[2 * at] * track.samples[2 * at] + track.samples[2 * at + 1] * track.samples[2 * at + 1];
  }
  return std::sqrt(power / (2.0 * static_cast<double>(count)));
}

// The RMS of every 20 ms window, a window each 10 ms, over the track played twice.
std::vector<double> windowsOverTwoLoops(const Sound& track) {
  std::vector<double> out;
  for (size_t at = 0; at + kWindow <= 2 * track.frames(); at += kWindow / 2) out.push_back(rmsOf(track, at, kWindow));
  return out;
}

class Track : public testing::TestWithParam<const char*> {
 protected:
  static const Sound& track() {
    static std::string made;
    static Sound sound;
    if (made != GetParam()) {
      sound = makeSound(GetParam(), kRate);
      made = GetParam();
    }
    return sound;
  }
};

TEST_P(Track, LastsAMinuteAndMoreInStereoWithinFullScale) {
  const Sound& t = track();
  EXPECT_TRUE(isMusic(GetParam()));
  EXPECT_EQ(t.channels, 2);
  EXPECT_EQ(t.rate, kRate);
  EXPECT_GE(t.seconds(), 60.0);
  float peak = 0.0f;
  for (float s : t.samples) peak = std::max(peak, std::abs(s));
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(rmsOf(t, 0, t.frames()), 0.05) << "too quiet to carry a scene";
}

// The issue this guards against: a phrase that fades out at its end and in at its start
// leaves an audible dip each time it loops.
TEST_P(Track, NoTwentyMillisecondWindowFallsSilentOverTwoLoops) {
  const Sound& t = track();
  const std::vector<double> windows = windowsOverTwoLoops(t);
  std::vector<double> sorted = windows;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
  const double median = sorted[sorted.size() / 2];
  const double quietest = *std::min_element(windows.begin(), windows.end());
  EXPECT_GT(quietest, 0.01) << "a window falls below -40 dBFS";
  // Around the seam, one second each side, nothing drops far below the track's usual level.
  const size_t seam = t.frames() / (kWindow / 2);
  const size_t reach = static_cast<size_t>(kRate) / (kWindow / 2);
  for (size_t w = seam - reach; w < seam + reach && w < windows.size(); ++w)
    EXPECT_GT(windows[w], 0.25 * median) << "a dip at " << static_cast<double>(w * kWindow / 2) / kRate << " s";
}

TEST_P(Track, JoinsItsStartWithoutAStep) {
  const Sound& t = track();
  for (size_t channel = 0; channel < 2; ++channel) {
    float largestStep = 0.0f;
    for (size_t f = 1; f < t.frames(); ++f)
      largestStep = std::max(largestStep, std::abs(t.samples[2 * f + channel] - t.samples[2 * (f - 1) + channel]));
    const float seamStep = std::abs(t.samples[channel] - t.samples[2 * (t.frames() - 1) + channel]);
    EXPECT_LE(seamStep, 0.5f * largestStep) << "channel " << channel;
  }
}

// One short phrase looped over and over would match itself shifted by its length; the
// track played four or eight bars later must sound clearly different.
TEST_P(Track, VariesFromPassToPass) {
  const Sound& t = track();
  const size_t bar = t.frames() / 32;  // every track is 32 bars long
  for (size_t bars : {4u, 8u, 16u}) {
    double difference = 0.0, power = 0.0;
    for (size_t i = 0; i < t.samples.size(); ++i) {
      const double d = t.samples[i] - t.samples[(i + 2 * bars * bar) % t.samples.size()];
      difference += d * d;
      power += t.samples[i] * t.samples[i];
    }
    EXPECT_GT(std::sqrt(difference / power), 0.7) << "the track repeats itself every " << bars << " bars";
  }
}

// The device plays the 16-bit form, made without the floats: it must be the same track,
// every sample the float one rounded to full scale, as long, and in the same order.
TEST_P(Track, SixteenBitFormIsTheFloatTrackRounded) {
  const Sound& t = track();
  const std::vector<int16_t> pcm = makeTrackPcm(GetParam(), kRate);
  ASSERT_EQ(pcm.size(), t.samples.size());
  size_t wrong = 0;
  for (size_t i = 0; i < pcm.size(); ++i)
    if (pcm[i] != static_cast<int16_t>(std::lround(std::clamp(t.samples[i], -1.0f, 1.0f) * 32767.0f))) ++wrong;
  EXPECT_EQ(wrong, 0u) << "samples that differ from the float track's";
  EXPECT_TRUE(makeTrackPcm("boom", kRate).empty()) << "an effect is no track";
  EXPECT_TRUE(makeTrackPcm(GetParam(), 0).empty());
}

INSTANTIATE_TEST_SUITE_P(Tracks, Track, testing::Values("music/menu", "music/battle", "music/battle-tense"),
                         [](const auto& param) {
                           std::string name = std::string(param.param).substr(6);
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The device plays the layers in step and fades between them: they must be as long as
// each other and line up sample for sample, and the tense one must be the busier.
TEST(BattleMusic, TheTenseLayerKeepsStepWithTheCalmOneAndDrivesHarder) {
  EXPECT_EQ(tenseLayerOf("music/battle"), "music/battle-tense");
  EXPECT_EQ(tenseLayerOf("music/menu"), "");
  EXPECT_EQ(tenseLayerOf("music/battle-tense"), "");
  const Sound calm = makeSound("music/battle", kRate), tense = makeSound("music/battle-tense", kRate);
  ASSERT_EQ(calm.samples.size(), tense.samples.size());
  // Correlation of the two at lag 0 and at 10 ms: their shared parts line up only in step.
  auto correlation = [&](size_t lagFrames) {
    double sum = 0.0, a = 0.0, b = 0.0;
    for (size_t i = 0; i + 2 * lagFrames < calm.samples.size(); ++i) {
      sum += calm.samples[i] * tense.samples[i + 2 * lagFrames];
      a += calm.samples[i] * calm.samples[i];
      b += tense.samples[i + 2 * lagFrames] * tense.samples[i + 2 * lagFrames];
    }
    return sum / std::sqrt(a * b);
  };
  EXPECT_GT(correlation(0), 0.5);
  EXPECT_GT(correlation(0), 2.0 * std::abs(correlation(kRate / 100)));
  EXPECT_GT(rmsOf(tense, 0, tense.frames()), rmsOf(calm, 0, calm.frames()));
  // Busier: more notes in the score.
  EXPECT_GT(battleScore(true).notes.size(), battleScore(false).notes.size() * 3 / 2);
}

// Every eight-bar section of every score has a tune (the flute, the brass or the bell), a
// harmony, a bass and percussion.
TEST(MusicScores, EverySectionHasMelodyHarmonyBassAndPercussion) {
  enum Role { melody, harmony, bass, percussion, other };
  auto roleOf = [](Voice v) {
    switch (v) {
      case Voice::flute: case Voice::brass: case Voice::bell: return melody;
      case Voice::pad: case Voice::strings: return harmony;
      case Voice::bass: case Voice::synthBass: return bass;
      case Voice::kick: case Voice::snare: case Voice::brush: case Voice::closedHat: case Voice::openHat:
      case Voice::shaker: case Voice::tom: case Voice::taiko: case Voice::crash: return percussion;
      default: return other;
    }
  };
  struct Named {
    const char* name;
    Score score;
  };
  for (const Named& s : {Named{"menu", menuScore()}, Named{"battle", battleScore(false)}, Named{"tense", battleScore(true)}}) {
    ASSERT_EQ(s.score.bars, 32) << s.name;
    for (int section = 0; section < 4; ++section) {
      bool has[5] = {};
      for (const Note& n : s.score.notes) {
        const int bar = static_cast<int>(n.beat) / s.score.beatsPerBar;
        if (bar / 8 == section) has[roleOf(n.voice)] = true;
      }
      EXPECT_TRUE(has[melody]) << s.name << " section " << section << " has no tune";
      EXPECT_TRUE(has[harmony]) << s.name << " section " << section << " has no harmony";
      EXPECT_TRUE(has[bass]) << s.name << " section " << section << " has no bass";
      EXPECT_TRUE(has[percussion]) << s.name << " section " << section << " has no percussion";
    }
  }
}

}  // namespace
}  // namespace outposts
