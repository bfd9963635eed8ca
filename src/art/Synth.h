// Synth: the pieces the sounds and the music are made with, in mono floats -1..1 at `rate`
// samples a second. Nothing here reads a clock or a random source of the game: the same
// rate gives the same samples on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace outposts {

inline constexpr float kTau = 6.28318531f;

// A buffer of `seconds` of silence to write a sound into.
struct Synth {
  int rate;
  std::vector<float> out;

  explicit Synth(int sampleRate, double seconds)
      : rate(sampleRate), out(static_cast<size_t>(seconds * sampleRate), 0.0f) {}
  // The time of sample i, seconds from the start.
  float time(size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }

  // Adds a note from `start` for `length` seconds: a sine plus `square` of a square wave,
  // with a short attack and an exponential release, so that notes join without clicks.
  void note(float start, float length, float hertz, float level, float square = 0.0f);
};

// The pitch of a MIDI key, hertz (69 is A at 440).
float midi(int key);

// A white-noise source that gives the same sound on every machine: -1..1, evenly.
struct Noise {
  uint32_t state = 12345u;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

}  // namespace outposts
