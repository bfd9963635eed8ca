/*
 * Gives the font path fixed at build time and checks, by opening the file, that it can be read.
 */
#include "device/FontFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace outposts {

const char* fontFile() { return OUTPOSTS_FONT_FILE; }

std::string missingFontLine(const std::string& file) {
  std::error_code error;
  // The error_code form reports a bad path as false instead of throwing. The regular-file test is
  // needed because opening a directory can succeed.
  if (std::filesystem::is_regular_file(file, error) && std::ifstream(file, std::ios::binary).good()) return "";
  return "outposts: the font " + file + " cannot be read (Debian's fonts-dejavu-core holds it); the game's texts are not drawn";
}

}  // namespace outposts
