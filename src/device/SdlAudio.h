// SdlAudio: the game's sound through SDL2_mixer — the AudioPlayback that the windowed game
// and `outposts shot` install in GameConfig::audio.
//
// Every effect of the art layer (art/Sounds.h) is made the first time it is played, and
// converted into a chunk in the device's own format; "sfx/NAME" is NAME. Any other name
// plays as silence, with one log line per name.
//
// Each AudioSource gets its own mixer channel for play() and more channels for its
// one-shots, so one source never cuts another's sound; a source's volume times the
// listener's volume is the channel's. When the system has no audio device the mixer opens
// SDL's "dummy" driver instead, which mixes in real time into nothing: the game behaves
// the same, only silently. SDL_AUDIODRIVER=disk (with SDL_DISKAUDIOFILE) records the game's
// sound to a file instead. Whether a source still sounds the game answers itself
// (SoundTimeline.h); isPlaying() here tells what the mixer plays, for the device's tests.
//
// A sound stopped before its end (its source stopped, removed or given a new clip) is not
// cut mid-wave, which clicks: its channel fades to silence over
// kFadeOutSeconds, sample by sample, and is halted a little later; the source no longer
// counts as playing from the moment it is stopped.
//
// Music goes another way: a source whose clip is a track is played by the MusicDeck, which
// the mixer's music hook runs (cross-fades between tracks, the tense layer, fades of the
// listener). A track is never held whole: a worker thread makes each track's plan the first
// time a source asks for it (and its tense layer's after it), a second or so of work, and
// a second worker, the filler, streams every playing track a second and a half ahead of
// the mixer (MusicDeck::fill); the deck starts a track as soon as its first frames are made.
//
// Another game may borrow the mixer for a while (the results panel's Watch replay plays in
// the game's window, heard as the battle was): hold() sets aside what plays now — its
// channels pause, its music rests where it is (MusicDeck::hold) — and remembers the
// listener; the borrower plays through a Lent (GameConfig::audio of its game); giveBack()
// silences whatever the borrower left and returns the sound and the listener as they were.
//
// Opening the device can take a good part of a second (a sound server that is not there, a
// sound card's driver probing): a window's game opens it once its first frame is shown
// (Opening::WhenAsked, then open()). Until then the clips the game plays are remembered,
// with the listener, and start when the device opens; one-shots asked for before are lost.
//
// Owned by Game (through GameConfig). Opens SDL's audio subsystem at construction (or at
// open()) and closes it at destruction; destroy it (with its Game) before the window quits
// SDL. All calls on the game's thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "art/Sound.h"
#include "device/DeviceLog.h"
#include "device/MusicDeck.h"
#include "platform/Services.h"

struct Mix_Chunk;

namespace outposts {

class SdlAudio final : public AudioPlayback {
 public:
  // When the device opens: at construction, or at the first open().
  enum class Opening { Now, WhenAsked };
  explicit SdlAudio(Opening opening = Opening::Now);
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio() override;

  void play(const AudioSource& source) override;
  void playOneShot(const AudioSource& source, const std::string& clip, float volumeScale) override;
  void stop(const AudioSource& source) override;
  void sourceChanged(const AudioSource& source) override;
  void sourceRemoved(const AudioSource& source) override;
  void setListener(float volume, bool paused) override;
  void setMusicTension(float tension) override;
  // Silences everything, over what the game asks of the listener, and starts no new
  // one-shot nor clip that does not loop while on: the replay view mutes a seek that plays
  // frames at full speed, and what it started must not all sound at once when it ends.
  void setMuted(bool muted);

  // Sets the sound playing now aside for a borrower; giveBack() returns it. Not nested.
  void hold();
  void giveBack();
  bool holding() const { return held_.has_value(); }

  // The borrower's AudioPlayback: everything goes to the SdlAudio it was made from, which
  // must outlive it (and its game).
  class Lent final : public AudioPlayback {
   public:
    explicit Lent(SdlAudio& audio) : audio_(audio) {}
    void play(const AudioSource& source) override { audio_.play(source); }
    void playOneShot(const AudioSource& source, const std::string& clip, float volumeScale) override {
      audio_.playOneShot(source, clip, volumeScale);
    }
    void stop(const AudioSource& source) override { audio_.stop(source); }
    void sourceChanged(const AudioSource& source) override { audio_.sourceChanged(source); }
    void sourceRemoved(const AudioSource& source) override { audio_.sourceRemoved(source); }
    void setListener(float volume, bool paused) override { audio_.setListener(volume, paused); }
    void setMusicTension(float tension) override { audio_.setMusicTension(tension); }

   private:
    SdlAudio& audio_;
  };

  // Opens the device of an SdlAudio made to open when asked, and starts what the game
  // played before; nothing once it has been tried.
  void open();
  // The engine log that gets the mixer's lines (those written before come first).
  void attachLog(Log& log) { log_.attach(log); }
  // False before open() (Opening::WhenAsked), and when not even the dummy driver opened:
  // every request is then ignored.
  bool isOpen() const { return open_; }
  // True when sound goes to the dummy driver, not to a device.
  bool isSilent() const { return silent_; }
  // Whether a channel of the source's is playing in the mixer now.
  bool isPlaying(const AudioSource& source) const;
  // The clip's length in seconds, 0 for an unknown name (and for a clip not made yet: an
  // effect not yet played, a track still being made).
  double clipSeconds(const std::string& clip) const;
  // True once the track has been made and the deck can play it.
  bool trackReady(const std::string& track) const;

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
    bool held = false;  // set aside for a borrower: paused until given back
  };
  // What the listener was when the sound was set aside.
  struct Held {
    float volume = 1.0f;
    bool paused = false;
    bool muted = false;
    float tension = 0.0f;
  };

  // The fade of one stopping channel, run by the mixer's audio thread on the channel's
  // samples (a channel effect of SDL_mixer) from the moment it is registered.
  struct Fade {
    int remaining = 0;  // frames still to fade
    int total = 0;
    int channels = 2;
  };
  static constexpr double kFadeOutSeconds = 0.008;
  static constexpr int kHaltAfterMs = 150;  // the fade has been mixed well before this
  static void fadeEffect(int channel, void* stream, int bytes, void* fade);

  bool keptForOpening(const AudioSource& source);
  void forgetWaiting(const AudioSource& source);
  bool openMixer();
  void openMusic();
  void closeMusic();
  void wantTrack(const std::string& track);
  // Music nobody hears (the sound switched off, the game paused, a replay muted) is not made
  // until it can be heard: a track's plan is about a second of a core's work.
  bool heard() const { return !paused_ && !muted_; }
  void askUnheard();
  void makeTracks(std::stop_token stop);
  void fillTracks(std::stop_token stop);
  void fillSoon();  // a track starts: the filler makes its first frames now, not at its next look
  static void musicHook(void* self, unsigned char* stream, int bytes);
  void playMusic(const AudioSource& source);
  void addClip(const std::string& name, const Sound& sound);
  const Clip* clipFor(const std::string& name);
  int freeChannel();
  void fadeOut(int channel);  // the channel's voice is freed; its sound fades and halts
  void applyVolume(int channel);
  void resumeChannels();

  DeviceLog log_;
  bool tried_ = false;  // the device has been asked to open
  bool open_ = false;
  // The sources played before the device was tried, in the order played: they start when it opens.
  std::vector<const AudioSource*> waiting_;
  bool silent_ = false;
  int frequency_ = 0;
  float listenerVolume_ = 1.0f;
  bool paused_ = false;
  bool muted_ = false;
  float tension_ = 0.0f;
  std::optional<Held> held_;
  std::unordered_map<std::string, Clip> clips_;
  std::set<std::string> unknown_;  // names already logged as missing
  std::vector<Voice> voices_;      // by mixer channel
  std::deque<Fade> fades_;         // by mixer channel; a deque, so growing moves none
  std::set<std::string> oneShotMusic_;  // music names asked for as one-shots, logged once

  int channels_ = 2;
  std::unique_ptr<MusicDeck> deck_;  // null when the mixer's format is not one it mixes
  std::mutex wantedMutex_;
  std::condition_variable_any wanted_;
  std::deque<std::string> toMake_;
  std::set<std::string> asked_;  // every track asked for, made or not
  std::vector<std::string> unheard_;  // tracks played while nothing was heard, in order
  std::mutex fillMutex_;
  std::condition_variable_any fillNow_;
  bool fillAsked_ = false;
  std::jthread maker_;           // last: they stop and are joined before the rest goes
  std::jthread filler_;
};

}  // namespace outposts
