// SidePalettes: the colours of the four sides as the pictures show them, one palette for
// each colour vision the settings offer.
//
// The "normal" palette is the game's own: the bases' blue, red, orange and grey, with the
// enemy's red and the outlanders' orange of the columns' body colours. The others keep the
// player blue and move the other sides where a deficiency still tells them apart:
// deuteranopia and protanopia (red and green look alike) get a vermilion enemy and yellow
// outlanders; tritanopia (blue and yellow look alike) a teal player, crimson enemy and pink
// outlanders. Each palette keeps every pair of sides apart for normal eyes too, so a friend
// watching reads the same battle (tests/art/SidePalettesTest.cpp holds them to it).
//
// A palette is named by its vision word, the last part of a picture's name
// ("base/enemy/ground/1/deuteranopia"); a picture without one uses the normal palette.
// Plain data, no state.
#pragma once

#include <cstdint>
#include <string_view>

namespace outposts {

struct SideRgb {
  uint8_t r, g, b;
};

// True for "normal", "deuteranopia", "protanopia" and "tritanopia".
bool isColourVision(std::string_view vision);
// The colour of `side` ("neutral", "player", "enemy", "outlander") in the palette of
// `vision`; an unknown vision is the normal palette, an unknown side a pale grey.
SideRgb sideColour(std::string_view side, std::string_view vision = "normal");

}  // namespace outposts
