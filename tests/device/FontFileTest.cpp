// The one file the game takes from the system: a font that cannot be read is one line that
// names it, and the font the build names is there (scripts/deps installs it).
#include <gtest/gtest.h>

#include "device/FontFile.h"

namespace outposts {
namespace {

TEST(FontFile, AFontThatCannotBeReadIsOneLineNamingIt) {
  EXPECT_EQ(missingFontLine("/nowhere/Missing.ttf"),
            "outposts: the font /nowhere/Missing.ttf cannot be read (Debian's fonts-dejavu-core holds it); the "
            "game's texts are not drawn");
  EXPECT_NE(missingFontLine("/usr/share/fonts"), "") << "a folder is no font";
  EXPECT_EQ(missingFontLine(), "") << "the build's font " << fontFile() << " is installed";
}

}  // namespace
}  // namespace outposts
