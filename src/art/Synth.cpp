/*
 * Builds sound from formulas that turn seconds and hertz into sample counts and coefficients
 * through the rate. Notes add into their buffer, so overlapping ones sum, whereas fadeEnds scales
 * finished samples in place. Filter and Decay work out their tangent and exponential here once,
 * leaving plain arithmetic for each step.
 */
#include "art/Synth.h"

#include <algorithm>
#include <cmath>

namespace outposts {

void Synth::note(float start, float length, float hertz, float level, float square) {
  const size_t first = static_cast<size_t>(start * static_cast<float>(rate));
  const size_t count = static_cast<size_t>(length * static_cast<float>(rate));
  for (size_t k = 0; k < count && first + k < out.size(); ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(rate);
    const float phase = kTau * hertz * t;
    const float wave = std::sin(phase) * (1.0f - square) + (std::sin(phase) >= 0.0f ? 1.0f : -1.0f) * square;
    const float attack = std::min(1.0f, t / 0.01f);
    const float release = std::min(1.0f, (length - t) / 0.03f);
    // The decay reaches exp(-2.5), about 0.08, at the note's end, and the release takes that
    // remainder to zero over the last 0.03 s.
    out[first + k] += wave * level * attack * release * std::exp(-2.5f * t / length);
  }
}

float midi(int key) { return 440.0f * std::pow(2.0f, static_cast<float>(key - 69) / 12.0f); }

float Oscillator::sine() const { return std::sin(kTau * phase); }

void Filter::set(float hertz, float q, int rate) {
  // Stopping short of half the rate keeps the tangent finite: at 44100 the cutoff tops out at
  // 21609 Hz.
  const float nyquist = 0.49f * static_cast<float>(rate);
  const float g = std::tan(kPi * std::clamp(hertz, 10.0f, nyquist) / static_cast<float>(rate));
  k_ = 1.0f / std::max(q, 0.1f);
  a1_ = 1.0f / (1.0f + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Decay::Decay(float tau, int rate) : factor(std::exp(-1.0f / (tau * static_cast<float>(rate)))) {}

void fadeEnds(std::vector<float>& samples, int rate, float in, float out) {
  const size_t n = samples.size();
  // The extra 1 gives even a zero-length fade one sample, and step 0 scales by 0, so the clip
  // starts at exact silence; 0.002 s at 44100 makes 89 samples.
  const size_t rise = std::min(n, static_cast<size_t>(in * static_cast<float>(rate)) + 1);
  const size_t fall = std::min(n, static_cast<size_t>(out * static_cast<float>(rate)) + 1);
  // Raised-cosine ramps: no corner where the fade meets the sound.
  for (size_t i = 0; i < rise; ++i)
    samples[i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(rise));
  for (size_t i = 0; i < fall; ++i)
    samples[n - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(fall));
}

}  // namespace outposts
