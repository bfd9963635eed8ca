/*
 * Measures text with fonts opened on demand, one per pixel height, and falls back on estimate_
 * when a font or a measurement fails. measure() looks in kept_ first and calls measured() only for
 * a new pair of size and text. The constructor opens one size as a trial, and its outcome decides
 * for the object's life whether fonts are used.
 */
#include "device/TtfFontMetrics.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "device/FontFile.h"

namespace outposts {

namespace {

constexpr size_t kMostKept = 4096;

}  // namespace

TtfFontMetrics::TtfFontMetrics() {
  // Counted: every TTF_Init is paired with one TTF_Quit, so the drawer's own use of
  // SDL_ttf and this one end independently.
  started_ = TTF_Init() == 0;
  loaded_ = started_ && font(16) != nullptr;
}

TtfFontMetrics::~TtfFontMetrics() {
  // Fonts have to be closed before TTF_Quit, which may shut the library down. Sizes that failed to
  // open are null here.
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (started_) TTF_Quit();
}

TTF_Font* TtfFontMetrics::font(int pixelHeight) {
  auto it = fonts_.find(pixelHeight);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = started_ ? TTF_OpenFont(fontFile(), pixelHeight) : nullptr;
  // A failed open is kept as null too, so that size is not tried again.
  fonts_.emplace(pixelHeight, f);
  return f;
}

TextExtent TtfFontMetrics::measure(std::string_view text, int pixelHeight) {
  const int pixels = std::max(1, pixelHeight);
  if (!loaded_) return estimate_.measure(text, pixels);
  // The first colon ends the size, so 16 with "5:a" gives "16:5:a", a key no other pair makes.
  std::string key = std::to_string(pixels) + ':';
  key += text;
  if (auto it = kept_.find(key); it != kept_.end()) return it->second;
  if (kept_.size() >= kMostKept) kept_.clear();
  const TextExtent extent = measured(std::string(text), pixels);
  kept_.emplace(std::move(key), extent);
  return extent;
}

int TtfFontMetrics::lineSkip(int pixelHeight) {
  const int pixels = std::max(1, pixelHeight);
  TTF_Font* f = loaded_ ? font(pixels) : nullptr;
  return f ? std::max(1, TTF_FontLineSkip(f)) : estimate_.lineSkip(pixels);
}

TextExtent TtfFontMetrics::measured(const std::string& text, int pixelHeight) {
  TTF_Font* f = font(pixelHeight);
  if (!f) return estimate_.measure(text, pixelHeight);
  // Empty text has no width but keeps one line's height.
  if (text.empty()) return {0, TTF_FontHeight(f)};
  int w = 0, h = 0;
  if (text.find('\n') == std::string::npos) {
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return estimate_.measure(text, pixelHeight);
    return {w, h};
  }
  // Several lines: as GlTextures draws them (wrap length 0, lines at the text's newlines).
  SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!drawn) return estimate_.measure(text, pixelHeight);
  const TextExtent extent{drawn->w, drawn->h};
  SDL_FreeSurface(drawn);
  return extent;
}

}  // namespace outposts
