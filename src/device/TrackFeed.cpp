#include "device/TrackFeed.h"

#include <algorithm>

namespace outposts {

TrackFeed::TrackFeed(std::shared_ptr<const TrackPlan> plan, size_t from)
    : stream_(std::move(plan), from), ring_(2 * kFrames) {}

bool TrackFeed::fill() {
  const uint64_t takenNow = taken_.load(std::memory_order_acquire);
  const bool idle = takenNow == takenBefore_;
  takenBefore_ = takenNow;
  uint64_t made = made_.load(std::memory_order_relaxed);
  // Frames the mixer passed unmade are made all the same (the stream only moves on) into
  // slots it will not read again: it reads a slot only once it is counted as made anew.
  for (uint64_t taken = taken_.load(std::memory_order_acquire); made < taken + kFrames;
       taken = taken_.load(std::memory_order_acquire)) {
    const size_t slot = static_cast<size_t>(made % kFrames);
    const size_t n = std::min({ScoreStream::kBlock, kFrames - slot, static_cast<size_t>(taken + kFrames - made)});
    stream_.readPcm(ring_.data() + 2 * slot, n);
    made += n;
    made_.store(made, std::memory_order_release);
  }
  return idle && stream_.rest();
}

bool TrackFeed::take(int16_t& left, int16_t& right) {
  const uint64_t at = taken_.load(std::memory_order_relaxed);
  const bool made = at < made_.load(std::memory_order_acquire);
  if (made) {
    const size_t slot = static_cast<size_t>(at % kFrames);
    left = ring_[2 * slot];
    right = ring_[2 * slot + 1];
  } else {
    left = right = 0;
  }
  taken_.store(at + 1, std::memory_order_release);
  return made;
}

}  // namespace outposts
