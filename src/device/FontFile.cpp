#include "device/FontFile.h"

#include <fstream>

namespace outposts {

const char* fontFile() { return OUTPOSTS_FONT_FILE; }

std::string missingFontLine() {
  if (std::ifstream(fontFile(), std::ios::binary).good()) return "";
  return std::string("outposts: the font ") + fontFile() +
         " cannot be read (Debian's fonts-dejavu-core holds it); the game's texts are not drawn";
}

}  // namespace outposts
