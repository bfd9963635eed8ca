// SdlAudio: the game's sound through SDL2_mixer — the AudioPlayback that the windowed game
// and `outposts shot` install in GameConfig::audio.
//
// Each clip of the art layer (art/Sounds.h) is made when it is first played or asked
// about, and converted into a chunk in the device's own format; "sfx/NAME" is NAME. Any
// other name plays as silence, with one log line per name. Clips made are kept.
//
// Each AudioSource gets its own mixer channel for play() and more channels for its
// one-shots, so one source never cuts another's sound; a source's volume times the
// listener's volume is the channel's. When the system has no audio device the mixer opens
// SDL's "dummy" driver instead, which mixes in real time into nothing: the game and its
// isPlaying() questions behave the same, only silently.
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
  bool isPlaying(const AudioSource& source) const override;
  void sourceChanged(const AudioSource& source) override;
  void sourceRemoved(const AudioSource& source) override;
  void setListener(float volume, bool paused) override;

  // The engine log that gets the mixer's lines (those written before come first).
  void attachLog(Log& log) { log_.attach(log); }
  // False when not even the dummy driver opened: every request is then ignored.
  bool isOpen() const { return open_; }
  // True when sound goes to the dummy driver, not to a device.
  bool isSilent() const { return silent_; }
  // The clip's length in seconds (making it), 0 for an unknown name or a closed mixer.
  double clipSeconds(const std::string& clip);
  // Clips made so far.
  size_t clipsMade() const { return clips_.size(); }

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
  void addClip(const std::string& name, const Sound& sound);
  // The clip of that key, made now if it exists and is not made yet; null otherwise.
  const Clip* madeClip(const std::string& key);
  // madeClip() of the name's key, logging a name that has no clip once.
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
