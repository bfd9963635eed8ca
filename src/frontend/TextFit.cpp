/*
 * Estimates widths by counting letters. Width grows in proportion to size, so fittedSize() divides
 * the box by the width at size 1.
 */
#include "frontend/TextFit.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace outposts {

namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Keeps the line count above zero for the division in fittedSize().
  if (lines.empty()) lines.emplace_back();
  return lines;
}

// Letters, not bytes: a UTF-8 continuation byte starts no letter.
float lettersIn(const std::string& line) {
  size_t n = 0;
  for (unsigned char c : line) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return static_cast<float>(std::max<size_t>(n, 1));
}

}  // namespace

float textWidth(const std::string& text, float size) {
  float widest = 0.0f;
  for (const std::string& line : linesOf(text)) widest = std::max(widest, lettersIn(line));
  return widest * kLetterWidth * size;
}

float fittedSize(const std::string& text, float size, float w, float h) {
  const float lines = static_cast<float>(linesOf(text).size());
  // "abcd\nab" at size 1 in a box 1.1 x 3: min(1, 1.1 / 2.2, 3 / 2) gives 0.5.
  return std::min({size, w / textWidth(text, 1.0f), h / lines});
}

}  // namespace outposts
