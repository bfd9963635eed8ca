// The generated unit sprite sheets against the columns' choice of frame: a column heading
// some way shows the frame troopMover picks for its yaw, at the texture offset it sets, so
// the picture in that part of the sheet must point that way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/troopMover.h"
#include "art/UnitSheets.h"

namespace outposts {
namespace {

constexpr int kTiles = 6;
constexpr float kPi = 3.14159265f;

// The heading, degrees clockwise from +z (up in the picture), of the pixels of `colour` in
// the cell whose lower-left texture coordinate is `offset`; negative when there are none.
float headingOfColour(const std::vector<uint8_t>& sheet, glm::vec2 offset, const uint8_t colour[3]) {
  const int cell = kUnitSheetSide / kTiles;
  const int x0 = static_cast<int>(std::lround(offset.x * kUnitSheetSide));
  const int y0 = static_cast<int>(std::lround(offset.y * kUnitSheetSide));  // rows count from v = 0
  double sx = 0.0, sy = 0.0;
  int count = 0;
  for (int y = 0; y < cell; ++y)
    for (int x = 0; x < cell; ++x) {
      const uint8_t* p = &sheet[(static_cast<size_t>(y0 + y) * kUnitSheetSide + static_cast<size_t>(x0 + x)) * 4];
      if (p[3] < 250 || std::abs(p[0] - colour[0]) > 2 || std::abs(p[1] - colour[1]) > 2 ||
          std::abs(p[2] - colour[2]) > 2)
        continue;
      sx += x + 0.5 - cell / 2.0;
      sy += y + 0.5 - cell / 2.0;
      ++count;
    }
  if (count < 10) return -1.0f;
  float degrees = static_cast<float>(std::atan2(sx, sy)) * 180.0f / kPi;
  return degrees < 0.0f ? degrees + 360.0f : degrees;
}

float angleBetween(float a, float b) {
  float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

struct Sheet {
  const char* name;
  bool plane;
  uint8_t forwardPart[3];  // a colour only the front of the unit has: barrel, cockpit
};

TEST(UnitSheet, FrameChosenForAYawPointsAlongIt) {
  for (const Sheet& s : {Sheet{"tank", false, {179, 179, 179}}, Sheet{"plane", true, {38, 56, 89}}}) {
    const std::vector<uint8_t> sheet = unitSheetPixels(s.plane);
    ASSERT_EQ(sheet.size(), static_cast<size_t>(kUnitSheetSide) * kUnitSheetSide * 4);
    for (float yaw = 0.5f; yaw < 360.0f; yaw += 7.0f) {
      const int32_t frame = spriteFrameForYaw(yaw, kTiles, kTiles);
      const float heading = headingOfColour(sheet, spriteOffsetForFrame(frame, kTiles, kTiles), s.forwardPart);
      ASSERT_GE(heading, 0.0f) << s.name << ": frame " << frame << " has no front";
      // The frame covers ten degrees; its picture shows their middle.
      EXPECT_LE(angleBetween(heading, yaw), 6.0f) << s.name << " at yaw " << yaw << " shows frame " << frame
                                                  << " heading " << heading;
    }
  }
}

TEST(UnitSheet, TankAndPlaneLookDifferent) {
  const std::vector<uint8_t> tank = unitSheetPixels(false), plane = unitSheetPixels(true);
  size_t differing = 0;
  for (size_t i = 3; i < tank.size(); i += 4) differing += (tank[i] > 128) != (plane[i] > 128);
  EXPECT_GT(differing, tank.size() / 4 / 10) << "the silhouettes nearly match";
}

}  // namespace
}  // namespace outposts
