/*
 * Appends play, one-shot and stop requests to one list in call order, copying names and volume at
 * that moment, so later changes to the source leave earlier events as they were.
 */
#include "platform/Services.h"

#include <algorithm>

#include "platform/Audio.h"
#include "platform/Object.h"

namespace outposts {

void RecordingAudio::play(const AudioSource& source) {
  events.push_back({"play", source.object().name(), source.clip, source.volume()});
}

void RecordingAudio::playOneShot(const AudioSource& source, const std::string& clip, float volumeScale) {
  // Records the clip passed in, not the source's own; a source at 0.5 with scale 0.5 gives 0.25.
  events.push_back({"oneshot", source.object().name(), clip, source.volume() * volumeScale});
}

void RecordingAudio::stop(const AudioSource& source) {
  events.push_back({"stop", source.object().name(), source.clip, source.volume()});
}

// Both strings must match exactly; events from different objects count together, and no match
// gives 0.
size_t RecordingAudio::countOf(std::string_view kind, std::string_view clip) const {
  return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](const Event& e) {
    return e.kind == kind && e.clip == clip;
  }));
}

}  // namespace outposts
