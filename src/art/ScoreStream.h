// ScoreStream: a music track made piece by piece as it plays, instead of held whole: the
// same samples, to the bit, as the whole track of renderScore (Score.h), round its loop as
// often as it plays, while holding only the notes sounding now, the room's echoes and a
// block of mixing (a whole track is ten megabytes and more).
//
// A TrackPlan is what every stream of one track shares: the score, where each note falls
// and how long it rings, and the gain that evens the track's loudness. Making it is a pass
// over the whole track (the gain needs the loudness of all of it), a second or two of
// work: the device makes it away from the game's thread, once a track. Immutable once
// made; any thread may read it.
//
// A ScoreStream is one place in a track, moving forward as it is read; it loops at the
// end. Started at frame 0 it gives the whole track's samples exactly; started further in
// it lets its room ring for a few seconds before the first frame it gives, as the whole
// track does before its first, and gives the same samples to within the last bit of a
// float. Used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

#include "art/Room.h"
#include "art/Score.h"

namespace outposts {

class TrackPlan {
 public:
  // The plan of `score` played at `rate`; null for a score without frames, a rate of 0 or
  // less, or when `stop` is asked for before it is done.
  static std::shared_ptr<const TrackPlan> make(const Score& score, int rate, std::stop_token stop = {});

  int rate() const { return rate_; }
  size_t frames() const { return frames_; }
  double seconds() const { return static_cast<double>(frames_) / rate_; }
  float gain() const { return gain_; }

 private:
  friend class ScoreStream;
  // One sounding of a note: the note itself, and once more a loop earlier for a note whose
  // ring runs past the end of the track into its first bars.
  struct Placement {
    long start;     // frame of the track, before 0 for the sounding that wraps round
    size_t length;  // frames it rings
    uint32_t note;  // index into notes_
  };

  TrackPlan(const Score& score, int rate);
  // The plan, guessing which notes cannot ring round the seam unless `guess` is false;
  // `guessedWrong` is set when a note rang longer than the guess allowed.
  static std::shared_ptr<TrackPlan> make(const Score& score, int rate, std::stop_token stop, bool guess,
                                         bool& guessedWrong);

  int rate_;
  float room_;
  size_t frames_;
  float gain_ = 1.0f;
  std::vector<PlayedNote> notes_;
  std::vector<Placement> placements_;  // by start
};

class ScoreStream {
 public:
  // Frames made at a time: the size of the mixing buffers.
  static constexpr size_t kBlock = 4096;

  // A stream of `plan` (not null) from frame `from` of the track (taken round the loop).
  explicit ScoreStream(std::shared_ptr<const TrackPlan> plan, size_t from = 0);

  // The next `frames` frames, left then right, -1..1: renderScore's samples.
  void read(float* out, size_t frames);
  // The same as the device's 16-bit samples: renderScorePcm's.
  void readPcm(int16_t* out, size_t frames);
  // The frame of the track the next read starts at.
  size_t at() const { return at_; }
  // Lets go of the notes sounding now (a few megabytes of a busy passage) while the stream
  // is not read: the next read plays them again, the same samples. False when it held none.
  bool rest();

 private:
  friend class TrackPlan;
  struct Sounding {
    uint32_t note;
    long start;                  // frame of the track its first sample falls on
    std::vector<float> samples;  // what is still to play, from frame `start + played`
    size_t played = 0;           // samples let go of from the front, already played
    long end() const { return start + static_cast<long>(played + samples.size()); }
  };

  // The next `frames` frames (at most a block, not past the loop's end) of the track's mix
  // before its gain, into left_ and right_.
  void mix(size_t frames);
  void warmUp();
  void addNotes(size_t frames);
  void stepRooms(size_t frames);
  void restartNotes();
  void advance(size_t frames);
  void dropPlayed();

  std::shared_ptr<const TrackPlan> plan_;
  size_t at_;
  size_t warmUpFrames_;
  bool warm_ = false;
  bool warming_ = false;    // running the room before the first frame; nothing is heard
  size_t next_ = 0;         // the next placement to sound
  std::vector<Sounding> sounding_;  // by note
  Hall room_;
  // A room that hears the loop's last seconds from silence: at the seam it takes over, so
  // each pass starts with the echoes the whole track starts with.
  Hall nextRoom_;
  std::vector<float> left_, right_, send_;
  std::vector<size_t>* rings_ = nullptr;  // making a plan: how long each note rang, by note
};

}  // namespace outposts
