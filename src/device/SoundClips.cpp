#include "device/SoundClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace outposts::soundclips {

namespace {

constexpr float kTau = 6.28318531f;

// --- Synthesis, in mono floats -1..1 at `rate` samples a second ---

struct Synth {
  int rate;
  std::vector<float> out;

  explicit Synth(int sampleRate, double seconds)
      : rate(sampleRate), out(static_cast<size_t>(seconds * sampleRate), 0.0f) {}
  float time(size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }

  // A note from `start` for `length` seconds: a sine plus `square` of a square wave, with a
  // short attack and an exponential release, so that notes join without clicks.
  void note(float start, float length, float hertz, float level, float square = 0.0f) {
    const size_t first = static_cast<size_t>(start * static_cast<float>(rate));
    const size_t count = static_cast<size_t>(length * static_cast<float>(rate));
    for (size_t k = 0; k < count && first + k < out.size(); ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(rate);
      const float phase = kTau * hertz * t;
      const float wave = std::sin(phase) * (1.0f - square) + (std::sin(phase) >= 0.0f ? 1.0f : -1.0f) * square;
      const float attack = std::min(1.0f, t / 0.01f);
      const float release = std::min(1.0f, (length - t) / 0.03f);
      out[first + k] += wave * level * attack * release * std::exp(-2.5f * t / length);
    }
  }
};

float midi(int key) { return 440.0f * std::pow(2.0f, static_cast<float>(key - 69) / 12.0f); }

// A white-noise source that gives the same sound on every machine.
struct Noise {
  uint32_t state = 12345u;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

std::vector<float> tapSound(int rate) {
  Synth s(rate, 0.06);
  for (size_t i = 0; i < s.out.size(); ++i) {
    const float t = s.time(i);
    s.out[i] = 0.6f * std::sin(kTau * 1400.0f * t) * std::exp(-t / 0.012f);
  }
  return s.out;
}

// Engine hums last a whole number of seconds and use whole-hertz partials: the end meets
// the start exactly, so the loop has no seam.
std::vector<float> engineSound(int rate, float base, float wobble) {
  Synth s(rate, 1.0);
  for (size_t i = 0; i < s.out.size(); ++i) {
    const float t = s.time(i);
    const float hum = 0.5f * std::sin(kTau * base * t) + 0.25f * std::sin(kTau * 2.0f * base * t) +
                      0.12f * std::sin(kTau * 3.0f * base * t) + 0.15f * std::sin(kTau * (base + 1.0f) * t);
    s.out[i] = 0.5f * hum * (0.8f + 0.2f * std::sin(kTau * wobble * t));
  }
  return s.out;
}

std::vector<float> crySound(int rate) {
  Synth s(rate, 0.9);
  float phase = 0.0f;
  for (size_t i = 0; i < s.out.size(); ++i) {
    const float t = s.time(i);
    const float hertz = 200.0f + 140.0f * std::min(1.0f, t / 0.25f) + 8.0f * std::sin(kTau * 6.0f * t);
    phase += hertz / static_cast<float>(rate);
    const float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
    const float envelope = std::min(1.0f, t / 0.05f) * std::min(1.0f, (0.9f - t) / 0.2f);
    s.out[i] = 0.4f * saw * envelope;
  }
  return s.out;
}

std::vector<float> sirenSound(int rate) {
  Synth s(rate, 2.0);
  float phase = 0.0f;
  for (size_t i = 0; i < s.out.size(); ++i) {
    const float t = s.time(i);
    const float sweep = 0.5f - 0.5f * std::cos(kTau * t / 2.0f);  // up and down again
    phase += (600.0f + 600.0f * sweep) / static_cast<float>(rate);
    s.out[i] = 0.35f * std::sin(kTau * phase) * std::min(1.0f, t / 0.05f) * std::min(1.0f, (2.0f - t) / 0.05f);
  }
  return s.out;
}

std::vector<float> burstSound(int rate) {
  Synth s(rate, 0.5);
  Noise noise;
  for (size_t i = 0; i < s.out.size(); ++i) {
    const float t = s.time(i);
    const float sinceShot = std::fmod(t, 0.1f);  // five shots
    s.out[i] = 0.7f * noise.next() * std::exp(-sinceShot / 0.015f);
  }
  return s.out;
}

std::vector<float> arpeggio(int rate, std::initializer_list<int> keys, float step) {
  Synth s(rate, static_cast<double>(step) * static_cast<double>(keys.size()) + 0.3);
  float at = 0.0f;
  for (int key : keys) {
    s.note(at, step + 0.3f, midi(key), 0.3f, 0.3f);
    at += step;
  }
  return s.out;
}

// A melody over a bass line, one loop of `beats` beats; notes end inside the loop so that
// it joins itself without a click. Keys of 0 are rests.
std::vector<float> melody(int rate, float beat, const std::vector<int>& tune, const std::vector<int>& bass,
                          float square) {
  const float seconds = beat * static_cast<float>(tune.size());
  Synth s(rate, seconds);
  for (size_t i = 0; i < tune.size(); ++i)
    if (tune[i] > 0) s.note(beat * static_cast<float>(i), beat * 0.95f, midi(tune[i]), 0.22f, square);
  const float bassBeat = seconds / static_cast<float>(bass.size());
  for (size_t i = 0; i < bass.size(); ++i)
    if (bass[i] > 0) s.note(bassBeat * static_cast<float>(i), bassBeat * 0.95f, midi(bass[i]), 0.25f, 0.1f);
  return s.out;
}

// One blast: a deep thump whose pitch falls fast, under a rumble of low-passed noise, both
// gone well within the blast's second on the field (the source goes with its effect).
std::vector<float> boomSound(int rate) {
  Synth s(rate, 0.8);
  Noise noise;
  const float smoothing = 1.0f - std::exp(-kTau * 300.0f / static_cast<float>(rate));  // about 300 Hz
  float phase = 0.0f, rumble = 0.0f;
  for (size_t i = 0; i < s.out.size(); ++i) {
    const float t = s.time(i);
    phase += (38.0f + 80.0f * std::exp(-t / 0.08f)) / static_cast<float>(rate);
    rumble += smoothing * (noise.next() - rumble);
    const float thump = std::sin(kTau * phase) * std::exp(-t / 0.22f);
    const float crack = 3.0f * rumble * std::exp(-t / 0.15f);
    const float envelope = std::min(1.0f, t / 0.003f) * std::min(1.0f, (0.8f - t) / 0.05f);
    s.out[i] = std::clamp((0.8f * thump + crack) * envelope, -1.0f, 1.0f);
  }
  return s.out;
}

struct Maker {
  const char* name;
  std::function<std::vector<float>(int rate)> make;
};

const std::vector<Maker>& makers() {
  static const std::vector<Maker> all{
      {"tap", tapSound},
      {"tank", [](int r) { return engineSound(r, 48.0f, 6.0f); }},
      {"plane", [](int r) { return engineSound(r, 150.0f, 13.0f); }},
      {"cry", crySound},
      {"siren", sirenSound},
      {"burst", burstSound},
      {"boom", boomSound},
      {"capture", [](int r) { return arpeggio(r, {72, 76, 79, 84}, 0.12f); }},
      {"retreat", [](int r) { return arpeggio(r, {67, 64, 60, 55}, 0.15f); }},
      // C major, calm: two bars of quarter notes at 120 beats a minute, twice over.
      {"music/menu",
       [](int r) {
         return melody(r, 0.25f, {72, 74, 76, 79, 76, 74, 72, 0, 69, 72, 74, 76, 74, 72, 67, 0}, {48, 53, 45, 43},
                       0.15f);
       }},
      // A minor, driving: eighth notes at 150 beats a minute.
      {"music/battle",
       [](int r) {
         return melody(r, 0.2f, {69, 72, 76, 72, 69, 72, 76, 79, 77, 76, 74, 72, 71, 72, 74, 76, 69, 72, 76, 81},
                       {45, 45, 41, 43, 40}, 0.45f);
       }},
  };
  return all;
}

const Maker* makerFor(std::string_view clip) {
  const std::string_view name = key(clip);
  for (const Maker& m : makers())
    if (name == m.name) return &m;
  return nullptr;
}

}  // namespace

std::string_view key(std::string_view clip) {
  constexpr std::string_view kFolder = "sfx/";
  return clip.substr(0, kFolder.size()) == kFolder ? clip.substr(kFolder.size()) : clip;
}

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const Maker& m : makers()) out.emplace_back(m.name);
  return out;
}

bool exists(std::string_view clip) { return makerFor(clip) != nullptr; }

std::vector<float> make(std::string_view clip, int rate) {
  const Maker* m = makerFor(clip);
  return m && rate > 0 ? m->make(rate) : std::vector<float>{};
}

}  // namespace outposts::soundclips
