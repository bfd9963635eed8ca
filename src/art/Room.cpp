/*
 * Turns a mono send into stereo reverb: each side sums eight parallel feedback combs, then runs
 * the sum through four all-passes in series. Both sides get the same scaled input and differ only
 * in their delay lengths. The delay lines carry over from step to step, so frames must be fed in
 * order, one call each.
 */
#include "art/Room.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace outposts {

namespace {

// Delays in frames at 44100 a second (the right side a little longer, for width).
constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllPasses = {556, 441, 341, 225};
constexpr int kSpread = 23;
constexpr float kFeedback = 0.84f;  // how long the hall rings: about two seconds
constexpr float kDamping = 0.25f;   // how fast the echoes lose their highs
constexpr float kInput = 0.015f;    // eight combs summed: keep the hall below the dry sound

}  // namespace

float Hall::Comb::step(float x) {
  const float y = line[at];
  kept = y * (1.0f - kDamping) + kept * kDamping;
  // The echo goes back in low-passed, so each trip round is duller; steady input passes the filter
  // at full gain, which leaves 0.84 round the loop and lets the ring die away.
  line[at] = x + kept * kFeedback;
  if (++at == line.size()) at = 0;
  return y;
}

float Hall::AllPass::step(float x) {
  const float delayed = line[at];
  line[at] = x + delayed * 0.5f;
  if (++at == line.size()) at = 0;
  return delayed - x;
}

Hall::Side::Side(int rate, int spread) {
  static_assert(std::tuple_size_v<decltype(combs)> == kCombs.size());
  static_assert(std::tuple_size_v<decltype(allPasses)> == kAllPasses.size());
  const double scale = rate / 44100.0;
  // At 48000 the first comb is 1214 frames on the left and 1239 on the right. No line may be
  // empty, since the steps read line[at] before they test for the wrap.
  for (size_t c = 0; c < combs.size(); ++c)
    combs[c].line.assign(static_cast<size_t>(std::max(1.0, (kCombs[c] + spread) * scale)), 0.0f);
  for (size_t a = 0; a < allPasses.size(); ++a)
    allPasses[a].line.assign(static_cast<size_t>(std::max(1.0, (kAllPasses[a] + spread) * scale)), 0.0f);
}

float Hall::Side::step(float x) {
  float wet = 0.0f;
  for (Comb& c : combs) wet += c.step(x);
  for (AllPass& a : allPasses) wet = a.step(wet);
  return wet;
}

Hall::Hall(int rate) : left_(rate, 0), right_(rate, kSpread) {}

void Hall::step(float send, float& left, float& right) {
  left = left_.step(send * kInput);
  right = right_.step(send * kInput);
}

void addRoom(const std::vector<float>& send, std::vector<float>& left, std::vector<float>& right, int rate,
             float level) {
  const size_t frames = send.size();
  if (frames == 0 || left.size() != frames || right.size() != frames) return;
  Hall room(rate);
  const size_t warmUp = std::min(frames, static_cast<size_t>(Hall::kWarmUpSeconds * static_cast<float>(rate)));
  float l = 0.0f, r = 0.0f;
  // Only the filters' state matters here: l and r are overwritten below. A loop shorter than the
  // warm-up runs through once whole.
  for (size_t i = frames - warmUp; i < frames; ++i) room.step(send[i], l, r);
  for (size_t i = 0; i < frames; ++i) {
    room.step(send[i], l, r);
    left[i] += level * l;
    right[i] += level * r;
  }
}

}  // namespace outposts
