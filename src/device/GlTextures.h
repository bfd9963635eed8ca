// GlTextures: the device's picture store — textures made by name, and text turned into
// textures with SDL_ttf (DejaVu Sans).
//
// Owned by GlDrawer; needs the GL context current from construction to destruction. No
// picture files ship with the game: a texture is the art layer's picture of its name
// (art/Pictures.h lists them), uploaded on first use and kept.
//
// Text textures are white on transparent, to be tinted; they are cached by text, size and
// alignment, and dropped when a few seconds of frames have not asked for them. Most share
// one atlas texture (a text's GlTexture then names its part of it).
//
// Pictures are mipmapped; setFiltering() applies the quality settings to every picture
// made and to be made (texts keep their one level, drawn pixel for pixel).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "art/Picture.h"
#include "platform/Render.h"

typedef struct _TTF_Font TTF_Font;

namespace outposts {

struct GlTexture {
  unsigned id = 0;  // GLuint
  int width = 0;    // pixels
  int height = 0;
  bool seeThrough = false;  // some texels are not opaque
  bool round = false;       // clear outside the circle inscribed in it: a "disc" may be drawn as a quad
  bool repeat = false;      // tiles (ground, walls): seen at grazing angles, it asks for anisotropy
  bool keepsHue = false;    // a tint multiplies in only its brightness and alpha (Picture::keepsHue)
  int levels = 1;           // mip levels
  // The picture's part of the GL texture, in texture coordinates: all of it, except for
  // texts packed into the text atlas.
  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
  glm::vec2 uvOrigin() const { return {u0, v0}; }
  glm::vec2 uvSize() const { return {u1 - u0, v1 - v0}; }
};

class GlTextures {
 public:
  GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;
  ~GlTextures();

  // The texture for a material's name; made on first use, kept. The reference stays valid
  // as long as this store, and shows what replace() puts in its place.
  const GlTexture& texture(const std::string& name);
  // Makes the texture of `name` again from `picture` (a graph the game painted anew), in the
  // same entry.
  void replace(const std::string& name, const Picture& picture);
  // `text` rasterised with lines `pixelHeight` pixels apart (its line skip), lines lined up
  // by `alignment`. Null for empty text or when the font is missing. Valid until the next
  // endFrame().
  const GlTexture* text(const std::string& text, int pixelHeight, TextAlignment alignment);
  // The font's line skip at that size, which text() sizes by (pixels).
  int lineSkip(int pixelHeight);
  // Ages the text cache; call once per drawn frame.
  void endFrame();

  // The pictures' first `dropLevels` mip levels left out (0 full size, 1 half, ...; never
  // below the smallest level), and anisotropic filtering of up to `anisotropy` texels: on
  // repeating pictures at `mode` 1, on all at 2, on none at 0 (or when anisotropy is 1).
  // Only what changed is applied again.
  void setFiltering(int dropLevels, int mode, float anisotropy);

  bool fontLoaded() const { return fontFound_; }

 private:
  TTF_Font* font(int pixelHeight);
  struct CachedText {
    GlTexture texture;
    uint64_t lastUsed = 0;
    bool inAtlas = false;
  };
  // Texts share one big texture, packed in shelves, so that a frame's texts draw in one call.
  // Space is not reused piecemeal: when a text no longer fits, it gets a texture of its own
  // and, at the end of that frame, the atlas is emptied and refilled as texts are asked for.
  struct Atlas {
    unsigned id = 0;
    int x = 0, y = 0, rowHeight = 0;  // the next free place, texels
    bool overflowed = false;
  };
  bool placeInAtlas(int width, int height, const void* rgba, int pitch, GlTexture& out);
  void applyFiltering(const GlTexture& texture) const;

  std::unordered_map<std::string, GlTexture> textures_;
  std::map<int, TTF_Font*> fonts_;
  // A text's key, and its order, which finds a text by a view of it: asking for a text that
  // is cached copies nothing.
  struct TextKey {
    std::string text;
    int pixelHeight = 0;
    int alignment = 0;
  };
  struct TextOrder {
    using is_transparent = void;
    using View = std::tuple<std::string_view, int, int>;
    static View view(const TextKey& k) { return {k.text, k.pixelHeight, k.alignment}; }
    static const View& view(const View& v) { return v; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const { return view(a) < view(b); }
  };
  std::map<TextKey, CachedText, TextOrder> texts_;
  Atlas atlas_;
  uint64_t frame_ = 0;
  bool ttfStarted_ = false;
  bool fontFound_ = true;
  int dropLevels_ = 0;
  int anisotropicMode_ = 0;
  float anisotropy_ = 1.0f;
};

}  // namespace outposts
