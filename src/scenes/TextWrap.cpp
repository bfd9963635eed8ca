/*
 * Fills lines greedily, counting bytes, then cuts the result at a newline if there are too many
 * lines.
 */
#include "scenes/TextWrap.h"

namespace outposts {

namespace {

std::string wrapAll(const std::string& text, size_t width) {
  std::string out, line;
  auto endLine = [&] {
    out += line;
    line.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    const size_t stop = text.find_first_of(" \n", i);
    const std::string word = text.substr(i, stop == std::string::npos ? std::string::npos : stop - i);
    // Runs of spaces yield empty words, so they shrink to one space.
    if (!word.empty()) {
      // The 1 is the joining space: at width 5, "ab cd" (2 + 1 + 2) still fits.
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        endLine();
        out += '\n';
      }
      line += (line.empty() ? "" : " ") + word;
    }
    if (stop == std::string::npos) break;
    if (text[stop] == '\n') {
      endLine();
      out += '\n';
    }
    i = stop + 1;
  }
  endLine();
  return out;
}

}  // namespace

std::string wrapText(const std::string& text, size_t width, size_t maxLines) {
  std::string out = wrapAll(text, width);
  size_t at = 0;
  for (size_t line = 0; line < maxLines; ++line) {
    at = out.find('\n', at);
    if (at == std::string::npos) return out;
    // On the last allowed line `at` stays on the newline, so the cut drops it and "..." follows
    // the text directly.
    if (line + 1 < maxLines) ++at;
  }
  return out.substr(0, at) + "...";
}

}  // namespace outposts
