// Room: the reverb of the game's music — a hall of comb and all-pass filters (after
// Schroeder and Moorer) that turns one send into left and right echoes.
//
// A looping track hears its room as a circle: the echoes of the last bars ring on into the
// first ones, as they do when the track plays again, so the loop's seam carries the same
// reverb as every other bar.
#pragma once

#include <vector>

namespace outposts {

// Adds the room's answer to `send` (mono, one value a frame) into `left` and `right`,
// all three of the same length, at `rate` frames a second. `level` scales the answer.
void addRoom(const std::vector<float>& send, std::vector<float>& left, std::vector<float>& right, int rate,
             float level);

}  // namespace outposts
