// Music streamed to the mixer: a feed hands on its stream's frames in order round its
// ring, keeps its place when its filler falls behind, and a deck playing streamed tracks
// sounds as one playing the same tracks held whole.
#include "device/TrackFeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "device/MusicDeck.h"

namespace outposts {
namespace {

constexpr int kRate = 8000;  // a low rate keeps the tracks quick to make

// Two bars with notes ringing over the seam; `key` sets the layer apart.
Score twoBars(int key) {
  Score s;
  s.bars = 2;
  s.add(Voice::pad, 0.0, 4.0, key, 0.7f);
  s.add(Voice::flute, 4.0, 3.5, key + 12, 0.8f);
  s.pattern(Voice::closedHat, 0, "x.x. x.x. x.x. xxxx x.x. x.x. x.x. x.xx", 0.6f);
  return s;
}

std::vector<int16_t> streamed(const std::shared_ptr<const TrackPlan>& plan, size_t from, size_t frames) {
  ScoreStream stream(plan, from);
  std::vector<int16_t> out(2 * frames);
  stream.readPcm(out.data(), frames);
  return out;
}

TEST(TrackFeed, HandsOnItsStreamsFramesInOrderRoundItsRing) {
  const auto plan = TrackPlan::make(twoBars(60), kRate);
  ASSERT_TRUE(plan);
  const size_t frames = 3 * TrackFeed::kFrames;  // the ring goes round three times
  const std::vector<int16_t> expected = streamed(plan, 0, frames);
  TrackFeed feed(plan, 0);
  EXPECT_FALSE(feed.started());
  size_t wrong = 0, missing = 0;
  for (size_t f = 0; f < frames; ++f) {
    if (f % 1000 == 0) feed.fill();
    int16_t l = 0, r = 0;
    if (!feed.take(l, r)) ++missing;
    if (l != expected[2 * f] || r != expected[2 * f + 1]) ++wrong;
  }
  EXPECT_TRUE(feed.started());
  EXPECT_EQ(missing, 0u);
  EXPECT_EQ(wrong, 0u);
}

TEST(TrackFeed, ASkippedStretchIsSilenceAndTheFeedKeepsItsPlace) {
  const auto plan = TrackPlan::make(twoBars(60), kRate);
  ASSERT_TRUE(plan);
  const size_t from = 1234;
  const std::vector<int16_t> expected = streamed(plan, from, 4 * TrackFeed::kFrames);
  TrackFeed feed(plan, from);
  feed.fill();
  // The mixer takes more than the ring holds before the filler looks again.
  const size_t taken = TrackFeed::kFrames + 5000;
  size_t silent = 0;
  for (size_t f = 0; f < taken; ++f) {
    int16_t l = 1, r = 1;
    if (!feed.take(l, r)) {
      ++silent;
      EXPECT_EQ(l, 0);
      EXPECT_EQ(r, 0);
    }
  }
  EXPECT_EQ(silent, 5000u);
  feed.fill();
  for (size_t f = taken; f < taken + 100; ++f) {
    int16_t l = 0, r = 0;
    ASSERT_TRUE(feed.take(l, r));
    EXPECT_EQ(l, expected[2 * f]) << "frame " << f;
    EXPECT_EQ(r, expected[2 * f + 1]) << "frame " << f;
  }
}

// A feed nobody takes from (a paused deck) lets go of its notes at its next fill, once,
// and plays on as if it never had.
TEST(TrackFeed, AnIdleFeedRestsAndPlaysOnTheSame) {
  const auto plan = TrackPlan::make(twoBars(60), kRate);
  ASSERT_TRUE(plan);
  const std::vector<int16_t> expected = streamed(plan, 0, 2 * TrackFeed::kFrames);
  TrackFeed feed(plan, 0);
  EXPECT_FALSE(feed.fill()) << "a new feed is not idle";
  EXPECT_TRUE(feed.fill()) << "nothing was taken: it rests";
  EXPECT_FALSE(feed.fill()) << "it rests already";
  size_t wrong = 0;
  for (size_t f = 0; f < 2 * TrackFeed::kFrames; ++f) {
    if (f > 0 && f % 3000 == 0) {
      EXPECT_FALSE(feed.fill()) << "taken from: not idle";
    }
    int16_t l = 0, r = 0;
    EXPECT_TRUE(feed.take(l, r));
    if (l != expected[2 * f] || r != expected[2 * f + 1]) ++wrong;
  }
  EXPECT_EQ(wrong, 0u);
}

// The same calls on two decks, one given the tracks whole and one their plans (and filled
// before each buffer, as the filler does): the same sound, the seam and the tense layer's
// fades included. The layer arrives while its track plays, and joins it in step.
TEST(TrackFeed, ADeckStreamingItsTracksSoundsAsOneHoldingThemWhole) {
  const Score calm = twoBars(60), tense = twoBars(67);
  MusicDeck whole(kRate), streaming(kRate);
  const int source = 0;
  whole.addTrack("battle", std::make_shared<const std::vector<int16_t>>(renderScorePcm(calm, kRate)));
  streaming.addTrack("battle", TrackPlan::make(calm, kRate));
  EXPECT_DOUBLE_EQ(streaming.trackSeconds("battle"), whole.trackSeconds("battle"));
  for (MusicDeck* deck : {&whole, &streaming}) deck->play(&source, "battle", "battle-tense", true, 0.8f);
  std::vector<int16_t> a(2 * 512), b(2 * 512);
  int most = 0;
  size_t heard = 0;
  for (int buffer = 0; buffer < 200; ++buffer) {  // 12.8 s: three passes of the loop
    if (buffer == 20) {
      whole.addTrack("battle-tense", std::make_shared<const std::vector<int16_t>>(renderScorePcm(tense, kRate)));
      streaming.addTrack("battle-tense", TrackPlan::make(tense, kRate));
    }
    if (buffer == 30 || buffer == 120) {
      whole.setTension(buffer == 30 ? 1.0f : 0.0f);
      streaming.setTension(buffer == 30 ? 1.0f : 0.0f);
    }
    streaming.fill();
    whole.mix(a.data(), 512, 2);
    streaming.mix(b.data(), 512, 2);
    for (size_t i = 0; i < a.size(); ++i) {
      most = std::max(most, std::abs(a[i] - b[i]));
      if (a[i] != 0) ++heard;
    }
  }
  EXPECT_GT(heard, a.size() * 100) << "the track is heard";
  // A layer joining mid-track lets its room ring in for a few seconds first: within a
  // sixteen-bit step of the whole one.
  EXPECT_LE(most, 1);
}

TEST(TrackFeed, AStreamedTrackWaitsForItsFirstFramesAndKeepsTheOneItCoversHeard) {
  MusicDeck deck(kRate);
  const int menu = 0, battle = 0;
  deck.addTrack("menu", std::make_shared<const std::vector<int16_t>>(2 * 4000, int16_t{8000}));
  deck.play(&menu, "menu", "", true, 1.0f);
  std::vector<int16_t> out(2 * 3000);
  for (int i = 0; i < 5; ++i) deck.mix(out.data(), 3000, 2);  // the menu fades in fully (1.5 s)
  deck.addTrack("battle", TrackPlan::make(twoBars(60), kRate));
  deck.play(&battle, "battle", "", true, 1.0f);
  EXPECT_TRUE(deck.isPlaying(&battle));
  deck.mix(out.data(), 3000, 2);
  // Nothing of the battle is made yet: the menu is still heard alone, at its full level.
  EXPECT_NEAR(out[2 * 2999], 8000 * MusicDeck::kLevel, 2.0);
  deck.fill();
  deck.mix(out.data(), 3000, 2);
  EXPECT_LT(out[2 * 2999], 8000 * MusicDeck::kLevel - 500) << "the menu fades under the battle";
}

}  // namespace
}  // namespace outposts
