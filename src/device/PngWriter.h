// PngWriter: saves an 8-bit RGBA picture as a PNG file (zlib-compressed, no interlace).
// Used by `outposts shot`; plain memory in, a file out, no window or GL needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace outposts {

// `rgba` holds width * height * 4 bytes, rows from the top of the picture down. The
// encoded file's bytes; empty when the sizes do not match the data.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba);

// encodePng() into `path`; false with `error` filled when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace outposts
