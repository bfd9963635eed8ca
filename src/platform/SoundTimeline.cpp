#include "platform/SoundTimeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Audio.h"

namespace outposts {

SoundTimeline::SoundTimeline(const double* now, ClipLengths lengths) : now_(now), ask_(std::move(lengths)) {}

double SoundTimeline::lengthOf(const std::string& clip) {
  auto known = lengths_.find(clip);
  if (known == lengths_.end()) known = lengths_.emplace(clip, ask_ ? ask_(clip) : 0.0).first;
  return known->second;
}

// A sound with a known length ends that long after it began. One of unknown length is
// taken to be shorter than any step of the clock: it sounds at the moment it began and no
// longer.
double SoundTimeline::endOf(const std::string& clip) {
  const double length = lengthOf(clip);
  if (length > 0.0) return *now_ + length;
  return std::nextafter(*now_, std::numeric_limits<double>::infinity());
}

void SoundTimeline::play(const AudioSource& source) {
  const double endsAt = endOf(source.clip);
  // A one-shot that is still sounding goes on under the restarted clip.
  auto [entry, fresh] = playing_.try_emplace(&source, Playing{endsAt, source.loop()});
  if (!fresh) entry->second = {std::max(entry->second.endsAt, endsAt), source.loop()};
}

void SoundTimeline::playOneShot(const AudioSource& source, const std::string& clip) {
  const double endsAt = endOf(clip);
  // Over a looping clip the source plays on regardless; otherwise it sounds until the
  // later of the two ends.
  auto [entry, fresh] = playing_.try_emplace(&source, Playing{endsAt, false});
  if (!fresh) entry->second.endsAt = std::max(entry->second.endsAt, endsAt);
}

void SoundTimeline::stop(const AudioSource& source) { playing_.erase(&source); }

void SoundTimeline::forget(const AudioSource& source) { playing_.erase(&source); }

bool SoundTimeline::isPlaying(const AudioSource& source) const {
  const auto entry = playing_.find(&source);
  if (entry == playing_.end()) return false;
  return entry->second.loop || *now_ < entry->second.endsAt;
}

}  // namespace outposts
