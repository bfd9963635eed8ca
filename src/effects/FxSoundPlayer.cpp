/*
 * Finds the object's AudioSource at start and plays sfx on it once.
 */
#include "effects/FxSoundPlayer.h"

#include "platform/Audio.h"
#include "platform/Object.h"

namespace outposts {

void FxSoundPlayer::start() {
  AudioSource* source = object().get<AudioSource>();
  if (source && !sfx.empty()) source->playOneShot(sfx);
}

}  // namespace outposts
