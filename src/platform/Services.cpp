#include "platform/Services.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Audio.h"
#include "platform/Object.h"

namespace outposts {

// A sound with a known length ends that long after it began. One of unknown length is
// taken to be shorter than any step of the clock: it sounds at the moment it began and no
// longer, so that a question asked in the same frame sees it and one a frame later not.
static double endOf(double now, double length) {
  if (length > 0.0) return now + length;
  return std::nextafter(now, std::numeric_limits<double>::infinity());
}

void RecordingAudio::play(const AudioSource& source) {
  events.push_back({"play", source.object().name(), source.clip, source.volume()});
  const auto length = lengths_.find(source.clip);
  const double endsAt = endOf(now(), length == lengths_.end() ? 0.0 : length->second);
  // A one-shot that is still sounding goes on under the restarted clip.
  auto [entry, fresh] = playing_.try_emplace(&source, Playing{endsAt, source.loop()});
  if (!fresh) entry->second = {std::max(entry->second.endsAt, endsAt), source.loop()};
}

void RecordingAudio::playOneShot(const AudioSource& source, const std::string& clip,
                                 float volumeScale) {
  events.push_back({"oneshot", source.object().name(), clip, source.volume() * volumeScale});
  const auto length = lengths_.find(clip);
  const double endsAt = endOf(now(), length == lengths_.end() ? 0.0 : length->second);
  // Over a looping clip the source plays on regardless; otherwise it sounds until the
  // later of the two ends.
  auto [entry, fresh] = playing_.try_emplace(&source, Playing{endsAt, false});
  if (!fresh) entry->second.endsAt = std::max(entry->second.endsAt, endsAt);
}

void RecordingAudio::stop(const AudioSource& source) {
  events.push_back({"stop", source.object().name(), source.clip, source.volume()});
  playing_.erase(&source);
}

bool RecordingAudio::isPlaying(const AudioSource& source) const {
  const auto entry = playing_.find(&source);
  if (entry == playing_.end()) return false;
  return entry->second.loop || now() < entry->second.endsAt;
}

void RecordingAudio::sourceRemoved(const AudioSource& source) { playing_.erase(&source); }

size_t RecordingAudio::countOf(std::string_view kind, std::string_view clip) const {
  return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](const Event& e) {
    return e.kind == kind && e.clip == clip;
  }));
}

}  // namespace outposts
