// The generated unit sprite sheets against the columns' choice of frame: a column heading
// some way shows the frame troopMover picks for its yaw, at the texture offset it sets, so
// the picture in that part of the sheet must point that way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/troopMover.h"
#include "art/SidePalettes.h"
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
  const char* side;        // "" for the plain sheet
  uint8_t forwardPart[3];  // a colour only the front of the unit has: barrel, cockpit
};

TEST(UnitSheet, FrameChosenForAYawPointsAlongIt) {
  for (const Sheet& s : {Sheet{"tank", false, "", {179, 179, 179}}, Sheet{"plane", true, "", {38, 56, 89}},
                         Sheet{"enemy tank", false, "enemy", {179, 179, 179}},
                         Sheet{"player plane", true, "player", {38, 56, 89}}}) {
    const std::vector<uint8_t> sheet = *s.side ? sideSheetPixels(s.plane, s.side) : unitSheetPixels(s.plane);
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

// Texels of frame `frame` of a sheet that have `colour` (within 3 a channel), as a mask.
std::vector<bool> texelsOf(const std::vector<uint8_t>& sheet, int frame, const uint8_t colour[3]) {
  const int cell = kUnitSheetSide / kTiles;
  const glm::vec2 offset = spriteOffsetForFrame(frame, kTiles, kTiles);
  const int x0 = static_cast<int>(std::lround(offset.x * kUnitSheetSide));
  const int y0 = static_cast<int>(std::lround(offset.y * kUnitSheetSide));
  std::vector<bool> mask;
  for (int y = 0; y < cell; ++y)
    for (int x = 0; x < cell; ++x) {
      const uint8_t* p = &sheet[(static_cast<size_t>(y0 + y) * kUnitSheetSide + static_cast<size_t>(x0 + x)) * 4];
      mask.push_back(p[3] > 250 && std::abs(p[0] - colour[0]) <= 3 && std::abs(p[1] - colour[1]) <= 3 &&
                     std::abs(p[2] - colour[2]) <= 3);
    }
  return mask;
}

size_t countOf(const std::vector<bool>& mask) { return static_cast<size_t>(std::count(mask.begin(), mask.end(), true)); }

// Each side's unit carries its emblem in the same light grey, so only its shape tells the
// sides apart where colours do not; and its body is in the side's colour of the palette.
TEST(UnitSheet, SidesDifferByEmblemShapeAndBodyColour) {
  const char* sides[] = {"player", "enemy", "outlander"};
  constexpr uint8_t kEmblem[3] = {237, 237, 237};
  for (bool plane : {false, true}) {
    std::vector<std::vector<bool>> emblems;
    for (const char* side : sides) {
      for (const char* vision : {"normal", "tritanopia"}) {
        const std::vector<uint8_t> sheet = sideSheetPixels(plane, side, vision);
        const SideRgb c = sideColour(side, vision);
        const uint8_t body[3] = {c.r, c.g, c.b};
        const size_t shown = countOf(texelsOf(sheet, 1, body));
        EXPECT_GT(shown, 100u) << side << " in " << vision << " shows only " << shown << " texels of its colour";
      }
      emblems.push_back(texelsOf(sideSheetPixels(plane, side), 1, kEmblem));
      EXPECT_GT(countOf(emblems.back()), 40u) << side << (plane ? " plane" : " tank") << " shows no emblem";
    }
    for (size_t i = 0; i < emblems.size(); ++i)
      for (size_t j = i + 1; j < emblems.size(); ++j) {
        size_t differing = 0;
        for (size_t t = 0; t < emblems[i].size(); ++t) differing += emblems[i][t] != emblems[j][t];
        EXPECT_GT(differing, 25u) << sides[i] << " and " << sides[j] << " emblems look alike"
                                  << (plane ? " on planes" : " on tanks");
      }
  }
}

}  // namespace
}  // namespace outposts
