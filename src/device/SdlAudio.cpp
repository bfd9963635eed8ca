#include "device/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "art/Sounds.h"
#include "platform/Audio.h"
#include "platform/Object.h"

namespace outposts {

namespace {

constexpr int kWantedFrequency = 44100;
constexpr int kFirstChannels = 16;  // more are allocated as sources ask

}  // namespace

SdlAudio::SdlAudio() {
  open_ = openMixer();
  if (!open_) {
    log_.write(std::string("No sound: the mixer does not open (") + Mix_GetError() + ").");
    return;
  }
  Mix_AllocateChannels(kFirstChannels);
  voices_.resize(kFirstChannels);
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency_, &format, &channels);
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, clip] : clips_) Mix_FreeChunk(clip.chunk);
  Mix_CloseAudio();
  // SDL_Quit (the window's) may have closed the subsystem already.
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::openMixer() {
  auto tryOpen = [] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kWantedFrequency, AUDIO_S16SYS, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  };
  // libasound reports a missing device on stderr by itself, a dozen lines the player
  // cannot act on; the one log line below says it instead.
  const bool opened = [&] {
    std::fflush(stderr);
    const int saved = dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, 2);
    const bool ok = tryOpen();
    if (saved >= 0 && null >= 0) dup2(saved, 2);
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
    return ok;
  }();
  if (!opened) {
    // Machines without a sound card (build servers, containers) still run the game: SDL's
    // dummy driver consumes the mix in real time, so sounds start and end as they would.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!tryOpen()) return false;
    silent_ = true;
    log_.write("No audio device; sound is mixed silently.");
  }
  return true;
}

void SdlAudio::addClip(const std::string& name, const Sound& sound) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, sound.rate, format, static_cast<Uint8>(channels), frequency) < 0)
    return;
  const size_t bytes = sound.samples.size() * sizeof(float);
  Clip clip;
  clip.samples.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(clip.samples.data(), sound.samples.data(), bytes);
  cvt.buf = clip.samples.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return;
  clip.samples.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  clip.seconds = sound.seconds();
  clip.chunk = Mix_QuickLoad_RAW(clip.samples.data(), static_cast<Uint32>(clip.samples.size()));
  if (clip.chunk) clips_[name] = std::move(clip);  // the vector's buffer moves with it
}

const SdlAudio::Clip* SdlAudio::madeClip(const std::string& key) {
  if (!open_) return nullptr;
  auto it = clips_.find(key);
  if (it != clips_.end()) return &it->second;
  // Made when first wanted, not all at start: a scene plays a few of them, and the window
  // opens sooner.
  if (!soundExists(key)) return nullptr;
  addClip(key, makeSound(key, frequency_));
  it = clips_.find(key);
  return it == clips_.end() ? nullptr : &it->second;
}

const SdlAudio::Clip* SdlAudio::clipFor(const std::string& name) {
  if (const Clip* clip = madeClip(std::string(soundKey(name)))) return clip;
  if (unknown_.insert(name).second) log_.write("No sound named \"" + name + "\"; it plays as silence.");
  return nullptr;
}

double SdlAudio::clipSeconds(const std::string& clip) {
  const Clip* made = madeClip(std::string(soundKey(clip)));
  return made ? made->seconds : 0.0;
}

int SdlAudio::freeChannel() {
  for (size_t c = 0; c < voices_.size(); ++c)
    if (!voices_[c].source || Mix_Playing(static_cast<int>(c)) == 0) {
      if (voices_[c].source) Mix_HaltChannel(static_cast<int>(c));
      voices_[c] = {};
      return static_cast<int>(c);
    }
  const size_t first = voices_.size();
  voices_.resize(first * 2);
  Mix_AllocateChannels(static_cast<int>(voices_.size()));
  return static_cast<int>(first);
}

void SdlAudio::applyVolume(int channel) {
  const Voice& v = voices_[static_cast<size_t>(channel)];
  if (!v.source) return;
  const float level = std::clamp(v.source->volume() * v.volumeScale * listenerVolume_, 0.0f, 1.0f);
  Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

void SdlAudio::play(const AudioSource& source) {
  if (!open_) return;
  // The source's previous clip stops; its one-shots play on.
  for (size_t c = 0; c < voices_.size(); ++c)
    if (voices_[c].source == &source && voices_[c].main) {
      Mix_HaltChannel(static_cast<int>(c));
      voices_[c] = {};
    }
  const Clip* clip = clipFor(source.clip);
  if (!clip) return;
  const int channel = freeChannel();
  voices_[static_cast<size_t>(channel)] = {&source, true, 1.0f};
  applyVolume(channel);
  if (Mix_PlayChannel(channel, clip->chunk, source.loop() ? -1 : 0) < 0) {
    voices_[static_cast<size_t>(channel)] = {};
    return;
  }
  if (paused_) Mix_Pause(channel);
}

void SdlAudio::playOneShot(const AudioSource& source, const std::string& clipName, float volumeScale) {
  if (!open_) return;
  const Clip* clip = clipFor(clipName);
  if (!clip) return;
  const int channel = freeChannel();
  voices_[static_cast<size_t>(channel)] = {&source, false, std::max(0.0f, volumeScale)};
  applyVolume(channel);
  if (Mix_PlayChannel(channel, clip->chunk, 0) < 0) {
    voices_[static_cast<size_t>(channel)] = {};
    return;
  }
  if (paused_) Mix_Pause(channel);
}

void SdlAudio::stop(const AudioSource& source) { sourceRemoved(source); }

bool SdlAudio::isPlaying(const AudioSource& source) const {
  if (!open_) return false;
  for (size_t c = 0; c < voices_.size(); ++c)
    if (voices_[c].source == &source && Mix_Playing(static_cast<int>(c)) != 0) return true;
  return false;
}

void SdlAudio::sourceChanged(const AudioSource& source) {
  if (!open_) return;
  // A source switched off falls silent. A change of looping counts from the next play():
  // the mixer cannot change the loops of a playing channel.
  if (!source.enabled()) {
    sourceRemoved(source);
    return;
  }
  for (size_t c = 0; c < voices_.size(); ++c)
    if (voices_[c].source == &source) applyVolume(static_cast<int>(c));
}

void SdlAudio::sourceRemoved(const AudioSource& source) {
  if (!open_) return;
  for (size_t c = 0; c < voices_.size(); ++c)
    if (voices_[c].source == &source) {
      Mix_HaltChannel(static_cast<int>(c));
      voices_[c] = {};
    }
}

void SdlAudio::setListener(float volume, bool paused) {
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (!open_) return;
  for (size_t c = 0; c < voices_.size(); ++c) applyVolume(static_cast<int>(c));
  if (paused != paused_) {
    if (paused)
      Mix_Pause(-1);
    else
      Mix_Resume(-1);
  }
  paused_ = paused;
}

}  // namespace outposts
