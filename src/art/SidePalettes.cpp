/*
 * Finds a side's colour in two steps, first the palette row by vision word, then the field by side
 * word, and both steps fall back rather than fail.
 */
#include "art/SidePalettes.h"

#include <algorithm>
#include <iterator>

namespace outposts {

namespace {

struct Palette {
  std::string_view vision;
  SideRgb neutral, player, enemy, outlander;
};

// "normal" must stay the first row, since paletteOf falls back by position; the colours in a row
// follow the order of Palette's fields.
constexpr Palette kPalettes[] = {
    {"normal", {150, 150, 150}, {50, 125, 235}, {220, 50, 45}, {245, 150, 30}},
    {"deuteranopia", {150, 150, 150}, {40, 110, 230}, {200, 70, 0}, {250, 230, 90}},
    {"protanopia", {150, 150, 150}, {40, 110, 230}, {190, 60, 20}, {250, 230, 90}},
    {"tritanopia", {120, 120, 120}, {0, 150, 160}, {220, 40, 60}, {250, 170, 200}},
};

const Palette& paletteOf(std::string_view vision) {
  for (const Palette& p : kPalettes)
    if (p.vision == vision) return p;
  return kPalettes[0];
}

}  // namespace

// Searches the table itself, because paletteOf answers an unknown word with the first row.
bool isColourVision(std::string_view vision) {
  return std::any_of(std::begin(kPalettes), std::end(kPalettes), [&](const Palette& p) { return p.vision == vision; });
}

SideRgb sideColour(std::string_view side, std::string_view vision) {
  const Palette& p = paletteOf(vision);
  if (side == "neutral") return p.neutral;
  if (side == "player") return p.player;
  if (side == "enemy") return p.enemy;
  if (side == "outlander") return p.outlander;
  return {200, 200, 200};
}

}  // namespace outposts
