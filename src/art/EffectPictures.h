// EffectPictures: the pictures of the battles' effects and of their ground, each painted
// size x size texels (RGBA, rows from v = 0 up). White or grey, to be tinted by the
// material, unless marked "in colour". Pictures.h names them.
#pragma once

#include <cstdint>
#include <vector>

namespace outposts {

std::vector<uint8_t> softPuff(int size);        // "fx/...": a soft puff fading to nothing at its edge
std::vector<uint8_t> selectionRing(int size);   // "fx/selection": a bright ring with a soft glow
std::vector<uint8_t> captureBurst(int size);    // "fx/capture": a band with sixteen short rays
std::vector<uint8_t> cloudPuffs(int size);      // "fx/cloud": a few overlapping puffs, flat below
std::vector<uint8_t> sirenVeil(int size);       // "fx/siren": a screen veil, clear in the middle
std::vector<uint8_t> scanlines(int size);       // "fx/scanline": faint lines, one every four rows
std::vector<uint8_t> routeDash(int size);       // "fx/route": one dash of a route line
std::vector<uint8_t> routeChevron(int size);    // "fx/route_arrow": a chevron pointing to +v
std::vector<uint8_t> roadBand(int size);        // "fx/road": a faint band between two edges
std::vector<uint8_t> explosionBurst(int size);  // "fx/burst": core, rays and shock ring (in colour)
std::vector<uint8_t> waveCircle(int size);      // "fx/wavecircle": a ring of dashes with a glow
std::vector<uint8_t> groundMottle(int size);    // "ground/...": a faint mottle, opaque
std::vector<uint8_t> shadowBlob(int size);      // "fx/shadow": a soft dark disc (in colour)
std::vector<uint8_t> moveTarget(int size);      // "fx/target": a ring with four ticks pointing in
std::vector<uint8_t> placementZone(int size);   // "fx/zone": a faint fill inside a bright border
// Sheets of 4 x 4 frames (each size / 4 texels a side), played in a loop by AnimatedTextureUV,
// rows from the top of the picture down:
std::vector<uint8_t> dustSheet(int size);       // "fx/dust_sheet": three puffs that swirl and swell
std::vector<uint8_t> glowSheet(int size);       // "fx/glow_sheet": a glow ring whose bright arc turns

}  // namespace outposts
