/*
 * Turns numbers and texts into bytes and back, each reader method mirroring the writer method of
 * the same name. Wider values are built from single bytes by shifting, so the machine's byte order
 * plays no part. On the reading side take() guards the bytes and failAt() keeps the first fault,
 * after which the position no longer moves forward.
 */
#include "platform/ByteCodec.h"

#include <bit>

namespace outposts {

void ByteWriter::u32(uint32_t value) {
  for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(value >> (8 * i)));
}

void ByteWriter::u64(uint64_t value) {
  for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(value >> (8 * i)));
}

void ByteWriter::f32(float value) { u32(std::bit_cast<uint32_t>(value)); }

void ByteWriter::f64(double value) { u64(std::bit_cast<uint64_t>(value)); }

void ByteWriter::varint(uint64_t value) {
  while (value >= 0x80) {
    // The cast keeps the low eight bits: 300 goes out as 0xAC, then 0x02.
    u8(static_cast<uint8_t>(value | 0x80u));
    value >>= 7u;
  }
  u8(static_cast<uint8_t>(value));
}

void ByteWriter::svarint(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  // Worked on unsigned bits so the shift can't overflow: -2 shifts to -4, and flipping all bits
  // gives 3.
  varint((bits << 1u) ^ (value < 0 ? ~uint64_t{0} : uint64_t{0}));
}

void ByteWriter::text(std::string_view text) {
  varint(text.size());
  raw(text);
}

// Checks without moving the position, so a fixed-size field is read whole or not at all: a u32
// with 3 bytes left reads none and reports "ends 1 byte short".
bool ByteReader::take(size_t count) {
  if (!ok()) return false;
  if (remaining() < count) {
    const size_t missing = count - remaining();
    fail("ends " + std::to_string(missing) + (missing == 1 ? " byte short" : " bytes short"));
    ranOut_ = true;
    return false;
  }
  return true;
}

uint8_t ByteReader::u8() {
  if (!take(1)) return 0;
  return static_cast<uint8_t>(bytes_[pos_++]);
}

uint32_t ByteReader::u32() {
  if (!take(4)) return 0;
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_++])) << (8 * i);
  return value;
}

uint64_t ByteReader::u64() {
  if (!take(8)) return 0;
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[pos_++])) << (8 * i);
  return value;
}

void ByteReader::skip(size_t count) {
  if (take(count)) pos_ += count;
}

float ByteReader::f32() { return std::bit_cast<float>(u32()); }

double ByteReader::f64() { return std::bit_cast<double>(u64()); }

uint64_t ByteReader::varint() {
  const size_t start = pos_;
  uint64_t value = 0;
  for (unsigned shift = 0; shift < 64; shift += 7) {
    const uint8_t byte = u8();
    if (!ok()) return 0;
    // The tenth byte holds bit 63 alone; anything above it would be lost.
    if (shift == 63 && byte > 1) break;
    value |= static_cast<uint64_t>(byte & 0x7fu) << shift;
    if ((byte & 0x80u) == 0) return value;
  }
  // Goes back so the fault points at the number's first byte, not into its middle.
  pos_ = start;
  fail("a number that does not fit in 64 bits");
  return 0;
}

int64_t ByteReader::svarint() {
  const uint64_t bits = varint();
  // The low bit becomes a mask of all ones or zeros: 3 gives 1 with its bits flipped, which is -2.
  return static_cast<int64_t>((bits >> 1u) ^ (~(bits & 1u) + 1u));
}

std::string ByteReader::text(size_t mostBytes, std::string_view what) {
  const size_t start = pos_;
  const uint64_t length = varint();
  if (!ok()) return {};
  // Compared while still 64 bits wide, so the casts to size_t below can't cut the length short.
  if (length > mostBytes) {
    pos_ = start;
    fail(std::string(what) + " of " + std::to_string(length) + " bytes (at most " + std::to_string(mostBytes) + ")");
    return {};
  }
  if (!take(static_cast<size_t>(length))) return {};
  std::string value(bytes_.substr(pos_, static_cast<size_t>(length)));
  pos_ += static_cast<size_t>(length);
  return value;
}

void ByteReader::failAt(size_t at, std::string what) {
  if (!ok()) return;
  fault_ = std::move(what);
  faultAt_ = at;
}

}  // namespace outposts
