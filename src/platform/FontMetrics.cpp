/*
 * Estimates text size by counting characters per line, with no font read; both methods raise a
 * height below 1 to 1.
 */
#include "platform/FontMetrics.h"

#include <algorithm>
#include <cmath>

namespace outposts {

int EstimatedFontMetrics::lineSkip(int pixelHeight) {
  return static_cast<int>(std::lround(1.2f * static_cast<float>(std::max(1, pixelHeight))));
}

TextExtent EstimatedFontMetrics::measure(std::string_view text, int pixelHeight) {
  const int height = std::max(1, pixelHeight);
  const float advance = 0.6f * static_cast<float>(height);
  int lines = 1, widest = 0, characters = 0;
  for (const char c : text) {
    if (c == '\n') {
      widest = std::max(widest, characters);
      characters = 0;
      ++lines;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {  // not a continuation byte
      ++characters;
    }
  }
  // The last line has no newline to close it, so it is compared here: "ab\nabcd" at height 10
  // gives 4 characters, 24 wide and 24 high.
  widest = std::max(widest, characters);
  return {static_cast<int>(std::ceil(advance * static_cast<float>(widest))), lineSkip(height) * lines};
}

}  // namespace outposts
