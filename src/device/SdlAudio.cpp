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

#include "platform/Audio.h"
#include "platform/Object.h"

namespace outposts {

namespace {

constexpr float kTau = 6.28318531f;
constexpr int kWantedFrequency = 44100;
constexpr int kFirstChannels = 16;  // more are allocated as sources ask

// --- Synthesis, in mono floats -1..1 at `rate` samples a second ---

struct Synth {
  int rate;
  std::vector<float> out;

  explicit Synth(int sampleRate, double seconds)
      : rate(sampleRate), out(static_cast<size_t>(seconds * sampleRate), 0.0f) {}
  float time(size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }

  // A note from `start` for `length` seconds: a sine plus `square` of a square wave, with a
  // short attack and an exponential release, so that notes join without clicks.
  void note(float start, float length, float hertz, float level, float square = 0.0f) {
    const size_t first = static_cast<size_t>(start * static_cast<float>(rate));
    const size_t count = static_cast<size_t>(length * static_cast<float>(rate));
    for (size_t k = 0; k < count && first + k < out.size(); ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(rate);
      const float phase = kTau * hertz * t;
      const float wave = std::sin(phase) * (1.0f - square) + (std::sin(phase) >= 0.0f ? 1.0f : -1.0f) * square;
      const float attack = std::min(1.0f, t / 0.01f);
      const float release = std::min(1.0f, (length - t) / 0.03f);
      out[first + k] += wave * level * attack * release * std::exp(-2.5f * t / length);
    }
  }
};

float midi(int key) { return 440.0f * std::pow(2.0f, static_cast<float>(key - 69) / 12.0f); }

// A white-noise source that gives the same sound on every machine.
struct Noise {
  uint32_t state = 12345u;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

std::vector<float> tapSound(int rate) {
  Synth s(rate, 0.06);
  for (size_t i = 0; i < s.out.size(); ++i) {
    const float t = s.time(i);
    s.out[i] = 0.6f * std::sin(kTau * 1400.0f * t) * std::exp(-t / 0.012f);
  }
  return s.out;
}

// Engine hums last a whole number of seconds and use whole-hertz partials: the end meets
// the start exactly, so the loop has no seam.
std::vector<float> engineSound(int rate, float base, float wobble) {
  Synth s(rate, 1.0);
  for (size_t i = 0; i < s.out.size(); ++i) {
    const float t = s.time(i);
    const float hum = 0.5f * std::sin(kTau * base * t) + 0.25f * std::sin(kTau * 2.0f * base * t) +
                      0.12f * std::sin(kTau * 3.0f * base * t) + 0.15f * std::sin(kTau * (base + 1.0f) * t);
    s.out[i] = 0.5f * hum * (0.8f + 0.2f * std::sin(kTau * wobble * t));
  }
  return s.out;
}

std::vector<float> crySound(int rate) {
  Synth s(rate, 0.9);
  float phase = 0.0f;
  for (size_t i = 0; i < s.out.size(); ++i) {
    const float t = s.time(i);
    const float hertz = 200.0f + 140.0f * std::min(1.0f, t / 0.25f) + 8.0f * std::sin(kTau * 6.0f * t);
    phase += hertz / static_cast<float>(rate);
    const float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
    const float envelope = std::min(1.0f, t / 0.05f) * std::min(1.0f, (0.9f - t) / 0.2f);
    s.out[i] = 0.4f * saw * envelope;
  }
  return s.out;
}

std::vector<float> sirenSound(int rate) {
  Synth s(rate, 2.0);
  float phase = 0.0f;
  for (size_t i = 0; i < s.out.size(); ++i) {
    const float t = s.time(i);
    const float sweep = 0.5f - 0.5f * std::cos(kTau * t / 2.0f);  // up and down again
    phase += (600.0f + 600.0f * sweep) / static_cast<float>(rate);
    s.out[i] = 0.35f * std::sin(kTau * phase) * std::min(1.0f, t / 0.05f) * std::min(1.0f, (2.0f - t) / 0.05f);
  }
  return s.out;
}

std::vector<float> burstSound(int rate) {
  Synth s(rate, 0.5);
  Noise noise;
  for (size_t i = 0; i < s.out.size(); ++i) {
    const float t = s.time(i);
    const float sinceShot = std::fmod(t, 0.1f);  // five shots
    s.out[i] = 0.7f * noise.next() * std::exp(-sinceShot / 0.015f);
  }
  return s.out;
}

std::vector<float> arpeggio(int rate, std::initializer_list<int> keys, float step) {
  Synth s(rate, static_cast<double>(step) * static_cast<double>(keys.size()) + 0.3);
  float at = 0.0f;
  for (int key : keys) {
    s.note(at, step + 0.3f, midi(key), 0.3f, 0.3f);
    at += step;
  }
  return s.out;
}

// A melody over a bass line, one loop of `beats` beats; notes end inside the loop so that
// it joins itself without a click. Keys of 0 are rests.
std::vector<float> melody(int rate, float beat, const std::vector<int>& tune, const std::vector<int>& bass,
                          float square) {
  const float seconds = beat * static_cast<float>(tune.size());
  Synth s(rate, seconds);
  for (size_t i = 0; i < tune.size(); ++i)
    if (tune[i] > 0) s.note(beat * static_cast<float>(i), beat * 0.95f, midi(tune[i]), 0.22f, square);
  const float bassBeat = seconds / static_cast<float>(bass.size());
  for (size_t i = 0; i < bass.size(); ++i)
    if (bass[i] > 0) s.note(bassBeat * static_cast<float>(i), bassBeat * 0.95f, midi(bass[i]), 0.25f, 0.1f);
  return s.out;
}

}  // namespace

SdlAudio::SdlAudio() {
  open_ = openMixer();
  if (!open_) {
    log_.write(std::string("No sound: the mixer does not open (") + Mix_GetError() + ").");
    return;
  }
  Mix_AllocateChannels(kFirstChannels);
  voices_.resize(kFirstChannels);
  makeClips();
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

void SdlAudio::addClip(const std::string& name, const std::vector<float>& mono) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, frequency_, format, static_cast<Uint8>(channels), frequency) < 0)
    return;
  const size_t bytes = mono.size() * sizeof(float);
  Clip clip;
  clip.samples.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(clip.samples.data(), mono.data(), bytes);
  cvt.buf = clip.samples.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return;
  clip.samples.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  clip.seconds = static_cast<double>(mono.size()) / static_cast<double>(frequency_);
  clip.chunk = Mix_QuickLoad_RAW(clip.samples.data(), static_cast<Uint32>(clip.samples.size()));
  if (clip.chunk) clips_[name] = std::move(clip);  // the vector's buffer moves with it
}

void SdlAudio::makeClips() {
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency_, &format, &channels);
  const int r = frequency_;
  addClip("tap", tapSound(r));
  addClip("tank", engineSound(r, 48.0f, 6.0f));
  addClip("plane", engineSound(r, 150.0f, 13.0f));
  addClip("cry", crySound(r));
  addClip("siren", sirenSound(r));
  addClip("burst", burstSound(r));
  addClip("capture", arpeggio(r, {72, 76, 79, 84}, 0.12f));
  addClip("retreat", arpeggio(r, {67, 64, 60, 55}, 0.15f));
  // C major, calm: two bars of quarter notes at 120 beats a minute, twice over.
  addClip("music/menu", melody(r, 0.25f, {72, 74, 76, 79, 76, 74, 72, 0, 69, 72, 74, 76, 74, 72, 67, 0},
                                {48, 53, 45, 43}, 0.15f));
  // A minor, driving: eighth notes at 150 beats a minute.
  addClip("music/battle",
          melody(r, 0.2f, {69, 72, 76, 72, 69, 72, 76, 79, 77, 76, 74, 72, 71, 72, 74, 76, 69, 72, 76, 81},
                 {45, 45, 41, 43, 40}, 0.45f));
}

const SdlAudio::Clip* SdlAudio::clipFor(const std::string& name) {
  // "sfx/siren" and "siren" are one sound: game settings name effects with or without it.
  auto it = clips_.find(name.rfind("sfx/", 0) == 0 ? name.substr(4) : name);
  if (it != clips_.end()) return &it->second;
  if (unknown_.insert(name).second) log_.write("No sound named \"" + name + "\"; it plays as silence.");
  return nullptr;
}

double SdlAudio::clipSeconds(const std::string& clip) const {
  auto it = clips_.find(clip);
  return it == clips_.end() ? 0.0 : it->second.seconds;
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
