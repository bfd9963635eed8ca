// Sound: a clip made by the art layer (Sounds.h makes them by name), as mono PCM samples
// that the device converts to its own format and plays. A plain value the caller owns.
#pragma once

#include <vector>

namespace outposts {

struct Sound {
  int rate = 0;                // samples a second
  std::vector<float> samples;  // mono, -1..1
  double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

}  // namespace outposts
