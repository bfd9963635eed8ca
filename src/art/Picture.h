// Picture: a CPU image made by the art layer, as the device uploads it to a texture.
//
// Made by makePicture() (Pictures.h) from a picture's name; a plain value that the caller
// owns. RGBA, 8 bits a channel, rows from v = 0 (the bottom of the picture, the -z edge of a
// flat quad) upwards, as GL reads them.
#pragma once

#include <cstdint>
#include <vector>

namespace outposts {

struct Picture {
  int width = 0;  // texels
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
  bool seeThrough = false;    // some texels are not opaque
  bool repeat = false;        // wraps rather than clamps
  // Clear outside the circle inscribed in it (but for a faint fringe a texel wide): a
  // "disc" may show it on a quad of two triangles instead of a fan of sixty-four, which
  // software renderers feel. The base looks and the puffs are.
  bool round = false;
  // Drawn in its own colours, which a material's tint must not hide: the device multiplies
  // in only the tint's brightness (its strongest channel, darkening by at most 40 %) and its
  // alpha. The columns' side sheets are, so that a column's body colour darkens its side's
  // hue instead of replacing it.
  bool keepsHue = false;
};

}  // namespace outposts
