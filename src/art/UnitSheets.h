// UnitSheets: the conquest columns' sprite sheets ("troop/tank", "troop/plane"), a unit seen
// from above in 36 headings.
//
// Frame k of a sheet heads (k - 1) * 10 + 5 degrees clockwise from +z (frame 0: 355), the
// middle of the ten degrees for which the columns choose it from their yaw; frame k sits at
// column k mod 6, row k div 6 from the top of the sheet.
#pragma once

#include <cstdint>
#include <vector>

namespace outposts {

inline constexpr int kUnitSheetSide = 384;  // texels a side: 6 frames of 64
inline constexpr int kUnitSheetFrames = 6;  // frames a row, and rows

// The pixels of the plane's sheet when `plane`, else the tank's: RGBA, kUnitSheetSide
// texels a side, the first row at v = 0 (the bottom of the picture).
std::vector<uint8_t> unitSheetPixels(bool plane);

}  // namespace outposts
