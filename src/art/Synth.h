// Synth: the pieces the sounds and the music are made with, in mono floats -1..1 at `rate`
// samples a second: a buffer to write notes into, pitches, a noise source, band-limited
// oscillators and a filter. Nothing here reads a clock or a random source of the game:
// the same rate gives the same samples on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace outposts {

inline constexpr float kTau = 6.28318531f;
inline constexpr float kPi = 3.14159265f;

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

// A phase that runs 0..1 once a cycle, with the saw and square it gives, band-limited by
// polynomial steps (PolyBLEP) so that high notes do not alias into whistles.
struct Oscillator {
  float phase = 0.0f;  // 0..1
  // Advances by `hertz` at `rate`; returns the step dt (cycles a sample) for the shapes.
  float advance(float hertz, int rate) {
    const float dt = hertz / static_cast<float>(rate);
    phase += dt;
    if (phase >= 1.0f) phase -= 1.0f;
    return dt;
  }
  float saw(float dt) const { return 2.0f * phase - 1.0f - blep(phase, dt); }
  float square(float dt) const {
    const float half = phase < 0.5f ? phase + 0.5f : phase - 0.5f;
    return (phase < 0.5f ? 1.0f : -1.0f) + blep(phase, dt) - blep(half, dt);
  }
  float sine() const;

  // The correction that rounds off a jump at phase 0, for a phase `t` within `dt` of it.
  static float blep(float t, float dt) {
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
      t = (t - 1.0f) / dt;
      return t * t + t + t + 1.0f;
    }
    return 0.0f;
  }
};

// An exponential fall from 1 by a time constant `tau` seconds, a multiplication a sample.
struct Decay {
  float value = 1.0f;
  float factor;
  Decay(float tau, int rate);
  float next() {
    const float v = value;
    value *= factor;
    return v;
  }
};

// A state-variable filter in its trapezoidal form (stable at every cutoff), 12 dB an
// octave: one input, the low-, band- and high-passed outputs of the same step.
struct Filter {
  struct Out {
    float low, band, high;
  };
  // Cutoff in hertz (kept below the Nyquist frequency) and resonance q (0.5 soft, 0.707
  // flat, above 1 ringing).
  void set(float hertz, float q, int rate);
  Out step(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
  }

 private:
  float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f, k_ = 1.414f;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

// Lets a one-shot clip rise from silence over its first `in` seconds and fall back to it
// over its last `out` seconds (a sound cut off mid-wave clicks).
void fadeEnds(std::vector<float>& samples, int rate, float in, float out);

}  // namespace outposts
