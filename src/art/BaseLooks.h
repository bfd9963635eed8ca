// BaseLooks: the conquest bases seen from above, "base/SIDE/KIND/LEVEL[/VISION]".
//
// Each side has a silhouette of its own, so the sides are told apart without their colours:
// a neutral base is round, the player's a rounded square, the enemy's a hexagon standing on
// a point and the outlanders' a diamond. Filled with the side's colour (the palette of
// VISION, SidePalettes.h) inside a darker rim; a ground base carries a square keep, an
// aerial base a pair of wings; each level above the first adds a tower on the rim (up to
// four), so fortification reads at a glance. Drawn in its own colours; clear outside the
// circle inscribed in the picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace outposts {

// The sides and kinds that have colours and marks of their own; any other side is a pale
// grey round base and any other kind carries the ground base's keep.
bool isBaseSide(std::string_view side);   // "neutral", "player", "enemy", "outlander"
bool isBaseKind(std::string_view kind);   // "ground", "aerial"
inline constexpr int kBaseLookLevels = 5;  // levels 1 to 5 look different

// The signed distance to a side's silhouette at (x, y), both -1..1 across the picture:
// negative inside; every silhouette fits in the unit circle.
float baseSilhouette(std::string_view side, float x, float y);

// RGBA, size x size texels, in the palette of `vision` ("normal" when empty or unknown).
std::vector<uint8_t> baseLook(const std::string& side, const std::string& kind, int level, int size,
                              std::string_view vision = "normal");

}  // namespace outposts
