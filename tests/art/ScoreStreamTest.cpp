// A track made piece by piece as it plays must be the track made whole: every sample the
// same, read in blocks of any size, round the loop's seam and past it, from the start or
// from any frame of the track.
#include "art/ScoreStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/Sounds.h"

namespace outposts {
namespace {

// Reads `frames` frames from `stream` in reads of the sizes given, round and round.
std::vector<int16_t> readPcm(ScoreStream& stream, size_t frames, const std::vector<size_t>& sizes) {
  std::vector<int16_t> out(2 * frames);
  for (size_t at = 0, k = 0; at < frames; ++k) {
    const size_t n = std::min(sizes[k % sizes.size()], frames - at);
    stream.readPcm(out.data() + 2 * at, n);
    at += n;
  }
  return out;
}

// Where the first of `got`'s samples differs from frame `from` of the looping `whole`, -1
// when none does by more than `tolerance`.
long firstDifference(const std::vector<int16_t>& got, const std::vector<int16_t>& whole, size_t from,
                     int tolerance = 0) {
  for (size_t i = 0; i < got.size(); ++i)
    if (std::abs(got[i] - whole[(2 * from + i) % whole.size()]) > tolerance) return static_cast<long>(i / 2);
  return -1;
}

// Small scores at a low rate, each with what makes a loop hard: notes ringing past the
// end into the first bars, a note played a little early at the very start, a note that
// rings longer than the whole track, a track shorter than the room's warm-up.
struct SmallScore {
  const char* what;
  Score score;
};

std::vector<SmallScore> smallScores() {
  std::vector<SmallScore> out;
  Score ring;
  ring.bars = 2;
  ring.add(Voice::flute, 0.0, 1.0, 72, 0.8f);  // a flute is never on the grid: may start early
  ring.add(Voice::pad, 5.0, 3.5, 60, 0.7f);     // rings over the seam
  ring.pattern(Voice::closedHat, 0, "x.x. x.x. x.x. xxxx x.x. x.x. x.x. x.xx", 0.6f);
  ring.add(Voice::crash, 7.75, 0.25, 60, 0.9f);
  out.push_back({"notes ringing over the seam", ring});
  Score tiny;  // half a second: shorter than a note
  tiny.bpm = 240.0;
  tiny.beatsPerBar = 2;
  tiny.bars = 1;
  tiny.add(Voice::pad, 0.0, 4.0, 55, 0.8f);
  tiny.add(Voice::bell, 1.0, 0.5, 79, 0.6f);
  out.push_back({"a note longer than its track", tiny});
  return out;
}

TEST(ScoreStream, SmallScoresStreamAsTheirWholeTrackToTheBit) {
  constexpr int kRate = 8000;
  for (const SmallScore& row : smallScores()) {
    SCOPED_TRACE(row.what);
    const Sound whole = renderScore(row.score, kRate);
    const auto plan = TrackPlan::make(row.score, kRate);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->frames(), whole.frames());
    // Three loops in floats, in reads that never line up with the seam or the blocks.
    ScoreStream stream(plan);
    const size_t frames = 3 * whole.frames() + 17;
    std::vector<float> got(2 * frames);
    for (size_t at = 0, k = 0; at < frames; ++k) {
      const size_t n = std::min<size_t>({1 + (k * 977) % 5003, frames - at});
      stream.read(got.data() + 2 * at, n);
      at += n;
    }
    size_t wrong = 0;
    for (size_t i = 0; i < got.size(); ++i)
      if (got[i] != whole.samples[i % whole.samples.size()]) ++wrong;
    EXPECT_EQ(wrong, 0u) << "samples that differ from the whole track's";
    EXPECT_EQ(stream.at(), 17u);
  }
}

// A stream left unread lets go of its sounding notes and plays them again when read on:
// resting between reads, it is still the whole track to the bit.
TEST(ScoreStream, AStreamThatRestsBetweenReadsPlaysOnTheSame) {
  constexpr int kRate = 8000;
  for (const SmallScore& row : smallScores()) {
    SCOPED_TRACE(row.what);
    const std::vector<int16_t> whole = renderScorePcm(row.score, kRate);
    const auto plan = TrackPlan::make(row.score, kRate);
    ASSERT_TRUE(plan);
    ScoreStream stream(plan, 0);
    const size_t frames = 2 * plan->frames() + 99;
    std::vector<int16_t> got(2 * frames);
    size_t rests = 0;
    for (size_t at = 0; at < frames;) {
      const size_t n = std::min<size_t>(700, frames - at);
      stream.readPcm(got.data() + 2 * at, n);
      at += n;
      if (stream.rest()) ++rests;
      EXPECT_FALSE(stream.rest()) << "nothing is left to let go of";
    }
    EXPECT_GT(rests, 0u);
    EXPECT_EQ(firstDifference(got, whole, 0), -1) << "the first frame that differs";
  }
}

TEST(ScoreStream, PlansAreRefusedForNothingToPlayAndWhenStopped) {
  const Score ring = smallScores().front().score;
  EXPECT_FALSE(TrackPlan::make(ring, 0));
  EXPECT_FALSE(TrackPlan::make(Score{}, 8000)) << "a score of no bars";
  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(TrackPlan::make(ring, 8000, stop.get_token()));
  EXPECT_FALSE(makeTrackPlan("boom", 44100)) << "an effect is no track";
  EXPECT_FALSE(makeTrackPlan("music/nothing", 44100));
}

class StreamedTrack : public testing::TestWithParam<const char*> {
 protected:
  static constexpr int kRate = 44100;
  static const std::vector<int16_t>& whole() {
    static std::string made;
    static std::vector<int16_t> pcm;
    if (made != GetParam()) {
      pcm = makeTrackPcm(GetParam(), kRate);
      made = GetParam();
    }
    return pcm;
  }
};

// The device's form, over the seam twice, in the mixer's buffer sizes and odd ones.
TEST_P(StreamedTrack, IsTheWholeTrackSampleForSampleOverTwoSeams) {
  const std::vector<int16_t>& pcm = whole();
  const auto plan = makeTrackPlan(GetParam(), kRate);
  ASSERT_TRUE(plan);
  ASSERT_EQ(2 * plan->frames(), pcm.size());
  EXPECT_DOUBLE_EQ(plan->seconds(), soundSeconds(GetParam()));
  ScoreStream stream(plan);
  const std::vector<int16_t> got = readPcm(stream, 2 * plan->frames() + kRate, {1024, 4096, 333, 4097, 1});
  EXPECT_EQ(firstDifference(got, pcm, 0), -1) << "the first frame that differs";
}

// A stream may start anywhere (a layer that arrives while its track plays joins it where it
// is): mid-track, within the loop's last seconds, just before the seam.
TEST_P(StreamedTrack, StartedAnywhereIsTheWholeTrackFromThere) {
  const std::vector<int16_t>& pcm = whole();
  const auto plan = makeTrackPlan(GetParam(), kRate);
  ASSERT_TRUE(plan);
  const size_t frames = plan->frames();
  for (size_t from : {frames / 3, frames - 2 * static_cast<size_t>(kRate), frames - 100, size_t{1000}}) {
    ScoreStream stream(plan, from);
    const std::vector<int16_t> got = readPcm(stream, static_cast<size_t>(5 * kRate), {1024});
    EXPECT_EQ(firstDifference(got, pcm, from, 1), -1) << "from frame " << from;
  }
}

INSTANTIATE_TEST_SUITE_P(Tracks, StreamedTrack, testing::Values("music/menu", "music/battle", "music/battle-tense"),
                         [](const auto& param) {
                           std::string name = std::string(param.param).substr(6);
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace outposts
