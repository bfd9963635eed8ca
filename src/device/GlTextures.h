// GlTextures: the device's picture store — textures made by name, and text turned into
// textures with SDL_ttf (DejaVu Sans).
//
// Owned by GlDrawer; needs the GL context current from construction to destruction. No
// picture files ship with the game, so textures are generated from their names:
//   ""            white (the material's tint alone)
//   "troop/..."   a 6 x 6 sprite sheet of a unit seen from above, frame i turned i * 10
//                 degrees clockwise from facing up (+z); row 0 at the top of the picture
//   anything else white, for now
// Text textures are white on transparent, to be tinted; they are cached by text, size and
// alignment, and dropped when a few seconds of frames have not asked for them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/Render.h"

typedef struct _TTF_Font TTF_Font;

namespace outposts {

struct GlTexture {
  unsigned id = 0;  // GLuint
  int width = 0;    // pixels
  int height = 0;
  bool seeThrough = false;  // some texels are not opaque
};

class GlTextures {
 public:
  GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;
  ~GlTextures();

  // The texture for a material's name; made on first use, kept.
  const GlTexture& texture(const std::string& name);
  // `text` rasterised with lines `pixelHeight` pixels apart (its line skip), lines lined up
  // by `alignment`. Null for empty text or when the font is missing. Valid until the next
  // endFrame().
  const GlTexture* text(const std::string& text, int pixelHeight, TextAlignment alignment);
  // The font's line skip at that size, which text() sizes by (pixels).
  int lineSkip(int pixelHeight);
  // Ages the text cache; call once per drawn frame.
  void endFrame();

  bool fontLoaded() const { return fontFound_; }

 private:
  TTF_Font* font(int pixelHeight);
  struct CachedText {
    GlTexture texture;
    uint64_t lastUsed = 0;
  };

  std::unordered_map<std::string, GlTexture> textures_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int>, CachedText> texts_;
  uint64_t frame_ = 0;
  bool ttfStarted_ = false;
  bool fontFound_ = true;
};

}  // namespace outposts
