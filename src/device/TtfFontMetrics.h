// TtfFontMetrics: the game's font (DejaVu Sans) measured with SDL_ttf exactly as GlTextures
// draws it — the same file, a font opened at the line height in pixels, lines broken at the
// text's own newlines — without a window or GL: SDL_ttf needs no display, so headless runs
// and the tests lay texts out as the screen will show them.
//
// Made by the session for every mode and handed to the Game (GameConfig::fonts); used on
// the game's thread. A single line is measured by its glyphs' advances; a block of several
// lines is drawn once into a surface and that surface's size taken, so the quirks of the
// wrapped renderer (its line heights) are the drawer's own. Measures are kept (a few
// thousand, then all dropped), since labels are measured again at each fit.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/FontMetrics.h"

typedef struct _TTF_Font TTF_Font;

namespace outposts {

class TtfFontMetrics final : public FontMetrics {
 public:
  TtfFontMetrics();
  TtfFontMetrics(const TtfFontMetrics&) = delete;
  TtfFontMetrics& operator=(const TtfFontMetrics&) = delete;
  ~TtfFontMetrics() override;

  // False when SDL_ttf or the font file is missing: measure() then estimates, as
  // EstimatedFontMetrics does (and the drawer shows no text at all).
  bool loaded() const { return loaded_; }
  TextExtent measure(std::string_view text, int pixelHeight) override;
  int lineSkip(int pixelHeight) override;

 private:
  TTF_Font* font(int pixelHeight);
  TextExtent measured(const std::string& text, int pixelHeight);

  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, TextExtent> kept_;  // by size and text
  EstimatedFontMetrics estimate_;
  bool started_ = false;
  bool loaded_ = true;
};

}  // namespace outposts
