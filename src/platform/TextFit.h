// TextFit: a text made to fit a box by the font's metrics — broken into lines at its
// spaces, or drawn smaller step by step, but never cut.
//
// A plain function over FontMetrics; UIText keeps its last fit (UI.h), and the layout
// check (LayoutCheck.h) measures what was fitted. Sizes are font points (fontSize) and the
// screen's pixels per point (dpiScale); the box is pixels. The drawer draws a text of f
// points at max(1, round(f × dpiScale)) pixels a line: textPixels().
#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace outposts {

class FontMetrics;

struct TextFitRules {
  int fontSize = 14;     // points: the size the text is given
  int minFontSize = 6;   // points: the smallest it may be drawn [Limit: >= 1]
  bool wrap = true;      // may break lines at spaces
};

struct FittedText {
  std::string text;      // as drawn: the text with the line breaks the fit chose
  int fontSize = 14;     // points
  bool fits = true;      // inside the box; false: too large even at minFontSize
  bool operator==(const FittedText&) const = default;
};

// The line height in pixels that a text of `fontSize` points is drawn at.
int textPixels(int fontSize, float dpiScale);

// The first of these that lies inside `box`: the text at its size; broken at spaces into
// lines no wider than the box (when the rules wrap), the text's own newlines kept; then the
// same one point smaller, and so on down to minFontSize. A text that fits nowhere comes back
// at minFontSize (wrapped, when wrapping is allowed), with fits false. A box without area
// fits nothing, and the text keeps its size.
FittedText fitText(FontMetrics& fonts, const std::string& text, glm::vec2 box, float dpiScale,
                   const TextFitRules& rules);

}  // namespace outposts
