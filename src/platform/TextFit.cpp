/*
 * Finds a size and line breaks that let a text fit its box, measuring each candidate through
 * FontMetrics. fitText walks from the given size downward; at each size it tries the text as it
 * is, then the text from wrapped(), which hands one paragraph at a time to wrapParagraph. Sizes
 * stay in points for the caller and become pixels in textPixels before measuring.
 */
#include "platform/TextFit.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/FontMetrics.h"

namespace outposts {

namespace {

bool inside(TextExtent extent, glm::vec2 box) {
  return static_cast<float>(extent.width) <= box.x && static_cast<float>(extent.height) <= box.y;
}

// The paragraph's words greedily onto lines no wider than `width` pixels; a word wider than
// that keeps a line of its own.
void wrapParagraph(FontMetrics& fonts, std::string_view paragraph, int pixels, float width, std::string& out) {
  std::string line;
  size_t at = 0;
  // For "a b" `at` goes 0, 2, 4 and the loop ends past size 3. An empty paragraph makes one pass
  // and adds nothing.
  while (at <= paragraph.size()) {
    const size_t space = std::min(paragraph.find(' ', at), paragraph.size());
    const std::string_view word = paragraph.substr(at, space - at);
    at = space + 1;
    // Runs of spaces yield empty words, so they collapse to one space and leading or trailing ones
    // vanish.
    if (word.empty()) continue;
    if (line.empty()) {
      line = word;
      continue;
    }
    std::string longer = line + " ";
    longer += word;
    if (static_cast<float>(fonts.measure(longer, pixels).width) <= width) {
      line = std::move(longer);
    } else {
      out += line;
      out += '\n';
      line = word;
    }
  }
  out += line;
}

// The text with its paragraphs (its own lines) each wrapped to `width`.
std::string wrapped(FontMetrics& fonts, const std::string& text, int pixels, float width) {
  std::string out;
  size_t at = 0;
  for (;;) {
    const size_t end = std::min(text.find('\n', at), text.size());
    wrapParagraph(fonts, std::string_view(text).substr(at, end - at), pixels, width, out);
    if (end == text.size()) break;
    out += '\n';
    at = end + 1;
  }
  return out;
}

}  // namespace

int textPixels(int fontSize, float dpiScale) {
  // 14 points at density 1.5 give 21 pixels; a result that rounds to 0 is raised to 1.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * dpiScale)));
}

FittedText fitText(FontMetrics& fonts, const std::string& text, glm::vec2 box, float dpiScale,
                   const TextFitRules& rules) {
  const int given = std::max(1, rules.fontSize);
  if (!(box.x > 0.0f && box.y > 0.0f)) return {text, given, false};
  // A minimum above the given size is lowered to it, so the loop below runs at least once.
  const int smallest = std::max(1, std::min(rules.minFontSize, given));
  FittedText last{text, smallest, false};
  for (int size = given; size >= smallest; --size) {
    const int pixels = textPixels(size, dpiScale);
    if (inside(fonts.measure(text, pixels), box)) return {text, size, true};
    if (!rules.wrap) continue;
    std::string lines = wrapped(fonts, text, pixels, box.x);
    // Equal text was already measured above, so it is not measured again.
    if (lines != text && inside(fonts.measure(lines, pixels), box)) return {std::move(lines), size, true};
    if (size == smallest) last.text = std::move(lines);
  }
  return last;
}

}  // namespace outposts
