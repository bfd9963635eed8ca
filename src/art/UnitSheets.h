// UnitSheets: the conquest columns' sprite sheets, a unit seen from above in 36 headings:
// "troop/tank" and "troop/plane" plain, "troop/tank/SIDE[/VISION]" and
// "troop/plane/SIDE[/VISION]" in a side's colours.
//
// The layout, which the columns' frame choice and any animation of the sheets rely on: 6 x 6
// frames of 64 texels; frame k heads (k - 1) * 10 + 5 degrees clockwise from +z (frame 0:
// 355), the middle of the ten degrees for which the columns choose it from their yaw, and
// sits at column k mod 6, row k div 6 from the top of the sheet (texture offset
// (k mod 6 / 6, 1 - (k div 6 + 1) / 6), scale 1/6 each way). The unit is centred in its
// frame, its nose towards the frame's heading.
//
// A side's sheet is drawn in light neutral tones with its body in the side's colour (the
// palette of VISION, SidePalettes.h) and an emblem whose shape is the side's, so the sides
// are told apart without colour: the player's is round, the enemy's a triangle pointing
// ahead, the outlanders' a cross (the tank's turret, a plate on the plane's wings). The
// side sheets keep their hue under a tint (Picture::keepsHue): the column's body colour
// only darkens them. The plain sheets are light grey, for the tint to colour.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace outposts {

inline constexpr int kUnitSheetSide = 384;  // texels a side: 6 frames of 64
inline constexpr int kUnitSheetFrames = 6;  // frames a row, and rows

// The pixels of the plane's sheet when `plane`, else the tank's: RGBA, kUnitSheetSide
// texels a side, the first row at v = 0 (the bottom of the picture).
std::vector<uint8_t> unitSheetPixels(bool plane);
// The same in the colours and with the emblem of `side` ("player", "enemy", "outlander"),
// in the palette of `vision`.
std::vector<uint8_t> sideSheetPixels(bool plane, std::string_view side, std::string_view vision = "normal");
// True for the sides that have sheets of their own.
bool isColumnSide(std::string_view side);
// The signed distance to a side's emblem, in a unit's own frame: `along` towards its
// heading, `across` to its right, both about -1..1 across the frame; negative inside.
float emblemDistance(std::string_view side, float along, float across);

}  // namespace outposts
