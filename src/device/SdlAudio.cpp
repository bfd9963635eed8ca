#include "device/SdlAudio.h"

#include <malloc.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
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

SdlAudio::SdlAudio(Opening opening) {
  if (opening == Opening::Now) open();
}

void SdlAudio::open() {
  if (tried_) return;
  tried_ = true;
  open_ = openMixer();
  if (!open_) {
    waiting_.clear();
    log_.write(std::string("No sound: the mixer does not open (") + Mix_GetError() + ").");
    return;
  }
  // SDL_mixer marks a paused channel with the tick count of the pause, and a count of 0
  // reads as not paused: a pause in SDL's first millisecond would be lost.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  Mix_AllocateChannels(kFirstChannels);
  voices_.resize(kFirstChannels);
  fades_.resize(kFirstChannels);
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency_, &format, &channels);
  openMusic();
  // What the game asked for while the device was closed, as it stands now.
  setListener(listenerVolume_, paused_);
  setMusicTension(tension_);
  const std::vector<const AudioSource*> waiting = std::move(waiting_);
  waiting_.clear();
  for (const AudioSource* source : waiting) play(*source);
}

// Remembers a source played before the device was tried; false once it has been.
bool SdlAudio::keptForOpening(const AudioSource& source) {
  if (tried_) return false;
  if (std::find(waiting_.begin(), waiting_.end(), &source) == waiting_.end()) waiting_.push_back(&source);
  return true;
}

void SdlAudio::forgetWaiting(const AudioSource& source) {
  waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), &source), waiting_.end());
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  closeMusic();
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

void SdlAudio::openMusic() {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  if (format != AUDIO_S16SYS || channels < 1) {
    log_.write("No music: the mixer's samples are not 16-bit.");
    return;
  }
  channels_ = channels;
  deck_ = std::make_unique<MusicDeck>(frequency);
  Mix_HookMusic(&SdlAudio::musicHook, this);
  maker_ = std::jthread([this](std::stop_token stop) { makeTracks(stop); });
  filler_ = std::jthread([this](std::stop_token stop) { fillTracks(stop); });
}

void SdlAudio::closeMusic() {
  if (!deck_) return;
  // A track half made is given up: the maker looks at its stop request between notes.
  maker_.request_stop();
  filler_.request_stop();
  if (maker_.joinable()) maker_.join();
  if (filler_.joinable()) filler_.join();
  Mix_HookMusic(nullptr, nullptr);
}

void SdlAudio::musicHook(void* self, unsigned char* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  const size_t frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * static_cast<size_t>(audio->channels_));
  audio->deck_->mix(reinterpret_cast<int16_t*>(stream), frames, audio->channels_);
}

void SdlAudio::wantTrack(const std::string& track) {
  if (!heard()) {
    if (std::find(unheard_.begin(), unheard_.end(), track) == unheard_.end()) unheard_.push_back(track);
    return;
  }
  {
    std::lock_guard lock(wantedMutex_);
    if (!asked_.insert(track).second) return;
    toMake_.push_back(track);
  }
  wanted_.notify_one();
}

void SdlAudio::askUnheard() {
  std::vector<std::string> tracks;
  tracks.swap(unheard_);
  for (const std::string& track : tracks) wantTrack(track);
}

// The worker thread: makes the plans of the tracks asked for, in the order asked.
void SdlAudio::makeTracks(std::stop_token stop) {
  for (;;) {
    std::string name;
    {
      std::unique_lock lock(wantedMutex_);
      if (!wanted_.wait(lock, stop, [this] { return !toMake_.empty(); })) return;
      name = toMake_.front();
      toMake_.pop_front();
    }
    std::shared_ptr<const TrackPlan> plan = makeTrackPlan(name, frequency_, stop);
    if (!plan) continue;  // stopped half way
    deck_->addTrack(name, std::move(plan));
    fillSoon();
    // What the making took (the notes played to learn the track's loudness) stays in this
    // thread's heap unless given back.
    malloc_trim(0);
  }
}

// The filler thread: keeps every playing track made ahead of the mixer. A ring holds a
// second and a half, so a look every 50 ms leaves the mixer a wide margin.
void SdlAudio::fillTracks(std::stop_token stop) {
  constexpr auto kEvery = std::chrono::milliseconds(50);
  while (!stop.stop_requested()) {
    // Notes let go of by a feed nobody plays (sound switched off, the game paused) stay in
    // this thread's heap unless given back.
    if (deck_->fill()) malloc_trim(0);
    std::unique_lock lock(fillMutex_);
    fillNow_.wait_for(lock, stop, kEvery, [this] { return fillAsked_; });
    fillAsked_ = false;
  }
}

void SdlAudio::fillSoon() {
  {
    std::lock_guard lock(fillMutex_);
    fillAsked_ = true;
  }
  fillNow_.notify_one();
}

void SdlAudio::addClip(const std::string& name, const Sound& sound) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(sound.channels), sound.rate, format,
                        static_cast<Uint8>(channels), frequency) < 0)
    return;
  const size_t bytes = sound.samples.size() * sizeof(float);
  Clip clip;
  clip.samples.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(clip.samples.data(), sound.samples.data(), bytes);
  cvt.buf = clip.samples.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return;
  clip.samples.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  // Converted in place from floats, the buffer is still the floats' size: the clip keeps
  // only its own samples (half of it for 16-bit ones).
  clip.samples.shrink_to_fit();
  clip.seconds = sound.seconds();
  clip.chunk = Mix_QuickLoad_RAW(clip.samples.data(), static_cast<Uint32>(clip.samples.size()));
  if (clip.chunk) clips_[name] = std::move(clip);  // the vector's buffer moves with it
}

// An effect is made the first time it plays (a few milliseconds each), not all of them
// when the device opens.
const SdlAudio::Clip* SdlAudio::clipFor(const std::string& name) {
  const std::string key(soundKey(name));
  auto it = clips_.find(key);
  if (it != clips_.end()) return &it->second;
  if (soundExists(key) && !isMusic(key)) {
    addClip(key, makeSound(key, frequency_));
    if (it = clips_.find(key); it != clips_.end()) return &it->second;
  }
  if (unknown_.insert(name).second) log_.write("No sound named \"" + name + "\"; it plays as silence.");
  return nullptr;
}

double SdlAudio::clipSeconds(const std::string& clip) const {
  if (isMusic(clip)) return deck_ ? deck_->trackSeconds(std::string(soundKey(clip))) : 0.0;
  auto it = clips_.find(std::string(soundKey(clip)));
  return it == clips_.end() ? 0.0 : it->second.seconds;
}

// A channel that has ended; one that fades out is still busy.
int SdlAudio::freeChannel() {
  for (size_t c = 0; c < voices_.size(); ++c)
    if (Mix_Playing(static_cast<int>(c)) == 0) {
      voices_[c] = {};
      return static_cast<int>(c);
    }
  const size_t first = voices_.size();
  voices_.resize(first * 2);
  fades_.resize(voices_.size());
  Mix_AllocateChannels(static_cast<int>(voices_.size()));
  return static_cast<int>(first);
}

void SdlAudio::fadeOut(int channel) {
  voices_[static_cast<size_t>(channel)] = {};
  if (Mix_Playing(channel) == 0) return;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  // A paused channel is silent already; a format the fade cannot read is cut as before.
  if (paused_ || format != AUDIO_S16SYS || channels < 1) {
    Mix_HaltChannel(channel);
    return;
  }
  Fade& fade = fades_[static_cast<size_t>(channel)];
  fade.total = std::max(1, static_cast<int>(kFadeOutSeconds * frequency));
  fade.remaining = fade.total;
  fade.channels = channels;
  // Registering takes the audio lock, so the audio thread sees the fade whole. A halted
  // channel drops its effects, so the next sound on it plays unfaded.
  if (Mix_RegisterEffect(channel, &SdlAudio::fadeEffect, nullptr, &fade) == 0) {
    Mix_HaltChannel(channel);
    return;
  }
  Mix_ExpireChannel(channel, kHaltAfterMs);
}

void SdlAudio::fadeEffect(int /*channel*/, void* stream, int bytes, void* data) {
  auto& fade = *static_cast<Fade*>(data);
  auto* samples = static_cast<int16_t*>(stream);
  const int frames = bytes / static_cast<int>(sizeof(int16_t)) / fade.channels;
  for (int f = 0; f < frames; ++f) {
    const float gain = static_cast<float>(fade.remaining) / static_cast<float>(fade.total);
    if (fade.remaining > 0) --fade.remaining;
    for (int c = 0; c < fade.channels; ++c) {
      int16_t& s = samples[f * fade.channels + c];
      s = static_cast<int16_t>(std::lround(static_cast<float>(s) * gain));
    }
  }
}

void SdlAudio::applyVolume(int channel) {
  const Voice& v = voices_[static_cast<size_t>(channel)];
  if (!v.source) return;
  const float level = muted_ ? 0.0f : std::clamp(v.source->volume() * v.volumeScale * listenerVolume_, 0.0f, 1.0f);
  Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

bool SdlAudio::trackReady(const std::string& track) const { return deck_ && deck_->hasTrack(track); }

void SdlAudio::play(const AudioSource& source) {
  if (keptForOpening(source) || !open_) return;
  // The source's previous clip stops; its one-shots play on.
  for (size_t c = 0; c < voices_.size(); ++c)
    if (voices_[c].source == &source && voices_[c].main) fadeOut(static_cast<int>(c));
  if (isMusic(source.clip)) {
    playMusic(source);
    return;
  }
  if (deck_) deck_->stop(&source);
  // A clip that ends by itself is not started while muted: a seek plays many in a moment,
  // and all would be heard at once when it ends. A loop is, and is heard from then on.
  if (muted_ && !source.loop()) return;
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

void SdlAudio::playMusic(const AudioSource& source) {
  if (!deck_) return;  // said once, when the mixer opened
  const std::string track(soundKey(source.clip));
  const std::string layer = tenseLayerOf(track);
  wantTrack(track);
  if (!layer.empty()) wantTrack(layer);
  deck_->play(&source, track, layer, source.loop(), source.volume());
  fillSoon();
}

void SdlAudio::playOneShot(const AudioSource& source, const std::string& clipName, float volumeScale) {
  if (!open_ || muted_) return;
  if (isMusic(clipName)) {
    if (oneShotMusic_.insert(clipName).second)
      log_.write("Music \"" + clipName + "\" plays as a source's clip, not as a one-shot.");
    return;
  }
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
  if (deck_ && deck_->isPlaying(&source)) return true;
  for (size_t c = 0; c < voices_.size(); ++c)
    if (voices_[c].source == &source && Mix_Playing(static_cast<int>(c)) != 0) return true;
  return false;
}

void SdlAudio::sourceChanged(const AudioSource& source) {
  if (!source.enabled()) forgetWaiting(source);
  if (!open_) return;
  // A source switched off falls silent. A change of looping counts from the next play():
  // the mixer cannot change the loops of a playing channel.
  if (!source.enabled()) {
    sourceRemoved(source);
    return;
  }
  for (size_t c = 0; c < voices_.size(); ++c)
    if (voices_[c].source == &source) applyVolume(static_cast<int>(c));
  if (deck_) {
    deck_->setVolume(&source, source.volume());
    deck_->setLoop(&source, source.loop());
  }
}

void SdlAudio::sourceRemoved(const AudioSource& source) {
  forgetWaiting(source);
  if (!open_) return;
  if (deck_) deck_->stop(&source);
  for (size_t c = 0; c < voices_.size(); ++c)
    if (voices_[c].source == &source) fadeOut(static_cast<int>(c));
}

void SdlAudio::setListener(float volume, bool paused) {
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (!open_) {
    paused_ = paused;  // applied when the device opens
    return;
  }
  for (size_t c = 0; c < voices_.size(); ++c) applyVolume(static_cast<int>(c));
  if (paused != paused_) {
    if (paused)
      Mix_Pause(-1);
    else
      resumeChannels();
  }
  paused_ = paused;
  if (deck_) deck_->setListener(muted_ ? 0.0f : listenerVolume_, paused);
  if (heard()) askUnheard();
}

void SdlAudio::setMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  setListener(listenerVolume_, paused_);
}

void SdlAudio::setMusicTension(float tension) {
  tension_ = tension;
  if (deck_) deck_->setTension(tension);
}

// Every channel but those set aside for a borrower.
void SdlAudio::resumeChannels() {
  for (size_t c = 0; c < voices_.size(); ++c)
    if (!voices_[c].held) Mix_Resume(static_cast<int>(c));
}

void SdlAudio::hold() {
  if (held_) return;
  held_ = Held{listenerVolume_, paused_, muted_, tension_};
  if (!open_) return;
  for (size_t c = 0; c < voices_.size(); ++c)
    if (voices_[c].source) {
      voices_[c].held = true;
      Mix_Pause(static_cast<int>(c));
    }
  if (deck_) deck_->hold();
}

void SdlAudio::giveBack() {
  if (!held_) return;
  const Held was = *held_;
  held_.reset();
  muted_ = was.muted;
  setMusicTension(was.tension);
  // The listener as it was; the channels set aside stay paused through it.
  setListener(was.volume, was.paused);
  if (!open_) return;
  // The borrower's sounds go (fading, like any stopped sound); its game may be gone.
  for (size_t c = 0; c < voices_.size(); ++c)
    if (voices_[c].source && !voices_[c].held) fadeOut(static_cast<int>(c));
  if (deck_) deck_->release();
  for (size_t c = 0; c < voices_.size(); ++c)
    if (voices_[c].held) {
      voices_[c].held = false;
      if (!paused_) Mix_Resume(static_cast<int>(c));
    }
}

}  // namespace outposts
