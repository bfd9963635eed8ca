// GlTextures: the device's picture store — textures made by name, and text turned into
// textures with SDL_ttf (DejaVu Sans).
//
// Owned by GlDrawer; needs the GL context current from construction to destruction. No
// picture files ship with the game, so textures are generated from their names:
//   ""            white (the material's tint alone)
//   "troop/tank", "troop/sheet", "troop/plane"
//                 a 6 x 6 sprite sheet of a tank (a plane) seen from above: frame k heads
//                 (k - 1) * 10 + 5 degrees clockwise from +z, at column k mod 6, row k div 6
//                 from the top, as the columns pick their frame from their yaw
//   "base/SIDE/KIND/LEVEL"  a base in its side's colour, marked by kind and level
//   "fx/selection" a bright ring with a soft glow (for the "ring" mesh)
//   "fx/capture"  a burst of rays about a ring; "fx/cloud" a cloud; "fx/route" a route dash
//   "fx/siren"    a screen veil, clear in the middle; "fx/scanline" repeating lines
//   "fx/..."      any other: a soft puff
//   "fx/burst"    an explosion: hot core, rays, a shock ring near the rim (in colour)
//   "fx/wavecircle" a warning ring of dashes with a glow (for the "ring" mesh)
//   "ui/button", "ui/panel"  rounded boxes with a border
//   "ui/pause", "ui/sound_on", "ui/sound_off"  icons on round HUD buttons (in colour)
//   "ui/pause_overlay" a veil, nearly even; "ui/results_backdrop" an opaque framed panel
//   "ui/gold_badge" a medal on a ribbon, drawn for a quad twice as tall as wide (in colour)
//   "ui/xp_track" a rounded groove, long along v; "ui/xp_bar" its fill, even along v
//   "ui/arrow"    an arrow pointing to +u; "ui/lock" a padlock on a dark plate (in colour)
//   "ui/spinner"  a loading ring brightening clockwise to its head at the top
//   "ui/pointer"  an arrow pointer, its tip at the top-left corner (in colour)
//   "ui/crosshair" the selection pointer: a ring, four ticks and a dot in the middle (in colour)
//   "button/KIND" a castle battle's unit button, KIND one of knight, spearman, archer, axeman:
//                 a ground in the kind's colour, its emblem in the top strip, and a pale plate
//                 across the middle for the button's dark text (in colour)
//   "rank/0" .. "rank/5"  rank badges: one to three chevrons, then one to three stars,
//                 each rank in a colour of its own
//   "ground/..."  a faint mottle, opaque, repeating
//   anything else white
// Pictures marked "in colour" and the bases are drawn in their own colours (their materials
// leave the tint white); every other one is white or grey, to be tinted by the material.
// Text textures are white on transparent, to be tinted; they are cached by text, size and
// alignment, and dropped when a few seconds of frames have not asked for them. Most share
// one atlas texture (a text's GlTexture then names its part of it).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/Render.h"

typedef struct _TTF_Font TTF_Font;

namespace outposts {

struct GlTexture {
  unsigned id = 0;  // GLuint
  int width = 0;    // pixels
  int height = 0;
  bool seeThrough = false;  // some texels are not opaque
  bool round = false;       // clear outside the circle inscribed in it: a "disc" may be drawn as a quad
  // The picture's part of the GL texture, in texture coordinates: all of it, except for
  // texts packed into the text atlas.
  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
  glm::vec2 uvOrigin() const { return {u0, v0}; }
  glm::vec2 uvSize() const { return {u1 - u0, v1 - v0}; }
};

// The pixels of a unit's sprite sheet as texture() makes it ("troop/plane" when `plane`,
// else the tank): RGBA, kUnitSheetSide texels a side, the first row at v = 0 (the bottom
// of the picture). No GL needed; for tests and tools.
inline constexpr int kUnitSheetSide = 384;
std::vector<uint8_t> unitSheetPixels(bool plane);

// A generated picture as texture() uploads it: RGBA, rows from v = 0 up.
struct GeneratedPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool seeThrough = false;  // some texels are not opaque
  bool repeat = false;      // wraps rather than clamps
};
// The picture made for a texture name. No GL needed; for tests and tools.
GeneratedPicture generatePicture(const std::string& name);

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

  std::unordered_map<std::string, GlTexture> textures_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int>, CachedText> texts_;
  Atlas atlas_;
  uint64_t frame_ = 0;
  bool ttfStarted_ = false;
  bool fontFound_ = true;
};

}  // namespace outposts
