// ResultsPictures: the pictures of the conquest results panel, painted to the size given
// (RGBA, rows from v = 0 up). Pictures.h names them.
#pragma once

#include <cstdint>
#include <vector>

namespace outposts {

// "ui/results_backdrop": an opaque framed panel, to be tinted; every texel is opaque.
std::vector<uint8_t> resultsBackdrop(int width, int height);
// "ui/gold_badge": a gold medal on a ribbon, width x (2 * width), for a quad twice as tall
// as wide (in colour).
std::vector<uint8_t> goldBadge(int width);
// "ui/xp_track": a rounded groove, to be tinted dark, `length` texels long along v.
std::vector<uint8_t> xpTrack(int width, int length);
// "ui/xp_bar": the experience bar's fill, to be tinted bright; the same all along v.
std::vector<uint8_t> xpBar(int size);

}  // namespace outposts
