// The music deck mixed by hand, as the mixer's audio thread would: which track is heard,
// the cross-fades, the tense layer in step, the listener's fades and pause, loops.
#include "device/MusicDeck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace outposts {
namespace {

constexpr int kRate = 1000;  // a thousand frames a second keeps the arithmetic plain
constexpr float kFull = MusicDeck::kLevel * 32767.0f;

// A stereo track of `frames` frames, both channels `value(frame)`.
template <class F>
MusicDeck::Samples trackOf(size_t frames, F value) {
  auto s = std::make_shared<std::vector<int16_t>>(2 * frames);
  for (size_t f = 0; f < frames; ++f) (*s)[2 * f] = (*s)[2 * f + 1] = static_cast<int16_t>(value(f));
  return s;
}
MusicDeck::Samples level(size_t frames, int16_t value) {
  return trackOf(frames, [value](size_t) { return value; });
}

struct Deck : ::testing::Test {
  MusicDeck deck{kRate};
  const int a = 0, b = 0, c = 0;  // three sources: their addresses are what the deck knows

  // Mixes `seconds` and returns the left channel.
  std::vector<int16_t> run(double seconds, int channels = 2) {
    const size_t frames = static_cast<size_t>(seconds * kRate);
    std::vector<int16_t> out(frames * static_cast<size_t>(channels));
    deck.mix(out.data(), frames, channels);
    std::vector<int16_t> left(frames);
    for (size_t f = 0; f < frames; ++f) left[f] = out[f * static_cast<size_t>(channels)];
    return left;
  }
  float last(double seconds) { return run(seconds).back(); }
};

TEST_F(Deck, TheNewestTrackIsHeardAndTheOneItCoversReturnsWhenItGoes) {
  deck.addTrack("menu", level(5000, 8000));
  deck.addTrack("battle", level(5000, 16000));
  deck.play(&a, "menu", "", true, 1.0f);
  EXPECT_NEAR(last(2.0), 8000 * MusicDeck::kLevel, 2.0);
  deck.play(&b, "battle", "", true, 1.0f);
  EXPECT_NEAR(last(MusicDeck::kCrossFadeSeconds / 2), 12000 * MusicDeck::kLevel, 40.0) << "half way across";
  EXPECT_NEAR(last(MusicDeck::kCrossFadeSeconds), 16000 * MusicDeck::kLevel, 2.0);
  EXPECT_TRUE(deck.isPlaying(&a)) << "the covered track plays on";
  deck.stop(&b);
  EXPECT_FALSE(deck.isPlaying(&b));
  EXPECT_NEAR(last(MusicDeck::kCrossFadeSeconds + 0.1), 8000 * MusicDeck::kLevel, 2.0);
}

TEST_F(Deck, ACrossFadeNeverJumps) {
  deck.addTrack("menu", level(5000, 8000));
  deck.addTrack("battle", level(5000, -8000));
  deck.play(&a, "menu", "", true, 1.0f);
  std::vector<int16_t> out = run(1.0);
  deck.play(&b, "battle", "", true, 1.0f);
  const std::vector<int16_t> fade = run(2.0);
  out.insert(out.end(), fade.begin(), fade.end());
  const float largest = 16000.0f * MusicDeck::kLevel / (MusicDeck::kCrossFadeSeconds * kRate);
  for (size_t f = 100; f < out.size(); ++f) ASSERT_LE(std::abs(out[f] - out[f - 1]), largest + 2.0f) << "at " << f;
}

TEST_F(Deck, ATrackStillBeingMadePlaysFromItsStartWhenItArrives) {
  deck.addTrack("menu", level(5000, 8000));
  deck.play(&a, "menu", "", true, 1.0f);
  run(2.0);
  deck.play(&b, "battle", "", true, 1.0f);
  EXPECT_TRUE(deck.isPlaying(&b));
  EXPECT_NEAR(last(1.0), 8000 * MusicDeck::kLevel, 2.0) << "the menu's track is heard until the battle's is made";
  deck.addTrack("battle", trackOf(5000, [](size_t f) { return static_cast<int16_t>(f); }));
  const std::vector<int16_t> out = run(2.0);
  EXPECT_NEAR(out.back() - out[out.size() - 2], MusicDeck::kLevel, 1.0) << "at the battle's own pace";
  EXPECT_NEAR(out.back(), 1999 * MusicDeck::kLevel, 2.0) << "from its first frame";
}

// The tense layer plays in step: at half tension, a layer that is the calm track turned
// upside down cancels it exactly.
TEST_F(Deck, TensionFadesIntoTheTenseLayerInStep) {
  auto wave = [](size_t f) { return static_cast<int16_t>(((f * 37) % 2000) * 10); };
  deck.addTrack("battle", trackOf(3000, wave));
  deck.addTrack("battle-tense", trackOf(3000, [&](size_t f) { return static_cast<int16_t>(-wave(f)); }));
  deck.play(&a, "battle", "battle-tense", true, 1.0f);
  run(2.0);
  deck.setTension(0.5f);
  const std::vector<int16_t> half = run(MusicDeck::kTenseRiseSeconds + 0.5);
  for (size_t f = half.size() - 200; f < half.size(); ++f) ASSERT_NEAR(half[f], 0, 2) << "at " << f;
  deck.setTension(1.0f);
  const std::vector<int16_t> tense = run(MusicDeck::kTenseRiseSeconds);
  const std::vector<int16_t> calm = [&] {
    deck.setTension(0.0f);
    return run(MusicDeck::kTenseFallSeconds);
  }();
  EXPECT_LT(tense.back(), 0) << "the tense layer is heard";
  EXPECT_GT(calm.back(), 0) << "and the calm one again";
}

TEST_F(Deck, TheTenseLayerFallsSlowerThanItRises) {
  deck.addTrack("battle", level(9000, 0));
  deck.addTrack("battle-tense", level(9000, 10000));
  deck.play(&a, "battle", "battle-tense", true, 1.0f);
  run(2.0);
  deck.setTension(1.0f);
  EXPECT_NEAR(last(MusicDeck::kTenseRiseSeconds), 10000 * MusicDeck::kLevel, 2.0);
  deck.setTension(0.0f);
  EXPECT_NEAR(last(MusicDeck::kTenseRiseSeconds), 10000 * MusicDeck::kLevel * (1.0f - MusicDeck::kTenseRiseSeconds / MusicDeck::kTenseFallSeconds), 30.0);
}

TEST_F(Deck, APausedListenerHoldsTheTrackWhereItIs) {
  deck.addTrack("menu", trackOf(9000, [](size_t f) { return static_cast<int16_t>(f); }));
  deck.play(&a, "menu", "", true, 1.0f);
  const float before = last(2.0);
  deck.setListener(1.0f, true);
  EXPECT_EQ(last(3.0), 0) << "silent while paused";
  deck.setListener(1.0f, false);
  const std::vector<int16_t> out = run(1.0);
  EXPECT_LT(out.back() / MusicDeck::kLevel - before / MusicDeck::kLevel, 1100.0f) << "it went on from where it was held";
  EXPECT_TRUE(deck.isPlaying(&a));
}

// A replay watched from the results panel borrows the deck: the panel's music fades out and
// rests where it is, the replay's is heard alone, and once given back the replay's music
// goes and the panel's comes back from where it rested.
TEST_F(Deck, ATrackSetAsideRestsWhereItIsUntilGivenBack) {
  deck.addTrack("menu", trackOf(20000, [](size_t f) { return static_cast<int16_t>(f); }));
  deck.addTrack("battle", level(20000, 16000));
  deck.play(&a, "menu", "", true, 1.0f);
  run(2.0);  // the menu is at its frame 2000
  deck.hold();
  EXPECT_TRUE(deck.isPlaying(&a)) << "set aside, not stopped";
  deck.play(&b, "battle", "", true, 1.0f);
  EXPECT_NEAR(last(MusicDeck::kCrossFadeSeconds + 0.1), 16000 * MusicDeck::kLevel, 2.0)
      << "the borrower's track is heard alone";
  run(3.0);
  EXPECT_NEAR(last(1.0), 16000 * MusicDeck::kLevel, 2.0);
  deck.release();
  EXPECT_FALSE(deck.isPlaying(&b)) << "the borrower's track goes";
  EXPECT_TRUE(deck.isPlaying(&a));
  // Faded out over a cross-fade (to frame 3500) it rested; back, it fades in from there.
  const std::vector<int16_t> back = run(MusicDeck::kCrossFadeSeconds + 0.1);
  EXPECT_NEAR(back.back() / MusicDeck::kLevel, 3500 + 1600, 5.0) << "the menu went on while set aside";
  // A second loan after the first sets aside the same way.
  deck.hold();
  EXPECT_EQ(last(MusicDeck::kCrossFadeSeconds + 0.1), 0) << "nothing else plays: the deck is silent";
  deck.release();
  EXPECT_TRUE(deck.isPlaying(&a));
}

TEST_F(Deck, TheListenersVolumeFadesInsteadOfJumping) {
  deck.addTrack("menu", level(5000, 20000));
  deck.play(&a, "menu", "", true, 1.0f);
  run(2.0);
  deck.setListener(0.0f, false);
  const std::vector<int16_t> out = run(0.1);
  EXPECT_GT(out.front(), 10000 * MusicDeck::kLevel) << "not cut at once";
  EXPECT_EQ(out.back(), 0);
  for (size_t f = 1; f < out.size(); ++f) ASSERT_LE(std::abs(out[f] - out[f - 1]), 20000 * MusicDeck::kLevel / 19.0f);
}

TEST_F(Deck, ALoopRunsOnPastItsEndAndAClipThatDoesNotLoopEnds) {
  deck.addTrack("loop", trackOf(1000, [](size_t f) { return static_cast<int16_t>(f); }));
  deck.addTrack("once", level(1000, 500));
  deck.play(&a, "loop", "", true, 1.0f);
  run(2.5);
  EXPECT_TRUE(deck.isPlaying(&a));
  deck.play(&b, "once", "", false, 1.0f);
  run(1.2);
  EXPECT_FALSE(deck.isPlaying(&b));
  EXPECT_TRUE(deck.isPlaying(&a));
}

TEST_F(Deck, SourceVolumeScalesItsTrackAndChannelsAreFilled) {
  deck.addTrack("menu", level(5000, 10000));
  deck.play(&a, "menu", "", true, 0.5f);
  EXPECT_NEAR(last(2.0), 5000 * MusicDeck::kLevel, 2.0);
  std::vector<int16_t> six(6 * 10);
  deck.mix(six.data(), 10, 6);
  EXPECT_NEAR(six[0], 5000 * MusicDeck::kLevel, 2.0);
  EXPECT_NEAR(six[1], 5000 * MusicDeck::kLevel, 2.0);
  for (int ch = 2; ch < 6; ++ch) EXPECT_EQ(six[static_cast<size_t>(ch)], 0) << "channel " << ch;
  std::vector<int16_t> mono(10);
  deck.mix(mono.data(), 10, 1);
  EXPECT_NEAR(mono[0], 5000 * MusicDeck::kLevel, 2.0);
}

TEST_F(Deck, ARestartedSourceFadesItsOldPlayOutAndIsOnTop) {
  deck.addTrack("menu", level(5000, 8000));
  deck.addTrack("battle", level(5000, 16000));
  deck.play(&a, "menu", "", true, 1.0f);
  deck.play(&b, "battle", "", true, 1.0f);
  run(2.0);
  deck.play(&a, "menu", "", true, 1.0f);
  EXPECT_NEAR(last(2.0), 8000 * MusicDeck::kLevel, 2.0);
  EXPECT_TRUE(deck.isPlaying(&a));
  EXPECT_FALSE(deck.isPlaying(&c)) << "a source that never played";
  EXPECT_EQ(deck.trackSeconds("menu"), 5.0);
  EXPECT_EQ(deck.trackSeconds("unmade"), 0.0);
}

}  // namespace
}  // namespace outposts
