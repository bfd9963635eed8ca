// The PNG encoder: what it writes reads back, pixel for pixel, with valid chunk CRCs.
#include <gtest/gtest.h>

#include "PngTestReader.h"
#include "device/PngWriter.h"

namespace outposts {
namespace {

// A small picture goes through encodePng and back through decodePng, and the remaining tests check
// that bad sizes give no bytes and a failed write names its path.
TEST(PngWriter, EncodedPictureDecodesToTheSamePixels) {
  const int width = 5, height = 3;
  std::vector<uint8_t> rgba;
  // The largest red value is 14 * 17 = 238, so no pixel wraps and all differ; a misplaced one
  // shows.
  for (int i = 0; i < width * height; ++i)
    rgba.insert(rgba.end(), {static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 200});
  testing::Picture picture = testing::decodePng(encodePng(width, height, rgba));
  ASSERT_EQ(picture.error, "");
  EXPECT_EQ(picture.width, width);
  EXPECT_EQ(picture.height, height);
  EXPECT_EQ(picture.rgba, rgba);
}

TEST(PngWriter, RefusesPixelsThatDoNotMatchTheSize) {
  // Four pixels need 16 bytes; this is one short.
  EXPECT_TRUE(encodePng(2, 2, std::vector<uint8_t>(15)).empty());
  EXPECT_TRUE(encodePng(0, 2, {}).empty());
}

TEST(PngWriter, ReportsAnUnwritablePath) {
  std::string error;
  EXPECT_FALSE(writePng("/nonexistent-dir/x.png", 1, 1, {1, 2, 3, 4}, error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

}  // namespace
}  // namespace outposts
