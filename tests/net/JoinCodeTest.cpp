// Join codes: fresh ones are of the alphabet and differ; typed ones are read in any case,
// with or without the dash; a code is the room's only when every symbol is.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "net/JoinCode.h"

namespace outposts {
namespace {

TEST(JoinCode, FreshCodesAreOfTheAlphabetAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::optional<std::string> code = makeJoinCode();
    ASSERT_TRUE(code);
    ASSERT_EQ(normalJoinCode(*code), *code) << "a fresh code is in its normal form";
    seen.insert(*code);
  }
  EXPECT_EQ(seen.size(), 200u) << "40 bits do not repeat in 200 draws";
}

TEST(JoinCode, TypedCodesAreReadInAnyCaseWithOrWithoutTheDash) {
  const struct {
    const char* typed;
    const char* normal;
  } cases[] = {
      {"K7QX-M2PD", "K7QXM2PD"}, {"k7qx m2pd", "K7QXM2PD"}, {"k7qxm2pd", "K7QXM2PD"},
      {"K7QX-M2P", ""},          // a symbol short
      {"K7QX-M2PDX", ""},        // one too many
      {"K7QX-M0PD", ""},         // 0 is not of the alphabet (it reads as O)
      {"K7QX-M1PD", ""},         // neither is 1
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(normalJoinCode(c.typed), c.normal) << c.typed;
  EXPECT_EQ(shownJoinCode("K7QXM2PD"), "K7QX-M2PD");
}

TEST(JoinCode, OnlyEverySymbolRightIsTheRoomsCode) {
  EXPECT_TRUE(sameJoinCode("K7QXM2PD", "k7qx-m2pd"));
  EXPECT_FALSE(sameJoinCode("K7QXM2PD", "K7QX-M2PE")) << "the last symbol wrong";
  EXPECT_FALSE(sameJoinCode("K7QXM2PD", "J7QX-M2PD")) << "the first symbol wrong";
  EXPECT_FALSE(sameJoinCode("K7QXM2PD", "K7QX")) << "a beginning of it";
  EXPECT_FALSE(sameJoinCode("K7QXM2PD", "")) << "nothing";
  EXPECT_FALSE(sameJoinCode("", "")) << "a room without a code lets nobody in";
}

}  // namespace
}  // namespace outposts
