// FontMetrics: how large a text comes out in the game's font, measured the way the device
// draws it — DejaVu Sans at a line height in pixels, lines broken at the text's own
// newlines only, lined up on the widest.
//
// Owned by Game (Game::fonts()). The device's measurer (device/TtfFontMetrics.h) reads the
// font with SDL_ttf, which needs no window, so headless runs and tests measure exactly as
// the screen draws; a Game made without one estimates (EstimatedFontMetrics), which is
// enough for game code that does not care how wide a text is. Called from any stage on the
// game's thread; a result is a plain value.
#pragma once

#include <string_view>

namespace outposts {

// The size of a drawn text block, pixels.
struct TextExtent {
  int width = 0;
  int height = 0;
  bool operator==(const TextExtent&) const = default;
};

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  // `text` drawn with lines `pixelHeight` pixels apart [Limit: >= 1]: the widest line and
  // the block's height. An empty text is 0 wide and one line high.
  virtual TextExtent measure(std::string_view text, int pixelHeight) = 0;
  // The distance from one line to the next at that height, pixels: what world text is
  // scaled by (a line of it is that many pixels of its raster).
  virtual int lineSkip(int pixelHeight) = 0;
};

// A guess from the characters alone: 0.6 of the line height a character (a UTF-8 code
// point), lines 1.2 line heights apart. Wider than DejaVu Sans for most texts.
class EstimatedFontMetrics final : public FontMetrics {
 public:
  TextExtent measure(std::string_view text, int pixelHeight) override;
  int lineSkip(int pixelHeight) override;
};

}  // namespace outposts
