// SdlAudio: the game's sound through SDL2_mixer — the AudioPlayback that the windowed game
// and `outposts shot` install in GameConfig::audio.
//
// Every clip of the art layer (art/Sounds.h) is made once, when the mixer opens, and
// converted into a chunk in the device's own format; "sfx/NAME" is NAME. Any other name
// plays as silence, with one log line per name.
//
// Each AudioSource gets its own mixer channel for play() and more channels for its
// one-shots, so one source never cuts another's sound; a source's volume times the
// listener's volume is the channel's. When the system has no audio device the mixer opens
// SDL's "dummy" driver instead, which mixes in real time into nothing: the game behaves
// the same, only silently. Whether a source still sounds the game answers itself
// (SoundTimeline.h); isPlaying() here tells what the mixer plays, for the device's tests.
//
// Owned by Game (through GameConfig). Opens SDL's audio subsystem at construction and
// closes it at destruction; destroy it (with its Game) before the window quits SDL.
// All calls on the game's thread.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "art/Sound.h"
#include "device/DeviceLog.h"
#include "platform/Services.h"

struct Mix_Chunk;

namespace outposts {

class SdlAudio final : public AudioPlayback {
 public:
  SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio() override;

  void play(const AudioSource& source) override;
  void playOneShot(const AudioSource& source, const std::string& clip, float volumeScale) override;
  void stop(const AudioSource& source) override;
  void sourceChanged(const AudioSource& source) override;
  void sourceRemoved(const AudioSource& source) override;
  void setListener(float volume, bool paused) override;

  // The engine log that gets the mixer's lines (those written before come first).
  void attachLog(Log& log) { log_.attach(log); }
  // False when not even the dummy driver opened: every request is then ignored.
  bool isOpen() const { return open_; }
  // True when sound goes to the dummy driver, not to a device.
  bool isSilent() const { return silent_; }
  // Whether a channel of the source's is playing in the mixer now.
  bool isPlaying(const AudioSource& source) const;
  // The clip's length in seconds, 0 for an unknown name.
  double clipSeconds(const std::string& clip) const;

 private:
  struct Clip {
    std::vector<unsigned char> samples;  // in the device's format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
    double seconds = 0.0;
  };
  struct Voice {
    const AudioSource* source = nullptr;  // null: the channel is free
    bool main = false;                    // play()'s channel, as opposed to a one-shot's
    float volumeScale = 1.0f;
  };

  bool openMixer();
  void makeClips();
  void addClip(const std::string& name, const Sound& sound);
  const Clip* clipFor(const std::string& name);
  int freeChannel();
  void applyVolume(int channel);

  DeviceLog log_;
  bool open_ = false;
  bool silent_ = false;
  int frequency_ = 0;
  float listenerVolume_ = 1.0f;
  bool paused_ = false;
  std::unordered_map<std::string, Clip> clips_;
  std::set<std::string> unknown_;  // names already logged as missing
  std::vector<Voice> voices_;      // by mixer channel
};

}  // namespace outposts
