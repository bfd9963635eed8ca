// Room: the reverb of the game's music — a hall of comb and all-pass filters (after
// Schroeder and Moorer) that turns one send into left and right echoes.
//
// A looping track hears its room as a circle: the echoes of the last bars ring on into the
// first ones, as they do when the track plays again, so the loop's seam carries the same
// reverb as every other bar.
//
// The hall itself (Hall: the match room of net/Room.h has the other name) is its filters'
// state, stepped a frame at a time, for a track made piece by piece as it plays
// (ScoreStream.h); addRoom runs one over a whole track.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace outposts {

class Hall {
 public:
  // The last seconds of a loop run through the room before its first frame, so that their
  // echoes are already ringing there; the hall is silent again well within them.
  static constexpr float kWarmUpSeconds = 4.0f;

  // A silent hall at `rate` frames a second.
  explicit Hall(int rate);
  // The hall's answer to one frame of send, left and right, before any level.
  void step(float send, float& left, float& right);

 private:
  struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float kept = 0.0f;
    float step(float x);
  };
  struct AllPass {
    std::vector<float> line;
    size_t at = 0;
    float step(float x);
  };
  // One side of the hall.
  struct Side {
    std::array<Comb, 8> combs;
    std::array<AllPass, 4> allPasses;
    Side(int rate, int spread);
    float step(float x);
  };
  Side left_, right_;
};

// Adds the room's answer to `send` (mono, one value a frame) into `left` and `right`,
// all three of the same length, at `rate` frames a second. `level` scales the answer.
void addRoom(const std::vector<float>& send, std::vector<float>& left, std::vector<float>& right, int rate,
             float level);

}  // namespace outposts
