// The side palettes against the colour-vision deficiencies they are made for.
//
// Each palette's four side colours (player, enemy, outlanders, neutral) are decoded from
// sRGB to linear RGB, passed through the simulation matrix of a deficiency (Machado,
// Oliveira and Fernandes 2009, severity 1.0, which works in linear RGB), taken to CIELAB
// (D65) and compared pair by pair with the CIEDE2000 colour difference. Two sides must stay
// at least kLeastDifference apart: 20 is a difference seen at a glance, well past the 2 or
// 3 of "just noticeable".
//
// Which palette is for whom, as a player would want it: a player chooses the palette of
// their own eyes in the main menu, and the people watching over their shoulder mostly see
// normally, so every palette must hold for normal vision and for the deficiency it is named
// after. The normal palette (the game's own colours) is held to normal vision and to
// protanopia, which it passes; under deuteranopia and tritanopia its enemy red and outlander
// orange come within 17 or 18 of each other, and that is what those palettes are for.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "art/SidePalettes.h"

namespace outposts {
namespace {

constexpr double kLeastDifference = 20.0;
constexpr const char* kSides[] = {"player", "enemy", "outlander", "neutral"};

using Matrix = std::array<std::array<double, 3>, 3>;
using Vec3 = std::array<double, 3>;

constexpr Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};

double linear(uint8_t c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

Vec3 times(const Matrix& m, const Vec3& v) {
  Vec3 out{};
  for (size_t i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return out;
}

// Linear RGB (0..1, clamped) to CIELAB under D65.
Vec3 lab(Vec3 rgb) {
  for (double& c : rgb) c = std::clamp(c, 0.0, 1.0);
  constexpr Matrix kToXyz{{{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}}};
  const Vec3 xyz = times(kToXyz, rgb);
  constexpr Vec3 kWhite{0.95047, 1.0, 1.08883};
  auto f = [](double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3.0 * d * d) + 4.0 / 29.0;
  };
  const double fx = f(xyz[0] / kWhite[0]), fy = f(xyz[1] / kWhite[1]), fz = f(xyz[2] / kWhite[2]);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double radians(double degrees) { return degrees * 3.14159265358979323846 / 180.0; }
double degreesOf(double y, double x) {
  const double d = std::atan2(y, x) * 180.0 / 3.14159265358979323846;
  return d < 0.0 ? d + 360.0 : d;
}

// CIEDE2000 (Sharma, Wu and Dalal 2005), kL = kC = kH = 1.
double ciede2000(const Vec3& one, const Vec3& two) {
  const double c1 = std::hypot(one[1], one[2]), c2 = std::hypot(two[1], two[2]);
  const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
  const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
  const double a1 = (1.0 + g) * one[1], a2 = (1.0 + g) * two[1];
  const double cp1 = std::hypot(a1, one[2]), cp2 = std::hypot(a2, two[2]);
  const double hp1 = cp1 == 0.0 ? 0.0 : degreesOf(one[2], a1), hp2 = cp2 == 0.0 ? 0.0 : degreesOf(two[2], a2);
  const double dL = two[0] - one[0], dC = cp2 - cp1;
  double dh = 0.0;
  if (cp1 * cp2 != 0.0) {
    dh = hp2 - hp1;
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
  }
  const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2.0));
  const double lMean = (one[0] + two[0]) / 2.0, cpMean = (cp1 + cp2) / 2.0;
  double hMean = hp1 + hp2;
  if (cp1 * cp2 != 0.0) {
    if (std::abs(hp1 - hp2) <= 180.0)
      hMean = (hp1 + hp2) / 2.0;
    else
      hMean = (hp1 + hp2 < 360.0 ? hp1 + hp2 + 360.0 : hp1 + hp2 - 360.0) / 2.0;
  }
  const double t = 1.0 - 0.17 * std::cos(radians(hMean - 30.0)) + 0.24 * std::cos(radians(2.0 * hMean)) +
                   0.32 * std::cos(radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(radians(4.0 * hMean - 63.0));
  const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
  const double cpMean7 = std::pow(cpMean, 7.0);
  const double rc = 2.0 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7.0)));
  const double sl = 1.0 + 0.015 * (lMean - 50.0) * (lMean - 50.0) / std::sqrt(20.0 + (lMean - 50.0) * (lMean - 50.0));
  const double sc = 1.0 + 0.045 * cpMean, sh = 1.0 + 0.015 * cpMean * t;
  const double rt = -std::sin(radians(2.0 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2.0) + std::pow(dC / sc, 2.0) + std::pow(dH / sh, 2.0) +
                   rt * (dC / sc) * (dH / sh));
}

// Pairs of Sharma, Wu and Dalal's test data: the difference above must be the standard one
// before the palettes are held to it.
TEST(SidePalettes, ColourDifferenceIsCiede2000) {
  struct Pair {
    Vec3 one, two;
    double difference;
  };
  for (const Pair& p : {Pair{{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
                        Pair{{50.0, -1.3802, -84.2814}, {50.0, 0.0, -82.7485}, 1.0000},
                        Pair{{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
                        Pair{{50.0, 2.5, 0.0}, {58.0, 24.0, 15.0}, 19.4535},
                        Pair{{50.0, 2.5, 0.0}, {61.0, -5.0, 29.0}, 22.8977},
                        Pair{{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
                        Pair{{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
                        Pair{{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082}})
    EXPECT_NEAR(ciede2000(p.one, p.two), p.difference, 1e-4);
}

struct Case {
  const char* palette;
  const char* eyes;
  const Matrix* simulation;
};

std::string nameOf(const Case& c) { return std::string(c.palette) + "_seen_with_" + c.eyes; }
void PrintTo(const Case& c, std::ostream* os) { *os << nameOf(c); }

class PaletteUnderVision : public ::testing::TestWithParam<Case> {};

TEST_P(PaletteUnderVision, KeepsEverySideApart) {
  const Case& c = GetParam();
  ASSERT_TRUE(isColourVision(c.palette));
  std::vector<Vec3> seen;
  for (const char* side : kSides) {
    const SideRgb rgb = sideColour(side, c.palette);
    seen.push_back(lab(times(*c.simulation, {linear(rgb.r), linear(rgb.g), linear(rgb.b)})));
  }
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t j = i + 1; j < seen.size(); ++j)
      EXPECT_GE(ciede2000(seen[i], seen[j]), kLeastDifference)
          << kSides[i] << " and " << kSides[j] << " look alike";
}

INSTANTIATE_TEST_SUITE_P(SidePalettes, PaletteUnderVision,
                         ::testing::Values(Case{"normal", "normal_vision", &kNormal},
                                           Case{"normal", "protanopia", &kProtanopia},
                                           Case{"deuteranopia", "normal_vision", &kNormal},
                                           Case{"deuteranopia", "deuteranopia", &kDeuteranopia},
                                           Case{"protanopia", "normal_vision", &kNormal},
                                           Case{"protanopia", "protanopia", &kProtanopia},
                                           Case{"tritanopia", "normal_vision", &kNormal},
                                           Case{"tritanopia", "tritanopia", &kTritanopia}),
                         [](const ::testing::TestParamInfo<Case>& c) { return nameOf(c.param); });

// The normal palette is the rules' colours where they name them: the enemy's columns are
// red and the outlanders' orange, so their sides stay red and orange on the map.
TEST(SidePalettes, NormalPaletteKeepsTheRulesHues) {
  const SideRgb enemy = sideColour("enemy"), outlander = sideColour("outlander"), player = sideColour("player");
  EXPECT_GT(enemy.r, 2 * enemy.g);
  EXPECT_GT(enemy.r, 2 * enemy.b);
  EXPECT_GT(outlander.r, outlander.g);
  EXPECT_GT(outlander.g, 2 * outlander.b);
  EXPECT_GT(player.b, player.r + 80) << "the player's side is blue";
  const SideRgb unknown = sideColour("enemy", "sepia");
  EXPECT_EQ(unknown.r, enemy.r) << "an unknown vision is the normal palette";
  EXPECT_FALSE(isColourVision("sepia"));
}

}  // namespace
}  // namespace outposts
