// ByteCodec: the bytes of the game's binary records — replay files, and the messages of
// network play — written and read field by field.
//
// Numbers are little-endian whatever the machine: fixed words of 4 and 8 bytes, floats as
// their IEEE bits (so a value read back is the value written, bit for bit), and varints
// (7 bits a byte, low bits first, the top bit set on every byte but the last; at most 10
// bytes for 64 bits). Signed varints are zigzagged (0, -1, 1, -2 ... as 0, 1, 2, 3 ...) so
// small negative numbers stay short. A text is its length as a varint, then its bytes.
//
// ByteReader reads a span it does not own (valid while the bytes are). Its first fault
// sticks: later reads give zeros and empty texts, so a decoder reads a record straight
// through and checks ok() once; fault() says what went wrong and at() where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace outposts {

class ByteWriter {
 public:
  void u8(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  void u32(uint32_t value);
  void u64(uint64_t value);
  void f32(float value);
  void f64(double value);
  void varint(uint64_t value);
  void svarint(int64_t value);  // zigzagged
  void text(std::string_view text);
  void raw(std::string_view bytes) { bytes_.append(bytes); }

  const std::string& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }
  void clear() { bytes_.clear(); }  // keeps the storage

 private:
  std::string bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  uint8_t u8();
  uint32_t u32();
  uint64_t u64();
  float f32();
  double f64();
  uint64_t varint();  // a varint over 10 bytes or past 64 bits is a fault
  int64_t svarint();
  void skip(size_t count);  // steps over bytes; past the end is a fault
  // A text of at most `mostBytes`; a longer length is a fault before anything is kept.
  std::string text(size_t mostBytes, std::string_view what);

  // Records a fault of the decoder's own ("an event of unknown kind 99") at the current
  // place, unless there is one already.
  void fail(std::string what) { failAt(pos_, std::move(what)); }
  void failAt(size_t at, std::string what);  // the same, at an earlier place of the record

  bool ok() const { return fault_.empty(); }
  bool ranOut() const { return ranOut_; }     // the fault is the end of the bytes
  const std::string& fault() const { return fault_; }
  size_t at() const { return faultAt_; }      // where the fault is, bytes from the start
  size_t position() const { return pos_; }
  size_t remaining() const { return bytes_.size() - pos_; }
  bool atEnd() const { return pos_ == bytes_.size(); }

 private:
  bool take(size_t count);  // false (and a fault) when fewer bytes are left

  std::string_view bytes_;
  size_t pos_ = 0;
  std::string fault_;
  size_t faultAt_ = 0;
  bool ranOut_ = false;
};

}  // namespace outposts
