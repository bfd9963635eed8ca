// Reads back the PNG files the game writes (8-bit RGBA, one IDAT run, rows of filter 0),
// for the tests of the writer and of `outposts shot`.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace outposts::testing {

// readPng loads a whole file and passes its bytes to decodePng, which walks the chunks, checks
// their CRCs, joins the IDAT data, inflates it and copies the rows without their filter bytes into
// a Picture. A failure comes back as an empty Picture of size 0 with the reason in error, so a
// test looks at error first. The pixel accessor checks no bounds: x and y must lie inside the
// picture.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  std::string error;
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

inline uint32_t readU32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

inline Picture decodePng(const std::vector<uint8_t>& bytes) {
  Picture picture;
  const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin())) return {0, 0, {}, "no PNG signature"};
  std::vector<uint8_t> packed;
  size_t at = 8;
  bool ended = false;
  // A chunk takes 12 bytes besides its data: length, type and CRC, four each.
  while (at + 12 <= bytes.size() && !ended) {
    uint32_t length = readU32(&bytes[at]);
    std::string type(bytes.begin() + static_cast<long>(at + 4), bytes.begin() + static_cast<long>(at + 8));
    if (at + 12 + length > bytes.size()) return {0, 0, {}, "chunk runs past the end"};
    const uint8_t* data = &bytes[at + 8];
    // The CRC covers the type and the data but not the length field, hence the start at at + 4 and
    // the four extra bytes.
    uLong crc = crc32(crc32(0L, Z_NULL, 0), &bytes[at + 4], length + 4);
    if (crc != readU32(data + length)) return {0, 0, {}, "bad CRC in " + type};
    if (type == "IHDR") {
      picture.width = static_cast<int>(readU32(data));
      picture.height = static_cast<int>(readU32(data + 4));
      if (data[8] != 8 || data[9] != 6 || data[12] != 0) return {0, 0, {}, "not 8-bit RGBA, non-interlaced"};
    } else if (type == "IDAT") {
      packed.insert(packed.end(), data, data + length);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  if (!ended) return {0, 0, {}, "no IEND"};
  const size_t stride = static_cast<size_t>(picture.width) * 4;
  // Each row carries one filter byte before its pixels: a 5 by 3 picture has a stride of 20 and
  // inflates to 3 * 21 = 63 bytes.
  std::vector<uint8_t> raw((stride + 1) * static_cast<size_t>(picture.height));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  // A stream that is too short still inflates with Z_OK and only lowers rawSize, so the size is
  // compared as well.
  if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size())
    return {0, 0, {}, "image data does not inflate to the picture's size"};
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* row = &raw[static_cast<size_t>(y) * (stride + 1)];
    if (row[0] != 0) return {0, 0, {}, "row filter other than none"};
    picture.rgba.insert(picture.rgba.end(), row + 1, row + 1 + stride);
  }
  return picture;
}

inline Picture readPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {0, 0, {}, "cannot open " + path};
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodePng(bytes);
}

}  // namespace outposts::testing
