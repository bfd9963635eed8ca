#include "art/SoundEffects.h"

#include <algorithm>
#include <cmath>

#include "art/Synth.h"

namespace outposts {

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

// Two beeps, a fifth apart and falling, each with a soft edge: urgent without a click,
// short enough to hear over the battle's music.
std::vector<float> alarmSound(int rate) {
  Synth s(rate, 0.34);
  const float beeps[][2] = {{0.0f, 1318.5f}, {0.17f, 880.0f}};
  for (size_t i = 0; i < s.out.size(); ++i) {
    const float t = s.time(i);
    float v = 0.0f;
    for (const auto& beep : beeps) {
      const float u = t - beep[0];
      if (u < 0.0f || u > 0.15f) continue;
      const float envelope = std::min(1.0f, u / 0.01f) * std::min(1.0f, (0.15f - u) / 0.03f);
      v += envelope * (0.35f * std::sin(kTau * beep[1] * u) + 0.1f * std::sin(kTau * 2.0f * beep[1] * u));
    }
    s.out[i] = v;
  }
  return s.out;
}

// Losing a base: three notes falling down a minor triad, low and slow, over a thud: the
// opposite of the capture's rising major line.
std::vector<float> lostSound(int rate) {
  Synth s(rate, 0.95);
  const int keys[] = {64, 60, 57};
  for (size_t k = 0; k < 3; ++k) s.note(0.16f * static_cast<float>(k), 0.45f, midi(keys[k]), 0.32f, 0.12f);  // darker than the capture
  for (size_t i = 0; i < s.out.size(); ++i) {
    const float t = s.time(i);
    s.out[i] += 0.5f * std::sin(kTau * (55.0f + 30.0f * std::exp(-t / 0.05f)) * t) * std::exp(-t / 0.12f);
  }
  return s.out;
}

}  // namespace outposts
