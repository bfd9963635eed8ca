// SoundTimeline: which audio sources are sounding, by the game's own clock. It answers
// AudioSource::isPlaying(), which game logic asks (a sound played "unless it is already
// playing", a tune that picks the next one when one ends).
//
// The device's mixer plays the sound, but the game never asks it whether a sound still
// plays: its answer depends on the machine (a mixer that opened late, a dummy driver, a
// frame that took long), and a battle that depends on it would play back otherwise than
// it was played. Here a clip counts as playing for its length in game time from the moment
// it was started; a looping one until it is stopped; one of unknown length (0) only at the
// moment it began, so a question in the same frame sees it and one a frame later not.
// Game time stands still at time scale 0 and slows with it, and so does a clip here.
//
// Owned by Game (Game::sounds()); AudioSource tells it each play, one-shot, stop and its
// own end, on the game's thread, as it tells the playback. Lengths come from the function
// given at construction (GameConfig::clipSeconds: the session's, from the art layer's
// clips) and from setClipLength(); a clip's length is asked for once.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

namespace outposts {

class AudioSource;

class SoundTimeline {
 public:
  // A clip's length in seconds; 0 (or less) for a clip of unknown length.
  using ClipLengths = std::function<double(const std::string& clip)>;

  // `now` is the game time in seconds (Clock::timeSource()); it must outlive the timeline.
  explicit SoundTimeline(const double* now, ClipLengths lengths = {});

  void play(const AudioSource& source);  // its clip from the start, looping as it is set
  void playOneShot(const AudioSource& source, const std::string& clip);
  void stop(const AudioSource& source);    // its clip and its one-shots end
  void forget(const AudioSource& source);  // the source is gone
  bool isPlaying(const AudioSource& source) const;

  // Gives a clip its length in seconds, over what the function says.
  void setClipLength(const std::string& clip, double seconds) { lengths_[clip] = seconds; }

 private:
  struct Playing {
    double endsAt;
    bool loop;
  };
  double lengthOf(const std::string& clip);
  double endOf(const std::string& clip);

  const double* now_;
  ClipLengths ask_;
  std::unordered_map<std::string, double> lengths_;  // asked and given, by clip
  std::unordered_map<const AudioSource*, Playing> playing_;
};

}  // namespace outposts
