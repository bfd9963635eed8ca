// TrackFeed: a music track on its way from the art layer to the mixer — a ring of a second
// and a half of 16-bit stereo frames that one thread (the deck's filler) keeps made ahead
// from a ScoreStream, and the mixer's audio thread takes frame by frame. The track is
// never held whole: a minute of it is ten megabytes, the ring a quarter of one.
//
// Without locks: the two threads meet at two counters, the frames made and the frames
// taken since the feed began. When the filler falls behind, the mixer takes silence and
// the filler skips what it missed, so a feed never falls out of step with its track's
// place (a tense layer stays in step with its calm one).
//
// Owned by MusicDeck, one a playing entry and layer, shared with the filler for as long as
// it fills it. fill() from one thread at a time, take() from another.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "art/ScoreStream.h"

namespace outposts {

class TrackFeed {
 public:
  static constexpr size_t kFrames = size_t{1} << 16;  // about 1.5 s at 44 100 frames a second

  // A feed of `plan`'s track (not null) from frame `from` of it.
  TrackFeed(std::shared_ptr<const TrackPlan> plan, size_t from);

  // Makes frames until the ring is full (the filler's thread). A feed the mixer took
  // nothing from since the last fill (a paused deck, a track set aside) lets go of its
  // stream's sounding notes until it is taken from again; true when it has just done so.
  bool fill();
  // The next frame (the mixer's thread); false, and silence, when it is not made yet: it
  // counts as taken all the same.
  bool take(int16_t& left, int16_t& right);
  // True once the first frames are made: a track starts when it can play on.
  bool started() const { return made_.load(std::memory_order_acquire) > 0; }

 private:
  ScoreStream stream_;
  std::vector<int16_t> ring_;  // kFrames frames, left then right
  std::atomic<uint64_t> made_{0}, taken_{0};
  uint64_t takenBefore_ = UINT64_MAX;  // what the last fill found taken (the filler's own)
};

}  // namespace outposts
