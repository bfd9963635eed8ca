// MusicDeck: the music as the device plays it. Every source that plays a track gets an
// entry; the deck mixes them into the mixer's music stream (SDL_mixer's music hook), sample
// by sample, so that it can fade where channels would cut:
//   - the newest playing track is the one heard; the one it covers plays on unheard and
//     comes back when the newer one ends (a battle's own music over the front end's);
//     each change of the heard track is a cross-fade of kCrossFadeSeconds;
//   - a track with a tense layer (art/Sounds.h) plays it in step, and the deck fades
//     between the two as the tension set by the game rises and falls;
//   - the listener's volume and pause fade in a few milliseconds instead of jumping, and a
//     paused deck holds every track where it is;
//   - the tracks playing when another game borrows the deck (a replay watched from the
//     results panel) are set aside: they fade out, then rest where they are, unheard,
//     until given back (release), when the borrower's tracks fade out and theirs return.
// A track is played from its start once its samples have arrived (addTrack); until then
// its source counts as playing and the track it covers stays heard. A track may arrive
// whole (its samples) or as a plan (art/ScoreStream.h): each entry then streams it through
// a TrackFeed of its own, made ahead by fill(), and starts once its first frames are made;
// so a minute of music is never held whole, and two entries of one track (a restart, a
// replay borrowing the deck) each play it from their own place.
//
// Owned by SdlAudio. The game's thread calls everything but mix(), which the mixer's audio
// thread calls; addTrack() may come from any thread. A mutex keeps them apart: the game's
// calls hold it for a few lookups, mix() for one buffer of the mixer. fill() comes from one
// thread (the music's filler): it holds the mutex only to list the feeds, and makes their
// frames without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "art/ScoreStream.h"
#include "device/TrackFeed.h"

namespace outposts {

class MusicDeck {
 public:
  // Stereo frames, left then right, at the deck's rate.
  using Samples = std::shared_ptr<const std::vector<int16_t>>;
  using Plan = std::shared_ptr<const TrackPlan>;

  static constexpr float kCrossFadeSeconds = 1.5f;
  static constexpr float kTenseRiseSeconds = 1.5f;  // from calm to fully tense
  static constexpr float kTenseFallSeconds = 5.0f;  // and back: the danger lingers
  static constexpr float kListenerFadeSeconds = 0.02f;
  static constexpr float kLevel = 0.7f;  // the music under the effects

  explicit MusicDeck(int rate) : rate_(rate) {}

  // `source` identifies the player (an AudioSource); `tenseLayer` is "" for a track without.
  // Playing again restarts the track on top.
  void play(const void* source, const std::string& track, const std::string& tenseLayer, bool loop, float volume);
  // The source's track fades out and is forgotten.
  void stop(const void* source);
  bool isPlaying(const void* source) const;
  void setVolume(const void* source, float volume);
  void setLoop(const void* source, bool loop);
  void setListener(float volume, bool paused);
  void setTension(float tension);  // 0..1
  // Sets aside every track playing now; the tracks played after it are the borrower's.
  void hold();
  // The borrower's tracks fade out and are forgotten; the tracks set aside come back.
  void release();
  // The samples of a track, once made.
  void addTrack(const std::string& name, Samples frames);
  // A track streamed as it plays, at the deck's rate.
  void addTrack(const std::string& name, Plan plan);
  // Makes the streamed tracks' next frames, ahead of the mixer: call it every few
  // milliseconds, from one thread. True when a feed left idle has just let go of its
  // sounding notes (TrackFeed::fill), memory the caller's heap may give back.
  bool fill();
  bool hasTrack(const std::string& name) const;
  // Seconds of a track that has arrived, 0 for one that has not.
  double trackSeconds(const std::string& name) const;

  // Fills `frames` frames of `channels` interleaved samples (mono gets the mean of left and
  // right; channels past the second get silence).
  void mix(int16_t* out, size_t frames, int channels);

 private:
  struct Entry {
    const void* source;
    std::string track, tenseLayer;
    bool loop;
    float volume;
    uint64_t serial;  // the order of play(): the newest is heard
    size_t at = 0;    // frame
    float gain = 0.0f;
    bool leaving = false, ended = false;
    bool held = false;  // set aside (hold): never heard, and still once faded out
    std::shared_ptr<TrackFeed> calmFeed = nullptr, tenseFeed = nullptr;  // of streamed tracks, once arrived
  };
  // A track as it arrived: its samples, or the plan its entries stream it from.
  struct Track {
    Samples samples;
    Plan plan;
    size_t frames = 0;
  };

  Entry* find(const void* source);
  const Entry* find(const void* source) const;
  const Entry* heard() const;
  const Track* trackOf(const std::string& name) const;
  // Whether the entry's track can play now: arrived, and its stream's first frames made.
  bool playable(const Entry& e) const;
  void feed(Entry& e);  // gives the entry the feeds of the streamed tracks it lacks
  static bool frameOf(const Track& track, TrackFeed* feed, size_t at, float& left, float& right);
  float step(float seconds) const { return 1.0f / (seconds * static_cast<float>(rate_)); }

  int rate_;
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, Track> tracks_;
  uint64_t nextSerial_ = 0;
  float listenerVolume_ = 1.0f;
  bool paused_ = false;
  float tension_ = 0.0f;
  // What the audio thread has reached on its way to the targets above.
  float master_ = 0.0f;
  float blend_ = 0.0f;
  std::vector<float> mixed_;  // one buffer, left then right
};

}  // namespace outposts
