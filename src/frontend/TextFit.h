// TextFit: how large the front end's flat texts may be drawn to stay inside their boxes,
// by an estimate of the font's letters (no font is at hand headless): DejaVu Sans averages
// a little over half its line height a letter, so kLetterWidth errs on the wide side.
// Plain functions; sizes are world units (a TextMesh's characterSize is its line height).
#pragma once

#include <string>

namespace outposts {

inline constexpr float kLetterWidth = 0.55f;  // of the character size

// The width of the widest of the text's own lines at character size `size`.
float textWidth(const std::string& text, float size);
// The largest character size up to `size` at which `text` (its own lines) fits w x h.
float fittedSize(const std::string& text, float size, float w, float h);

}  // namespace outposts
