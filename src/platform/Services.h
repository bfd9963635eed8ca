// Services: what the game asks of the world outside the engine — adverts, the system's
// browser, sound output, the shelf of battle replays. Each is an interface that Game holds; the device supplies the
// real ones, and the recording ones here remember every request so that tests can check
// what a player would have been shown or heard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace outposts {

class AudioSource;
class Log;

class Adverts {
 public:
  virtual ~Adverts() = default;
  virtual void showInterstitial() = 0;
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
};

class AddressOpener {
 public:
  virtual ~AddressOpener() = default;
  // Shows `address` in the system's browser; false when it is refused or cannot be opened.
  virtual bool open(const std::string& address) = 0;
};

// Sound output. AudioSource (Audio.h) holds what should sound; this is how it gets heard.
// It is never asked what it plays: whether a source still sounds is the game's own answer
// (SoundTimeline.h), so that the device's timing cannot change the game.
class AudioPlayback {
 public:
  virtual ~AudioPlayback() = default;
  virtual void play(const AudioSource& source) = 0;  // its clip, from the start
  virtual void playOneShot(const AudioSource& source, const std::string& clip, float volumeScale) = 0;
  virtual void stop(const AudioSource& source) = 0;
  virtual void sourceChanged(const AudioSource& /*source*/) {}  // volume, loop, enabled
  virtual void sourceRemoved(const AudioSource& source) = 0;
  virtual void setListener(float /*volume*/, bool /*paused*/) {}
  // How tense the music should be, 0 calm to 1 (Game::setMusicTension).
  virtual void setMusicTension(float /*tension*/) {}
};

// The replays of the session's battles (the app records them; the player's last battles are
// kept on a shelf, the oldest making way for new ones). The game asks it to keep one for good
// (the results panel's "keep"); it answers nothing back, because what it does cannot be
// part of the game: a replay played back asks a shelf that keeps nothing, and must play on
// exactly as the battle did.
class ReplayShelf {
 public:
  virtual ~ReplayShelf() = default;
  // Keeps the replay of the battle that ended last for good, out of the shelf's rotation;
  // nothing when no battle has ended in this session. What became of it goes to the log.
  virtual void keepLastBattle() = 0;
  // Asks to show the replay of the battle that ended last in the game's replay view; the
  // game goes on where it was once the viewer leaves it. Nothing when no battle has ended
  // in this session, or where nothing can show it (headless, a replay played back).
  virtual void watchLastBattle() {}
};

// --- Recording implementations ---

class RecordingAdverts final : public Adverts {
 public:
  void showInterstitial() override { requests.emplace_back("interstitial"); }
  void showBanner() override { requests.emplace_back("show banner"); }
  void hideBanner() override { requests.emplace_back("hide banner"); }
  std::vector<std::string> requests;  // "interstitial", "show banner", "hide banner"
};

class RecordingReplayShelf final : public ReplayShelf {
 public:
  void keepLastBattle() override { ++keeps; }
  void watchLastBattle() override { ++watches; }
  int keeps = 0;  // the times the game asked
  int watches = 0;
};

class RecordingAddressOpener final : public AddressOpener {
 public:
  bool open(const std::string& address) override {
    opened.push_back(address);
    return true;
  }
  std::vector<std::string> opened;
};

// Remembers every request, for tests to read what a player would have heard.
class RecordingAudio final : public AudioPlayback {
 public:
  struct Event {
    std::string kind;  // "play", "oneshot", "stop"
    std::string object;
    std::string clip;
    float volume = 1.0f;
  };

  void play(const AudioSource& source) override;
  void playOneShot(const AudioSource& source, const std::string& clip, float volumeScale) override;
  void stop(const AudioSource& source) override;
  void sourceRemoved(const AudioSource&) override {}
  void setListener(float volume, bool paused) override {
    listenerVolume = volume;
    listenerPaused = paused;
  }
  void setMusicTension(float tension) override { musicTension = tension; }

  size_t countOf(std::string_view kind, std::string_view clip) const;

  std::vector<Event> events;
  float listenerVolume = 1.0f;
  bool listenerPaused = false;
  float musicTension = 0.0f;
};

}  // namespace outposts
