/*
 * Hands each request of a source first to game().sounds() and then to game().audio(). The first
 * also answers isPlaying(); only the second receives one-shot volume scales and changes of volume
 * or looping.
 */
#include "platform/Audio.h"

#include <algorithm>

#include "platform/Game.h"

namespace outposts {

AudioSource::~AudioSource() {
  game().sounds().forget(*this);
  game().audio().sourceRemoved(*this);
}

void AudioSource::awake() {
  if (playOnAwake && enabled()) play();
}

void AudioSource::play() {
  game().sounds().play(*this);
  game().audio().play(*this);
}

void AudioSource::playOneShot(const std::string& oneShotClip, float volumeScale) {
  game().sounds().playOneShot(*this, oneShotClip);
  game().audio().playOneShot(*this, oneShotClip, volumeScale);
}

void AudioSource::stop() {
  game().sounds().stop(*this);
  game().audio().stop(*this);
}

bool AudioSource::isPlaying() const { return game().sounds().isPlaying(*this); }

void AudioSource::setVolume(float volume) {
  const float clamped = std::clamp(volume, 0.0f, 1.0f);
  // Compared after clamping, so asking for 1.5 at full volume sends no change to the playback.
  if (clamped == volume_) return;
  volume_ = clamped;
  game().audio().sourceChanged(*this);
}

void AudioSource::setLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  game().audio().sourceChanged(*this);
}

}  // namespace outposts
