// Sound: a clip made by the art layer (Sounds.h makes them by name), as PCM samples that the
// device converts to its own format and plays. Effects are mono; music is stereo, its
// frames interleaved left then right. A plain value the caller owns.
#pragma once

#include <cstddef>
#include <vector>

namespace outposts {

struct Sound {
  int rate = 0;                // frames a second
  int channels = 1;            // 1 mono, 2 stereo (left, right)
  std::vector<float> samples;  // -1..1, `channels` a frame
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

}  // namespace outposts
