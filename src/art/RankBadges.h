// RankBadges: the player's rank badges, "rank/0" to "rank/5". Ranks 0 to 2 carry one to
// three chevrons, ranks 3 to 5 one to three stars over a chevron, on a shield in a colour
// of each rank's own. In colour.
#pragma once

#include <cstdint>
#include <vector>

namespace outposts {

inline constexpr int kHighestRank = 5;

// RGBA, size x size texels; a rank outside 0..kHighestRank is drawn as the nearest one.
std::vector<uint8_t> rankBadge(int rank, int size);

}  // namespace outposts
