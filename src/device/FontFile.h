// FontFile: the font the device draws every text with — DejaVu Sans, from Debian's
// fonts-dejavu-core, at its system path (the build may name another with
// OUTPOSTS_FONT_FILE). The one file the game takes from the system rather than its data folder.
#pragma once

#include <string>

namespace outposts {

// The font file's path.
const char* fontFile();

// "" when the font file `file` can be read; else one line naming it and what the game does
// without it, for the command line to print once before a window opens.
std::string missingFontLine(const std::string& file = fontFile());

}  // namespace outposts
