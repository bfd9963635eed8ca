// Services: what the game asks of the world outside the engine — adverts, the system's
// browser, sound output. Each is an interface that Game holds; the device supplies the
// real ones, and the recording ones here remember every request so that tests can check
// what a player would have been shown or heard.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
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
class AudioPlayback {
 public:
  virtual ~AudioPlayback() = default;
  virtual void play(const AudioSource& source) = 0;  // its clip, from the start
  virtual void playOneShot(const AudioSource& source, const std::string& clip, float volumeScale) = 0;
  virtual void stop(const AudioSource& source) = 0;
  virtual bool isPlaying(const AudioSource& source) const = 0;
  virtual void sourceChanged(const AudioSource& /*source*/) {}  // volume, loop, enabled
  virtual void sourceRemoved(const AudioSource& source) = 0;
  virtual void setListener(float /*volume*/, bool /*paused*/) {}
  // How tense the music should be, 0 calm to 1 (Game::setMusicTension).
  virtual void setMusicTension(float /*tension*/) {}
};

// --- Recording implementations ---

class RecordingAdverts final : public Adverts {
 public:
  void showInterstitial() override { requests.emplace_back("interstitial"); }
  void showBanner() override { requests.emplace_back("show banner"); }
  void hideBanner() override { requests.emplace_back("hide banner"); }
  std::vector<std::string> requests;  // "interstitial", "show banner", "hide banner"
};

class RecordingAddressOpener final : public AddressOpener {
 public:
  bool open(const std::string& address) override {
    opened.push_back(address);
    return true;
  }
  std::vector<std::string> opened;
};

// Remembers every request. A one-shot or a non-looping clip counts as playing for the clip's
// length when one was given with setClipLength(), else only until the next frame's question.
class RecordingAudio final : public AudioPlayback {
 public:
  struct Event {
    std::string kind;  // "play", "oneshot", "stop"
    std::string object;
    std::string clip;
    float volume = 1.0f;
  };
  explicit RecordingAudio(const double* clock = nullptr) : clock_(clock) {}

  void play(const AudioSource& source) override;
  void playOneShot(const AudioSource& source, const std::string& clip, float volumeScale) override;
  void stop(const AudioSource& source) override;
  bool isPlaying(const AudioSource& source) const override;
  void sourceRemoved(const AudioSource& source) override;
  void setListener(float volume, bool paused) override {
    listenerVolume = volume;
    listenerPaused = paused;
  }
  void setMusicTension(float tension) override { musicTension = tension; }

  void setClipLength(const std::string& clip, double seconds) { lengths_[clip] = seconds; }
  size_t countOf(std::string_view kind, std::string_view clip) const;

  std::vector<Event> events;
  float listenerVolume = 1.0f;
  bool listenerPaused = false;
  float musicTension = 0.0f;

 private:
  struct Playing {
    double endsAt;
    bool loop;
  };
  double now() const { return clock_ ? *clock_ : 0.0; }
  const double* clock_;
  std::unordered_map<std::string, double> lengths_;
  std::unordered_map<const AudioSource*, Playing> playing_;
};

}  // namespace outposts
