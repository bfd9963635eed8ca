// Audio: AudioSource, the component that makes its object sound.
//
// Owned by its object; lives as long as it. The source holds what should sound (a clip
// name, volume, looping); every request goes at once to Game's AudioPlayback, the device's
// mixer or, headless, the RecordingAudio that tests read. Sources may be played from any
// stage of the frame. Clips are names the playback looks up in its own sound store.
#pragma once

#include <string>

#include "platform/Component.h"

namespace outposts {

class AudioSource : public Component {
 public:
  std::string clip;          // what play() plays
  bool playOnAwake = false;  // play() as the source awakes, when enabled

  AudioSource() = default;
  // Tells the playback the source is gone, so that it stops the sound and forgets it.
  ~AudioSource() override;

  void awake() override;

  // The clip from its start, replacing what this source was playing with play().
  void play();
  // Another clip over whatever plays, at volume() * volumeScale; stop() cuts it too.
  void playOneShot(const std::string& oneShotClip, float volumeScale = 1.0f);
  void stop();
  bool isPlaying() const;

  float volume() const { return volume_; }
  void setVolume(float volume);  // clamped to 0..1; the playback hears of the change
  bool loop() const { return loop_; }
  void setLoop(bool loop);

 private:
  float volume_ = 1.0f;
  bool loop_ = false;
};

}  // namespace outposts
