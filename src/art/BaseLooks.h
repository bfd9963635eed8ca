// BaseLooks: the conquest bases seen from above, "base/SIDE/KIND/LEVEL".
//
// A disc in the side's colour with a dark rim; a ground base carries a square keep, an
// aerial base a pair of wings; each level above the first adds a tower on the rim (up to
// four), so fortification reads at a glance. Drawn in its own colours; round, clear outside
// the disc.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace outposts {

// The sides and kinds that have colours and marks of their own; any other side is a pale
// grey and any other kind carries the ground base's keep.
bool isBaseSide(std::string_view side);   // "neutral", "player", "enemy", "outlander"
bool isBaseKind(std::string_view kind);   // "ground", "aerial"
inline constexpr int kBaseLookLevels = 5;  // levels 1 to 5 look different

// RGBA, size x size texels.
std::vector<uint8_t> baseLook(const std::string& side, const std::string& kind, int level, int size);

}  // namespace outposts
