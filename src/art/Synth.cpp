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
    out[first + k] += wave * level * attack * release * std::exp(-2.5f * t / length);
  }
}

float midi(int key) { return 440.0f * std::pow(2.0f, static_cast<float>(key - 69) / 12.0f); }

}  // namespace outposts
