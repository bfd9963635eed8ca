// Music: the game's two tunes, each a few seconds of melody over a bass line that loops
// without a click, as mono samples at `rate` samples a second (Synth.h).
#pragma once

#include <vector>

namespace outposts {

std::vector<float> menuMusic(int rate);    // "music/menu": C major, calm
std::vector<float> battleMusic(int rate);  // "music/battle": A minor, driving

}  // namespace outposts
