// The bytes of the game's binary records: little-endian words, varints at their edges, and
// a reader whose first fault sticks and says where.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/ByteCodec.h"

namespace outposts {
namespace {

// Seven bits go in each byte, lowest group first, with the top bit set while more follow. 300 is 2
// * 128 + 44, so it becomes 44 with the top bit (0xac), then 2. Nine bytes hold 63 bits, which
// leaves UINT64_MAX a tenth byte of 1.
TEST(ByteCodec, VarintsTakeTheBytesOfTheirSizeAndComeBack) {
  struct Case {
    uint64_t value;
    std::string bytes;
  };
  const Case cases[] = {
      {0, std::string("\x00", 1)},
      {1, "\x01"},
      {127, "\x7f"},
      {128, "\x80\x01"},
      {300, "\xac\x02"},
      {16383, "\xff\x7f"},
      {16384, std::string("\x80\x80\x01")},
      {UINT64_MAX, "\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01"},
  };
  for (const Case& c : cases) {
    ByteWriter out;
    out.varint(c.value);
    EXPECT_EQ(out.bytes(), c.bytes) << c.value;
    ByteReader in(out.bytes());
    EXPECT_EQ(in.varint(), c.value);
    EXPECT_TRUE(in.ok() && in.atEnd()) << c.value;
  }
}

// The sizes fit a zigzag order, 0, -1, 1, -2 and so on: -64 is number 127 and still fits seven
// bits, while 64 is number 128 and needs a second byte.
TEST(ByteCodec, SignedVarintsKeepSmallNegativesShort) {
  struct Case {
    int64_t value;
    size_t size;
  };
  for (const Case& c : {Case{0, 1}, Case{-1, 1}, Case{1, 1}, Case{-64, 1}, Case{64, 2}, Case{INT64_MIN, 10},
                        Case{INT64_MAX, 10}}) {
    ByteWriter out;
    out.svarint(c.value);
    EXPECT_EQ(out.size(), c.size) << c.value;
    ByteReader in(out.bytes());
    EXPECT_EQ(in.svarint(), c.value);
  }
}

TEST(ByteCodec, WordsAreLittleEndianAndFloatsKeepTheirBits) {
  ByteWriter out;
  out.u32(0x04030201u);
  out.u64(0x0807060504030201ull);
  out.f32(-0.0f);
  out.f64(std::numeric_limits<double>::denorm_min());
  // 4 + 8 bytes of integers; the floats after them are checked by reading them back, in the order
  // written.
  EXPECT_EQ(out.bytes().substr(0, 12), std::string("\x01\x02\x03\x04\x01\x02\x03\x04\x05\x06\x07\x08"));
  ByteReader in(out.bytes());
  EXPECT_EQ(in.u32(), 0x04030201u);
  EXPECT_EQ(in.u64(), 0x0807060504030201ull);
  // -0.0 equals 0.0 in a comparison, so the sign bit itself is tested.
  EXPECT_TRUE(std::signbit(in.f32()));
  EXPECT_EQ(in.f64(), std::numeric_limits<double>::denorm_min());
  EXPECT_TRUE(in.ok() && in.atEnd());
}

// The reported place is where the failing item begins, not where the bytes run out: a u8 read
// first moves it to 1. A text over its limit is placed at its length, but one cut short at the
// first byte after its length: 9 wanted, 3 there, 6 short.
TEST(ByteCodec, TheFirstFaultSticksAndSaysWhere) {
  struct Case {
    const char* what;
    std::string bytes;
    std::function<void(ByteReader&)> read;
    std::string fault;
    size_t at;
  };
  const Case cases[] = {
      {"a varint of eleven bytes", std::string(10, '\x80') + "\x01", [](ByteReader& r) { r.varint(); },
       "a number that does not fit in 64 bits", 0},
      {"a tenth byte past bit 63", "\x05" + std::string(9, '\xff') + "\x02",
       [](ByteReader& r) { r.u8(), r.varint(); }, "a number that does not fit in 64 bits", 1},
      {"a word cut short", "\x01\x02\x03", [](ByteReader& r) { r.u32(); }, "ends 1 byte short", 0},
      {"a text longer than its limit", "\x01\xff\xff\xff\x7f",
       [](ByteReader& r) { r.u8(), r.text(256, "a scene name"); }, "a scene name of 268435455 bytes (at most 256)",
       1},
      {"a text longer than the bytes", "\x09" "abc", [](ByteReader& r) { r.text(100, "a name"); },
       "ends 6 bytes short", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteReader in(c.bytes);
    c.read(in);
    EXPECT_EQ(in.fault(), c.fault);
    EXPECT_EQ(in.at(), c.at);
    // Everything after a fault reads as nothing and keeps the first fault.
    EXPECT_EQ(in.u64(), 0u);
    EXPECT_EQ(in.text(10, "x"), "");
    in.fail("a later fault");
    EXPECT_EQ(in.fault(), c.fault);
  }
}

}  // namespace
}  // namespace outposts
