/*
 * Builds a complete PNG in memory and optionally saves it. encodePng() checks the sizes, lays the
 * rows out with their filter bytes, compresses them with zlib and wraps the result in chunks
 * through putChunk(), which writes its numbers with putU32(). An empty vector is the only failure
 * signal, and writePng() turns it into an error text before it touches the disk.
 */
#include "device/PngWriter.h"

#include <zlib.h>

#include <cstring>
#include <fstream>

namespace outposts {

namespace {

// Highest byte first, as PNG wants on any machine: 300 (0x12C) goes out as 0, 0, 1, 0x2C.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// A chunk: length, type, data, and the CRC of type and data.
void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  putU32(out, static_cast<uint32_t>(data.size()));
  // An index rather than a pointer, because the inserts below may reallocate the buffer.
  size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  // The CRC starts at the type and leaves the length out, so an empty chunk such as IEND still
  // covers 4 bytes.
  crc = crc32(crc, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
  putU32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return {};
  const size_t stride = static_cast<size_t>(width) * 4;
  // Compared in size_t, so a large picture does not overflow int. A 2 x 2 picture needs 8 * 2 = 16
  // bytes, which become 18 in `raw` with a filter byte for each row.
  if (rgba.size() != stride * static_cast<size_t>(height)) return {};

  // Each row starts with its filter type; 0 (none) keeps the encoder trivial.
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const uint8_t* row = rgba.data() + stride * static_cast<size_t>(y);
    raw.insert(raw.end(), row, row + stride);
  }
  // The worst-case size goes in as the buffer's capacity; compress2() then replaces it with the
  // size really used, and the resize cuts off the rest.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
  packed.resize(packedSize);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  putU32(header, static_cast<uint32_t>(width));
  putU32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", packed);
  putChunk(out, "IEND", {});
  return out;
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
  // Encoding comes before opening: the open truncates, so a picture that fails to encode leaves an
  // existing file as it was.
  std::vector<uint8_t> bytes = encodePng(width, height, rgba);
  if (bytes.empty()) {
    error = "the picture's size does not match its pixels";
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace outposts
