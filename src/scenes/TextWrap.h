// TextWrap: breaking a text into lines for the game's texts, which break only at their own
// newlines (the tutorial pages, the fault of a broken map on its button).
#pragma once

#include <cstddef>
#include <string>

namespace outposts {

// The text broken into lines of at most `width` characters at its spaces (a longer word
// keeps a line of its own); its own newlines stay. Past `maxLines` lines the rest is left
// out and the last line kept ends in "...".
std::string wrapText(const std::string& text, size_t width, size_t maxLines = static_cast<size_t>(-1));

}  // namespace outposts
