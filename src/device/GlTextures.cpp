#include "device/GlTextures.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "device/FontFile.h"

namespace outposts {

namespace {

constexpr uint64_t kTextKeptFrames = 180;  // three seconds at 60 fps
constexpr int kAtlasSize = 2048;           // texels a side
constexpr int kAtlasTallest = 256;         // taller texts get a texture of their own
constexpr int kSheetFrame = 64;            // pixels per sprite-sheet frame
constexpr int kSheetSide = 6;
static_assert(kSheetFrame * kSheetSide == kUnitSheetSide);

GlTexture upload(int width, int height, const void* rgba, int rowLength, bool seeThrough, bool repeat) {
  GlTexture t;
  t.width = width;
  t.height = height;
  t.seeThrough = seeThrough;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glGenerateMipmap(GL_TEXTURE_2D);
  // One mip level per texel, not a blend of two: software renderers halve their sampling
  // work, and the flat pictures look the same.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t;
}

// --- Drawing the generated pictures ---
//
// Pictures are painted with signed distances: a shape is a function giving, for a point,
// its distance to the shape's edge (negative inside), and paint() lays its colour over the
// picture with coverage taken from that distance, so every edge is smooth at any size.
// Canvas rows go bottom-up (row 0 is v = 0, the -z edge of a flat quad), as GL reads them.

struct Rgba {
  float r, g, b, a;
};

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), {0, 0, 0, 0}) {}

  // Lays `colour` over the cell (x0, y0, size x size pixels) where `shape` is inside; shape
  // coordinates run -1..1 across the cell, y up. `soft` widens the edge's fade (in those
  // coordinates) for glows and puffs.
  template <class Shape>
  void paint(int x0, int y0, int size, Shape shape, Rgba colour, float soft = 0.0f) {
    paint(x0, y0, size, size, shape, colour, soft);
  }
  // The same over a w x h cell; shape coordinates still run -1..1 along each side.
  template <class Shape>
  void paint(int x0, int y0, int w, int h, Shape shape, Rgba colour, float soft = 0.0f) {
    const float pixelX = 2.0f / static_cast<float>(w), pixelY = 2.0f / static_cast<float>(h);
    const float fade = std::max(std::max(pixelX, pixelY), soft);
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) {
        const float x = (static_cast<float>(px) + 0.5f) * pixelX - 1.0f;
        const float y = (static_cast<float>(py) + 0.5f) * pixelY - 1.0f;
        const float cover = std::clamp(0.5f - shape(x, y) / fade, 0.0f, 1.0f) * colour.a;
        if (cover <= 0.0f) continue;
        Rgba& d = pixels_[static_cast<size_t>((y0 + py) * width_ + x0 + px)];
        const float a = cover + d.a * (1.0f - cover);
        auto mix = [&](float src, float dst) { return a > 0.0f ? (src * cover + dst * d.a * (1.0f - cover)) / a : 0.0f; };
        d = {mix(colour.r, d.r), mix(colour.g, d.g), mix(colour.b, d.b), a};
      }
  }
  template <class Shape>
  void paint(Shape shape, Rgba colour, float soft = 0.0f) {
    paint(0, 0, width_, height_, shape, colour, soft);
  }
  // Sets every pixel from f(x, y) with x, y in -1..1 across the whole picture.
  template <class F>
  void fill(F f) {
    for (int py = 0; py < height_; ++py)
      for (int px = 0; px < width_; ++px)
        pixels_[static_cast<size_t>(py * width_ + px)] =
            f((static_cast<float>(px) + 0.5f) / static_cast<float>(width_) * 2.0f - 1.0f,
              (static_cast<float>(py) + 0.5f) / static_cast<float>(height_) * 2.0f - 1.0f);
  }

  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
      const Rgba& p = pixels_[i];
      out[i * 4 + 0] = static_cast<uint8_t>(std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255.0f));
      out[i * 4 + 1] = static_cast<uint8_t>(std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255.0f));
      out[i * 4 + 2] = static_cast<uint8_t>(std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255.0f));
      out[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255.0f));
    }
    return out;
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  std::vector<Rgba> pixels_;
};

// Distances to simple shapes.
float boxDistance(float x, float y, float cx, float cy, float halfX, float halfY, float round = 0.0f) {
  const float qx = std::abs(x - cx) - halfX + round, qy = std::abs(y - cy) - halfY + round;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - round;
}
float circleDistance(float x, float y, float cx, float cy, float radius) { return std::hypot(x - cx, y - cy) - radius; }

Rgba grey(float v, float a = 1.0f) { return {v, v, v, a}; }

// A unit's shape in its own frame: `along` points where it heads, `across` to its right.
using UnitPainter = void (*)(Canvas&, int x0, int y0, int size, float dx, float dy);

void paintTank(Canvas& c, int x0, int y0, int size, float dx, float dy) {
  auto frame = [dx, dy](auto shape) {
    return [=](float x, float y) { return shape(x * dx + y * dy, x * dy - y * dx); };
  };
  auto tracks = frame([](float a, float s) { return boxDistance(a, s, 0.0f, 0.0f, 0.56f, 0.44f, 0.08f); });
  auto barrel = frame([](float a, float s) { return boxDistance(a, s, 0.5f, 0.0f, 0.36f, 0.065f); });
  // A dark outline under everything keeps the unit readable on any ground and any tint.
  c.paint(x0, y0, size, [&](float x, float y) { return std::min(tracks(x, y), barrel(x, y)) - 0.07f; }, grey(0.1f));
  c.paint(x0, y0, size, tracks, grey(0.55f));
  c.paint(x0, y0, size, frame([](float a, float s) { return boxDistance(a, s, 0.0f, 0.0f, 0.47f, 0.29f, 0.06f); }),
          grey(1.0f));
  c.paint(x0, y0, size, frame([](float a, float s) { return circleDistance(a, s, -0.04f, 0.0f, 0.25f); }),
          grey(0.1f));
  c.paint(x0, y0, size, frame([](float a, float s) { return circleDistance(a, s, -0.04f, 0.0f, 0.2f); }),
          grey(0.82f));
  c.paint(x0, y0, size, barrel, grey(0.7f));
}

void paintPlane(Canvas& c, int x0, int y0, int size, float dx, float dy) {
  auto frame = [dx, dy](auto shape) {
    return [=](float x, float y) { return shape(x * dx + y * dy, x * dy - y * dx); };
  };
  auto body = frame([](float a, float s) {
    const float fuselage = boxDistance(a, s, 0.0f, 0.0f, 0.78f, 0.11f, 0.1f);
    // Swept wings: their front edge moves back towards the tips.
    const float wings = boxDistance(a + std::abs(s) * 0.3f, s, 0.02f, 0.0f, 0.15f, 0.8f, 0.05f);
    const float tail = boxDistance(a + std::abs(s) * 0.3f, s, -0.62f, 0.0f, 0.08f, 0.32f, 0.03f);
    return std::min(fuselage, std::min(wings, tail));
  });
  c.paint(x0, y0, size, [&](float x, float y) { return body(x, y) - 0.07f; }, grey(0.1f));
  c.paint(x0, y0, size, body, grey(1.0f));
  c.paint(x0, y0, size, frame([](float a, float s) { return boxDistance(a, s, -0.1f, 0.0f, 0.5f, 0.035f); }),
          grey(0.75f));
  c.paint(x0, y0, size, frame([](float a, float s) { return circleDistance(a, s, 0.45f, 0.0f, 0.075f); }),
          {0.15f, 0.22f, 0.35f, 1.0f});
}

// A 6 x 6 sprite sheet of a unit seen from above. Frame k shows the heading
// (k - 1) * 10 + 5 degrees clockwise from +z (frame 0: 355), the middle of the ten degrees
// for which the columns choose it; frame k sits at column k mod 6, row k div 6 from the top.
std::vector<uint8_t> unitSheet(UnitPainter painter) {
  Canvas canvas(kSheetFrame * kSheetSide, kSheetFrame * kSheetSide);
  for (int frame = 0; frame < kSheetSide * kSheetSide; ++frame) {
    const int column = frame % kSheetSide;
    const int rowFromTop = frame / kSheetSide;
    const float degrees = static_cast<float>((frame + kSheetSide * kSheetSide - 1) % (kSheetSide * kSheetSide)) * 10.0f + 5.0f;
    const float angle = degrees * 3.14159265f / 180.0f;
    painter(canvas, column * kSheetFrame, (kSheetSide - 1 - rowFromTop) * kSheetFrame, kSheetFrame, std::sin(angle),
            std::cos(angle));
  }
  return canvas.bytes();
}

// The colour of a side's bases, by the side word in a texture name.
void sideColour(const std::string& side, uint8_t rgb[3]) {
  struct Entry {
    const char* side;
    uint8_t r, g, b;
  };
  static constexpr Entry kColours[] = {
      {"neutral", 150, 150, 150}, {"player", 50, 125, 235}, {"enemy", 220, 50, 45}, {"outlander", 245, 150, 30}};
  rgb[0] = rgb[1] = rgb[2] = 200;
  for (const Entry& e : kColours)
    if (side == e.side) rgb[0] = e.r, rgb[1] = e.g, rgb[2] = e.b;
}

// A base from above, named "base/SIDE/KIND/LEVEL": a disc in the side's colour with a dark
// rim; a ground base carries a square keep, an aerial base a pair of wings; each level above
// the first adds a tower on the rim, so fortification reads at a glance.
std::vector<uint8_t> baseLook(const std::string& side, const std::string& kind, int level, int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size) * 4, 0);
  uint8_t colour[3];
  sideColour(side, colour);
  const bool aerial = kind == "aerial";
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      float r = std::sqrt(x * x + y * y);
      bool tower = false;
      for (int t = 0; t < level - 1; ++t) {
        float a = 3.14159265f * (0.5f + static_cast<float>(t) * 0.5f);
        float tx = 0.78f * std::cos(a), ty = 0.78f * std::sin(a);
        tower |= std::abs(x - tx) < 0.17f && std::abs(y - ty) < 0.17f;
      }
      if (r > 1.0f && !tower) continue;
      bool rim = r > 0.84f;
      bool mark = aerial ? (std::abs(y) < 0.12f && std::abs(x) < 0.6f) || (std::abs(x) < 0.1f && y > -0.45f && y < 0.35f)
                         : std::abs(x) < 0.3f && std::abs(y) < 0.3f;
      // The mark is darker than the disc so the white unit count on it stays legible.
      float shade = tower ? 0.45f : rim ? 0.6f : mark ? 0.72f : 1.0f;
      uint8_t* p = &pixels[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4];
      for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>(std::min(255.0f, static_cast<float>(colour[c]) * shade));
      p[3] = 255;
    }
  }
  return pixels;
}

// Effects ("fx/…"): a soft white puff that fades to nothing at its edge; the material's
// colour tints it.
std::vector<uint8_t> softPuff(int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size) * 4, 0);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      float fade = std::max(0.0f, 1.0f - std::sqrt(x * x + y * y));
      uint8_t* p = &pixels[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(255.0f * fade * fade);
    }
  return pixels;
}


// "fx/selection": a bright ring with a soft glow either side. The "ring" mesh (radii 0.4 to
// 0.5) samples this picture between 0.8 and 1.0 of its half-width, so the ring sits there.
std::vector<uint8_t> selectionRing(int size) {
  Canvas c(size, size);
  auto band = [](float centre, float half) {
    return [=](float x, float y) { return std::abs(std::hypot(x, y) - centre) - half; };
  };
  c.paint(band(0.9f, 0.04f), grey(1.0f, 0.45f), 0.12f);  // glow
  c.paint(band(0.9f, 0.03f), grey(1.0f));
  return c.bytes();
}

// "fx/capture": a burst — a bright band with sixteen short rays, fading outwards.
std::vector<uint8_t> captureBurst(int size) {
  Canvas c(size, size);
  c.paint([](float x, float y) {
    const float r = std::hypot(x, y);
    const float a = std::atan2(y, x);
    const float ray = std::abs(std::sin(a * 8.0f)) * r;  // distance across the nearest ray
    return std::max(std::abs(r - 0.85f) - 0.15f, ray - 0.05f * (1.0f - r));
  }, {1.0f, 0.95f, 0.7f, 0.9f}, 0.05f);
  c.paint([](float x, float y) { return std::abs(std::hypot(x, y) - 0.88f) - 0.035f; }, grey(1.0f), 0.06f);
  return c.bytes();
}

// "fx/cloud": a few overlapping puffs, white, soft at the edges.
std::vector<uint8_t> cloud(int size) {
  Canvas c(size, size);
  auto puffs = [](float x, float y) {
    float d = circleDistance(x, y, 0.0f, 0.05f, 0.45f);
    d = std::min(d, circleDistance(x, y, -0.45f, -0.1f, 0.32f));
    d = std::min(d, circleDistance(x, y, 0.45f, -0.08f, 0.35f));
    d = std::min(d, circleDistance(x, y, 0.2f, 0.3f, 0.3f));
    d = std::min(d, circleDistance(x, y, -0.2f, 0.32f, 0.26f));
    return std::max(d, -0.3f - y);  // a flat underside
  };
  c.paint([&](float x, float y) { return puffs(x, y + 0.05f); }, grey(0.75f, 0.8f), 0.25f);  // shade below
  c.paint(puffs, grey(1.0f, 0.95f), 0.18f);
  return c.bytes();
}

// "fx/siren": the veil flashed over the whole screen by a siren: clear in the middle,
// thickening towards the edges so the battle stays visible through it.
std::vector<uint8_t> sirenVeil(int size) {
  Canvas c(size, size);
  c.fill([](float x, float y) {
    const float edge = std::max(std::abs(x), std::abs(y)) * 0.6f + std::hypot(x, y) * 0.4f;
    const float a = std::clamp((edge - 0.35f) / 0.7f, 0.0f, 1.0f);
    return Rgba{1.0f, 1.0f, 1.0f, 0.25f + 0.75f * a * a};
  });
  return c.bytes();
}

// "fx/scanline": faint horizontal lines that repeat, for screens shown as monitors.
std::vector<uint8_t> scanlines(int size) {
  Canvas c(size, size);
  c.fill([size](float, float y) {
    const float row = (y + 1.0f) * 0.5f * static_cast<float>(size);
    const float line = 0.5f + 0.5f * std::cos(row * 3.14159265f / 2.0f);  // one line every four rows
    return Rgba{1.0f, 1.0f, 1.0f, 0.35f * line * line};
  });
  return c.bytes();
}

// "fx/route": one dash of a route line, soft across (u), repeating along (v): a material's
// texture scale along v sets how many dashes a segment shows.
std::vector<uint8_t> routeDash(int size) {
  Canvas c(size, size);
  c.paint([](float x, float y) { return boxDistance(x, y, 0.0f, -0.2f, 0.45f, 0.5f, 0.3f); }, grey(1.0f), 0.5f);
  return c.bytes();
}

// "ui/button" and "ui/panel": rounded rectangles, white to be tinted, with a border; the
// button is lit from above, the panel flat and half see-through.
std::vector<uint8_t> roundedBox(int width, int height, bool button) {
  Canvas c(width, height);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  auto box = [aspect](float inset) {
    return [=](float x, float y) {
      return boxDistance(x * aspect, y, 0.0f, 0.0f, aspect - inset, 1.0f - inset, 0.3f) / aspect;
    };
  };
  c.paint(box(0.0f), grey(button ? 0.35f : 0.25f, button ? 1.0f : 0.9f));
  c.paint(box(0.08f), grey(button ? 0.9f : 0.6f, button ? 1.0f : 0.8f));
  if (button)  // a lighter top half
    c.paint([&](float x, float y) { return std::max(box(0.1f)(x, y), -y); }, grey(1.0f, 0.6f));
  return c.bytes();
}

// "ground/...": a quiet mottle of light and dark so the field does not look painted flat.
std::vector<uint8_t> groundMottle(int size) {
  Canvas c(size, size);
  c.fill([](float x, float y) {
    const float v = 0.95f + 0.025f * std::sin(x * 11.0f + std::sin(y * 7.0f) * 1.5f) +
                    0.025f * std::sin(y * 13.0f + std::sin(x * 5.0f) * 2.0f);
    return Rgba{v, v, v, 1.0f};
  });
  return c.bytes();
}
// --- The interface's and the results panel's pictures ---

Rgba rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

// A five-pointed star, point up, of outer radius `r`; `inner` is the inner radius over r.
float starDistance(float x, float y, float cx, float cy, float r, float inner = 0.45f) {
  const float k1x = 0.809016994f, k1y = -0.587785252f;
  const float k2x = -k1x, k2y = k1y;
  float px = std::abs(x - cx), py = y - cy;
  float d = std::max(k1x * px + k1y * py, 0.0f);
  px -= 2.0f * d * k1x, py -= 2.0f * d * k1y;
  d = std::max(k2x * px + k2y * py, 0.0f);
  px -= 2.0f * d * k2x, py -= 2.0f * d * k2y;
  px = std::abs(px);
  py -= r;
  const float bax = inner * -k1y, bay = inner * k1x - 1.0f;
  const float h = std::clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.0f, r);
  const float s = py * bax - px * bay;
  return std::hypot(px - bax * h, py - bay * h) * (s > 0.0f ? 1.0f : s < 0.0f ? -1.0f : 0.0f);
}

// A chevron (an upturned V) with its tip at (cx, cy), arms `half` wide either side.
float chevronDistance(float x, float y, float cx, float cy, float half, float thick) {
  constexpr float kSlope = 0.62f;
  const float across = (y - cy + kSlope * std::abs(x - cx)) / std::sqrt(1.0f + kSlope * kSlope);
  return std::max(std::abs(across) - thick, std::abs(x - cx) - half);
}

// A round button of the HUD: a dark outline, a light face lit from above. Icons go on top.
void roundButton(Canvas& c) {
  c.paint([](float x, float y) { return circleDistance(x, y, 0.0f, -0.03f, 0.96f); }, rgb(0.0f, 0.0f, 0.0f, 0.35f),
          0.08f);  // a soft shadow under it
  c.paint([](float x, float y) { return circleDistance(x, y, 0.0f, 0.0f, 0.94f); }, rgb(0.1f, 0.12f, 0.16f));
  c.paint([](float x, float y) { return circleDistance(x, y, 0.0f, 0.0f, 0.84f); }, rgb(0.78f, 0.82f, 0.88f));
  c.paint([](float x, float y) { return std::max(circleDistance(x, y, 0.0f, 0.0f, 0.8f), -0.05f - y); },
          rgb(0.95f, 0.96f, 0.98f));
}

const Rgba kIconInk = {0.12f, 0.15f, 0.22f, 1.0f};

// "ui/pause": two upright bars on a round button.
std::vector<uint8_t> pauseButton(int size) {
  Canvas c(size, size);
  roundButton(c);
  c.paint([](float x, float y) {
    return std::min(boxDistance(x, y, -0.2f, 0.0f, 0.11f, 0.4f, 0.05f), boxDistance(x, y, 0.2f, 0.0f, 0.11f, 0.4f, 0.05f));
  }, kIconInk);
  return c.bytes();
}

float speakerDistance(float x, float y) {
  const float body = boxDistance(x, y, -0.42f, 0.0f, 0.13f, 0.17f, 0.04f);
  constexpr float kFlare = 0.9f;  // how fast the cone widens
  const float cone = std::max(std::max(x + 0.02f, -0.36f - x),
                              (std::abs(y) - 0.17f - kFlare * (x + 0.36f)) / std::sqrt(1.0f + kFlare * kFlare));
  return std::min(body, cone - 0.02f) - 0.0f;
}

// "ui/sound_on" and "ui/sound_off": a speaker on a round button, with sound waves or a cross.
std::vector<uint8_t> soundButton(int size, bool on) {
  Canvas c(size, size);
  roundButton(c);
  c.paint(speakerDistance, kIconInk);
  if (on) {
    for (float radius : {0.2f, 0.4f})
      c.paint([radius](float x, float y) {
        const float dx = x + 0.02f;
        const float r = std::hypot(dx, y);
        const float angle = std::abs(std::atan2(y, dx));
        return std::max(std::abs(r - radius) - 0.055f, (angle - 0.85f) * r);
      }, kIconInk);
  } else {
    c.paint([](float x, float y) {
      const float u = (x - 0.4f + y) * 0.7071f, v = (x - 0.4f - y) * 0.7071f;
      return std::min(boxDistance(u, v, 0.0f, 0.0f, 0.26f, 0.06f, 0.05f), boxDistance(u, v, 0.0f, 0.0f, 0.06f, 0.26f, 0.05f));
    }, rgb(0.85f, 0.15f, 0.12f));
  }
  return c.bytes();
}

// "ui/pause_overlay": a veil, to be tinted dark; a little thicker towards the edges.
std::vector<uint8_t> pauseVeil(int size) {
  Canvas c(size, size);
  c.fill([](float x, float y) {
    const float edge = std::clamp(std::hypot(x, y) / 1.41f, 0.0f, 1.0f);
    return Rgba{1.0f, 1.0f, 1.0f, 0.85f + 0.15f * edge * edge};
  });
  return c.bytes();
}

// "ui/results_backdrop": an opaque panel, to be tinted, framed by a light rim, a dark groove
// and a fine inner line, and a little lighter towards the top. Every texel is opaque.
std::vector<uint8_t> resultsBackdrop(int width, int height) {
  Canvas c(width, height);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  c.fill([aspect](float x, float y) {
    const float edge = std::min(aspect - std::abs(x * aspect), 1.0f - std::abs(y));  // to the border, in y units
    float v = 0.56f + 0.08f * y;
    if (edge < 0.035f) v = 1.0f;
    else if (edge < 0.05f) v = 0.3f;
    else if (std::abs(edge - 0.075f) < 0.006f) v = 0.85f;
    return Rgba{v, v, v, 1.0f};
  });
  return c.bytes();
}

// "ui/gold_badge": a gold medal on a red ribbon, for a quad twice as tall as wide: shapes are
// laid out in units of the width, so the disc is round once the picture is stretched 1:2.
std::vector<uint8_t> goldBadge(int width) {
  const int height = width * 2;
  Canvas c(width, height);
  auto tall = [](auto shape) { return [=](float x, float y) { return shape(x, y * 2.0f); }; };
  // Two ribbon straps from the top down to the medal.
  for (float side : {-1.0f, 1.0f}) {
    auto strap = [side](float x, float y) {
      const float u = (x * 0.95f - side * (y - 0.3f) * 0.3f);  // leaning in towards the medal
      return std::max(std::abs(u - side * 0.28f) - 0.3f, std::abs(y - 1.05f) - 0.93f);
    };
    c.paint(tall([=](float x, float y) { return strap(x, y) - 0.06f; }), rgb(0.25f, 0.05f, 0.05f));
    c.paint(tall(strap), side < 0.0f ? rgb(0.85f, 0.15f, 0.15f) : rgb(0.7f, 0.1f, 0.12f));
  }
  const float cy = -0.9f;
  c.paint(tall([=](float x, float y) { return circleDistance(x, y, 0.0f, cy, 0.96f); }), rgb(0.35f, 0.22f, 0.02f));
  c.paint(tall([=](float x, float y) { return circleDistance(x, y, 0.0f, cy, 0.86f); }), rgb(0.93f, 0.68f, 0.12f));
  c.paint(tall([=](float x, float y) { return circleDistance(x, y, 0.0f, cy, 0.66f); }), rgb(0.65f, 0.43f, 0.05f));
  c.paint(tall([=](float x, float y) { return circleDistance(x, y, 0.0f, cy, 0.6f); }), rgb(1.0f, 0.83f, 0.3f));
  c.paint(tall([=](float x, float y) { return starDistance(x, y, 0.0f, cy - 0.03f, 0.46f) - 0.04f; }),
          rgb(0.6f, 0.38f, 0.04f));
  c.paint(tall([=](float x, float y) { return starDistance(x, y, 0.0f, cy - 0.03f, 0.46f); }), rgb(1.0f, 0.95f, 0.62f));
  // A glint on the rim.
  c.paint(tall([=](float x, float y) { return circleDistance(x, y, -0.5f, cy + 0.52f, 0.09f); }),
          rgb(1.0f, 1.0f, 0.9f, 0.8f), 0.1f);
  return c.bytes();
}

// "ui/xp_track": a rounded groove, to be tinted dark, `length` texels along v for every
// `width` across: the track's quad is long along its z axis.
std::vector<uint8_t> xpTrack(int width, int length) {
  Canvas c(width, length);
  const float along = static_cast<float>(length) / static_cast<float>(width);
  auto capsule = [along](float inset) {
    return [=](float x, float y) { return boxDistance(x, y * along, 0.0f, 0.0f, 1.0f - inset, along - inset, 1.0f - inset); };
  };
  c.paint(capsule(0.0f), grey(1.0f));
  c.paint(capsule(0.22f), grey(0.55f));
  c.paint([&](float x, float y) { return std::max(capsule(0.3f)(x, y), x - 0.1f); }, grey(0.45f));  // shade on one side
  return c.bytes();
}

// "ui/xp_bar": the fill of the experience bar, to be tinted bright; the same all along v (the
// bar grows along it), bright with a highlight across u and soft sides.
std::vector<uint8_t> xpBar(int size) {
  Canvas c(size, size);
  c.fill([](float x, float) {
    const float side = std::abs(x);
    const float v = 0.8f + 0.2f * std::clamp(1.0f - std::abs(x + 0.35f) * 2.2f, 0.0f, 1.0f);
    const float a = std::clamp((1.0f - side) * 8.0f, 0.0f, 1.0f);
    return Rgba{v, v, v, a};
  });
  return c.bytes();
}

// "ui/arrow": an arrow pointing right (+u), white with a dark outline.
std::vector<uint8_t> arrow(int size) {
  Canvas c(size, size);
  auto shape = [](float x, float y) {
    const float shaft = boxDistance(x, y, -0.32f, 0.0f, 0.46f, 0.17f, 0.05f);
    constexpr float kSlope = 0.8f;  // the head's half-height falls this much per unit of x
    const float head = std::max(-0.1f - x, (std::abs(y) - kSlope * (0.82f - x)) / std::sqrt(1.0f + kSlope * kSlope));
    return std::min(shaft, head);
  };
  c.paint([&](float x, float y) { return shape(x, y) - 0.1f; }, rgb(0.08f, 0.08f, 0.1f));
  c.paint(shape, grey(1.0f));
  return c.bytes();
}

// "ui/lock": a padlock on a dark rounded plate, for the covers over locked level buttons.
std::vector<uint8_t> lock(int size) {
  Canvas c(size, size);
  c.paint([](float x, float y) { return boxDistance(x, y, 0.0f, 0.0f, 0.98f, 0.98f, 0.3f); }, rgb(0.38f, 0.4f, 0.46f));
  c.paint([](float x, float y) { return boxDistance(x, y, 0.0f, 0.0f, 0.9f, 0.9f, 0.24f); }, rgb(0.11f, 0.12f, 0.15f));
  auto shackle = [](float x, float y) {
    constexpr float kTop = 0.15f, kRadius = 0.32f, kHalf = 0.075f;
    const float arc = y > kTop ? std::abs(std::hypot(x, y - kTop) - kRadius) - kHalf
                               : std::abs(std::abs(x) - kRadius) - kHalf;
    return std::max(arc, -0.1f - y);
  };
  auto body = [](float x, float y) { return boxDistance(x, y, 0.0f, -0.3f, 0.5f, 0.38f, 0.1f); };
  c.paint([&](float x, float y) { return shackle(x, y) - 0.05f; }, rgb(0.05f, 0.05f, 0.06f));
  c.paint(shackle, rgb(0.78f, 0.8f, 0.84f));
  c.paint([&](float x, float y) { return body(x, y) - 0.05f; }, rgb(0.05f, 0.05f, 0.06f));
  c.paint(body, rgb(0.95f, 0.74f, 0.22f));
  c.paint([](float x, float y) { return boxDistance(x, y, 0.0f, -0.1f, 0.44f, 0.1f, 0.06f); }, rgb(1.0f, 0.88f, 0.5f));
  c.paint([](float x, float y) {
    return std::min(circleDistance(x, y, 0.0f, -0.25f, 0.1f), boxDistance(x, y, 0.0f, -0.42f, 0.045f, 0.15f, 0.02f));
  }, rgb(0.2f, 0.13f, 0.03f));
  return c.bytes();
}

// "ui/spinner": a loading ring whose brightness runs round it to a bright head; the ring
// turns with its object.
std::vector<uint8_t> spinner(int size) {
  Canvas c(size, size);
  const float pixel = 2.0f / static_cast<float>(size);
  c.fill([pixel](float x, float y) {
    const float r = std::hypot(x, y);
    const float cover = std::clamp(0.5f - (std::abs(r - 0.78f) - 0.12f) / pixel, 0.0f, 1.0f);
    float turn = std::atan2(x, y) / (2.0f * 3.14159265f);  // 0 at the top, clockwise
    if (turn < 0.0f) turn += 1.0f;
    return Rgba{1.0f, 1.0f, 1.0f, cover * (0.12f + 0.88f * turn * turn)};
  });
  c.paint([](float x, float y) { return circleDistance(x, y, -0.02f, 0.78f, 0.13f); }, grey(1.0f));  // the head
  return c.bytes();
}

// "rank/N": the player's rank. Ranks 0 to 2 carry one to three chevrons, ranks 3 to 5 one to
// three stars over a chevron; each rank has a colour of its own.
std::vector<uint8_t> rankBadge(int rank, int size) {
  static constexpr Rgba kColours[] = {{0.42f, 0.55f, 0.28f, 1.0f}, {0.75f, 0.45f, 0.2f, 1.0f},
                                      {0.7f, 0.75f, 0.82f, 1.0f},  {0.95f, 0.74f, 0.16f, 1.0f},
                                      {0.2f, 0.45f, 0.92f, 1.0f},  {0.66f, 0.22f, 0.8f, 1.0f}};
  rank = std::clamp(rank, 0, 5);
  const Rgba colour = kColours[rank];
  Canvas c(size, size);
  auto shield = [](float inset) {
    return [=](float x, float y) {
      const float top = boxDistance(x, y, 0.0f, 0.12f, 0.76f - inset, 0.8f - inset, 0.16f);
      constexpr float kSlope = 1.15f;
      const float point = (kSlope * std::abs(x) - 0.95f + inset * 1.5f - y) / std::sqrt(1.0f + kSlope * kSlope);
      return std::max(top, point);
    };
  };
  const Rgba dark = {colour.r * 0.3f, colour.g * 0.3f, colour.b * 0.3f, 1.0f};
  c.paint(shield(-0.04f), rgb(0.05f, 0.05f, 0.07f));
  c.paint(shield(0.04f), colour);
  c.paint(shield(0.16f), {colour.r * 0.78f, colour.g * 0.78f, colour.b * 0.78f, 1.0f});
  c.paint([&](float x, float y) { return std::max(shield(0.2f)(x, y), -0.15f - y); },
          {std::min(1.0f, colour.r * 1.12f), std::min(1.0f, colour.g * 1.12f), std::min(1.0f, colour.b * 1.12f), 0.5f});
  const Rgba mark = rgb(1.0f, 0.97f, 0.85f);
  auto withOutline = [&](auto shape) {
    c.paint([&](float x, float y) { return shape(x, y) - 0.05f; }, dark);
    c.paint(shape, mark);
  };
  if (rank < 3) {
    const int chevrons = rank + 1;
    for (int i = 0; i < chevrons; ++i) {
      const float tip = 0.5f - static_cast<float>(i) * 0.29f - static_cast<float>(3 - chevrons) * 0.12f;
      withOutline([=](float x, float y) { return chevronDistance(x, y, 0.0f, tip, 0.44f, 0.075f); });
    }
  } else {
    const int stars = rank - 2;
    for (int i = 0; i < stars; ++i) {
      const float cx = (static_cast<float>(i) - 0.5f * static_cast<float>(stars - 1)) * 0.42f;
      const float cy = stars == 3 && i == 1 ? 0.38f : 0.3f;
      const float r = stars == 1 ? 0.3f : 0.22f;
      withOutline([=](float x, float y) { return starDistance(x, y, cx, cy, r); });
    }
    withOutline([](float x, float y) { return chevronDistance(x, y, 0.0f, -0.1f, 0.42f, 0.07f); });
  }
  return c.bytes();
}

// "fx/burst": an explosion — a hot core, rays and a bright shock ring near the rim (the
// "ring" mesh shows the picture from 0.8 to 1.0 of its half-width). In colour; clear past
// the rim.
std::vector<uint8_t> explosionBurst(int size) {
  Canvas c(size, size);
  c.paint([](float x, float y) { return circleDistance(x, y, 0.0f, 0.0f, 0.8f); }, rgb(1.0f, 0.45f, 0.1f, 0.45f),
          0.35f);
  c.paint([](float x, float y) {
    const float r = std::hypot(x, y);
    const float a = std::atan2(y, x);
    const float ray = std::abs(std::sin(a * 6.0f + 0.3f * std::sin(a * 3.0f))) * r;
    return std::max(ray - 0.09f * (1.0f - r), r - 0.97f);
  }, rgb(1.0f, 0.6f, 0.15f), 0.04f);
  c.paint([](float x, float y) { return std::abs(std::hypot(x, y) - 0.89f) - 0.045f; }, rgb(1.0f, 0.9f, 0.55f), 0.07f);
  c.paint([](float x, float y) { return circleDistance(x, y, 0.0f, 0.0f, 0.3f); }, rgb(1.0f, 0.95f, 0.75f), 0.35f);
  return c.bytes();
}

// "fx/wavecircle": the ring warning of an incoming wave, white to be tinted red — a glow, a
// band of dashes and a fine line inside it, all between 0.8 and 1.0 of the half-width, where
// the "ring" mesh shows the picture; its manager makes it pulse.
std::vector<uint8_t> waveCircle(int size) {
  Canvas c(size, size);
  c.paint([](float x, float y) { return std::abs(std::hypot(x, y) - 0.9f) - 0.05f; }, grey(1.0f, 0.35f), 0.12f);
  c.paint([](float x, float y) {
    const float r = std::hypot(x, y);
    constexpr float kDashes = 20.0f;
    float turn = std::atan2(y, x) / (2.0f * 3.14159265f) * kDashes;
    turn -= std::floor(turn);
    const float gap = (std::abs(turn - 0.5f) - 0.32f) * r * 2.0f * 3.14159265f / kDashes;
    return std::max(std::abs(r - 0.91f) - 0.045f, gap);
  }, grey(1.0f));
  c.paint([](float x, float y) { return std::abs(std::hypot(x, y) - 0.825f) - 0.012f; }, grey(1.0f, 0.9f));
  return c.bytes();
}

// --- The castle battle's unit buttons and pointers ---

// The signed distance to a closed polygon (corners in order, either way round).
template <size_t N>
float polygonDistance(float x, float y, const std::array<std::array<float, 2>, N>& corners) {
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = N - 1; i < N; j = i++) {
    const float ax = corners[j][0], ay = corners[j][1], bx = corners[i][0], by = corners[i][1];
    const float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
    const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
    if ((ay > y) != (by > y) && x < ax + (y - ay) / (by - ay) * ex) inside = !inside;
  }
  return inside ? -d : d;
}

// A segment from (ax, ay) to (bx, by), `half` thick either side, with round ends.
float segmentDistance(float x, float y, float ax, float ay, float bx, float by, float half) {
  const float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
  const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
  return std::hypot(wx - ex * t, wy - ey * t) - half;
}

// The emblems of the unit kinds, laid across a band centred at y = 0 that is about 0.5 tall
// and 1.6 wide: the buttons' text fills their middle, so the emblem gets the top strip and
// is drawn long and low.
float swordEmblem(float x, float y) {
  const float blade = polygonDistance<4>(x, y, {{{-0.2f, 0.07f}, {0.62f, 0.07f}, {0.78f, 0.0f}, {-0.2f, -0.07f}}});
  const float guard = boxDistance(x, y, -0.24f, 0.0f, 0.045f, 0.22f, 0.03f);
  const float grip = boxDistance(x, y, -0.42f, 0.0f, 0.17f, 0.045f);
  const float pommel = circleDistance(x, y, -0.62f, 0.0f, 0.08f);
  return std::min(std::min(blade, guard), std::min(grip, pommel));
}
float shieldEmblem(float x, float y) {  // a heater shield, point down
  const float top = boxDistance(x, y, 0.0f, 0.06f, 0.2f, 0.16f, 0.04f);
  const float point = (std::abs(x) * 1.3f - 0.24f - y) / 1.64f;
  return std::max(top, point);
}
float spearEmblem(float x, float y) {
  const float shaft = boxDistance(x, y, -0.12f, 0.0f, 0.68f, 0.035f);
  const float head = polygonDistance<4>(x, y, {{{0.5f, 0.0f}, {0.62f, 0.12f}, {0.86f, 0.0f}, {0.62f, -0.12f}}});
  const float butt = boxDistance(x, y, -0.8f, 0.0f, 0.05f, 0.06f, 0.02f);
  return std::min(std::min(shaft, head), butt);
}
float bowEmblem(float x, float y) {
  // The bow bends away from the archer (towards -x); the string is drawn back to +x.
  constexpr float kCentre = 0.25f, kRadius = 0.45f, kTip = 0.3f;
  const float tipX = kCentre - std::sqrt(kRadius * kRadius - kTip * kTip);
  const float limbs = std::max(std::max(std::abs(std::hypot(x - kCentre, y) - kRadius) - 0.05f, x - tipX),
                               std::abs(y) - kTip);
  const float string = std::min(segmentDistance(x, y, tipX, kTip, 0.38f, 0.0f, 0.016f),
                                segmentDistance(x, y, tipX, -kTip, 0.38f, 0.0f, 0.016f));
  const float shaft = boxDistance(x, y, 0.0f, 0.0f, 0.44f, 0.025f);
  const float head = polygonDistance<3>(x, y, {{{-0.58f, 0.0f}, {-0.42f, 0.09f}, {-0.42f, -0.09f}}});
  const float fletches = std::min(
      polygonDistance<4>(x, y, {{{0.3f, 0.0f}, {0.44f, 0.1f}, {0.54f, 0.1f}, {0.42f, 0.0f}}}),
      polygonDistance<4>(x, y, {{{0.3f, 0.0f}, {0.44f, -0.1f}, {0.54f, -0.1f}, {0.42f, 0.0f}}}));
  return std::min(std::min(limbs, string), std::min(std::min(shaft, head), fletches));
}
float axeEmblem(float x, float y) {
  // The haft lies along x; the head at its right end spreads upwards to a curved edge.
  constexpr float kHaft = -0.13f;
  const float haft = boxDistance(x, y, -0.1f, kHaft, 0.62f, 0.045f, 0.03f);
  const float flare = polygonDistance<4>(x, y, {{{0.34f, kHaft}, {0.56f, kHaft}, {0.74f, 0.4f}, {0.16f, 0.4f}}});
  const float edge = circleDistance(x, y, 0.45f, -0.32f, 0.6f);
  const float head = std::max(flare, edge);
  const float butt = boxDistance(x, y, 0.45f, kHaft - 0.02f, 0.12f, 0.09f, 0.03f);
  return std::min(haft, std::min(head, butt));
}

// "button/KIND": a unit button of the castle battle — a ground in the kind's colour, the
// kind's emblem in the top strip, and a pale plate across the middle where the button's
// dark text (price, damage, lives) sits. In colour.
std::vector<uint8_t> unitButton(const std::string& kind, int size) {
  struct Look {
    const char* kind;
    Rgba ground;
    float (*emblem)(float, float);
  };
  static constexpr Look kLooks[] = {{"knight", {0.2f, 0.38f, 0.72f, 1.0f}, swordEmblem},
                                    {"spearman", {0.18f, 0.52f, 0.3f, 1.0f}, spearEmblem},
                                    {"archer", {0.72f, 0.5f, 0.12f, 1.0f}, bowEmblem},
                                    {"axeman", {0.66f, 0.22f, 0.18f, 1.0f}, axeEmblem}};
  Look look = {"", {0.45f, 0.45f, 0.5f, 1.0f}, nullptr};
  for (const Look& l : kLooks)
    if (kind == l.kind) look = l;
  Canvas c(size, size);
  const Rgba g = look.ground;
  const Rgba dark = {g.r * 0.35f, g.g * 0.35f, g.b * 0.35f, 1.0f};
  auto inner = [](float x, float y) { return boxDistance(x, y, 0.0f, 0.0f, 0.95f, 0.95f, 0.08f); };
  c.paint([](float x, float y) { return boxDistance(x, y, 0.0f, 0.0f, 1.0f, 1.0f, 0.12f); }, dark);
  c.paint(inner, g);
  // Lighter towards the top, as if lit from above.
  c.paint([&](float x, float y) { return std::max(inner(x, y), 0.45f - y); },
          {std::min(1.0f, g.r * 1.25f), std::min(1.0f, g.g * 1.25f), std::min(1.0f, g.b * 1.25f), 0.6f});
  // The text's plate, across the whole inner width: the text starts a few pixels from the
  // button's left edge.
  auto plate = [&](float x, float y) { return std::max(inner(x, y), std::abs(y + 0.03f) - 0.49f); };
  c.paint([&](float x, float y) { return std::max(inner(x, y), std::abs(y + 0.03f) - 0.52f); }, dark);
  c.paint(plate, rgb(0.97f, 0.95f, 0.88f));
  // The strip above the plate, from y = 0.49 to the border at 0.95.
  constexpr float kStripMiddle = 0.72f, kScale = 0.68f;
  auto inStrip = [](float (*shape)(float, float), float shift) {
    return [=](float x, float y) { return shape((x - shift) / kScale, (y - kStripMiddle) / kScale) * kScale; };
  };
  auto emblem = [&](auto shape, Rgba colour) {
    c.paint([&](float x, float y) { return shape(x, y) - 0.04f; }, rgb(0.06f, 0.06f, 0.08f));
    c.paint(shape, colour);
  };
  if (look.emblem == swordEmblem) {  // a knight carries a shield too
    emblem(inStrip(shieldEmblem, -0.62f), rgb(0.88f, 0.74f, 0.3f));
    emblem(inStrip(swordEmblem, 0.14f), rgb(1.0f, 0.98f, 0.92f));
  } else if (look.emblem) {
    emblem(inStrip(look.emblem, 0.0f), rgb(1.0f, 0.98f, 0.92f));
  }
  return c.bytes();
}

// "ui/pointer": an arrow pointer, its tip at the picture's top-left corner, white with a
// dark outline so it reads on grass, stone and the interface alike.
std::vector<uint8_t> pointerArrow(int size) {
  Canvas c(size, size);
  auto arrowShape = [](float x, float y) {
    return polygonDistance<7>(x, y, {{{-0.9f, 0.9f}, {-0.9f, -0.45f}, {-0.58f, -0.16f}, {-0.36f, -0.66f},
                                      {-0.2f, -0.59f}, {-0.42f, -0.1f}, {0.02f, -0.1f}}});
  };
  c.paint([&](float x, float y) { return arrowShape(x, y) - 0.08f; }, rgb(0.05f, 0.05f, 0.07f));
  c.paint(arrowShape, grey(1.0f));
  return c.bytes();
}

// "ui/crosshair": the selection pointer, centred — a ring and four ticks that leave the
// middle open, and a dot on the point itself; white with a dark outline.
std::vector<uint8_t> pointerCrosshair(int size) {
  Canvas c(size, size);
  auto shape = [](float x, float y) {
    const float ring = std::abs(std::hypot(x, y) - 0.55f) - 0.05f;
    const float ticks = std::min(std::max(std::abs(x) - 0.05f, std::abs(std::abs(y) - 0.6f) - 0.28f),
                                 std::max(std::abs(y) - 0.05f, std::abs(std::abs(x) - 0.6f) - 0.28f));
    const float dot = circleDistance(x, y, 0.0f, 0.0f, 0.07f);
    return std::min(std::min(ring, ticks), dot);
  };
  c.paint([&](float x, float y) { return shape(x, y) - 0.07f; }, rgb(0.05f, 0.05f, 0.07f));
  c.paint(shape, grey(1.0f));
  return c.bytes();
}

}  // namespace

std::vector<uint8_t> unitSheetPixels(bool plane) { return unitSheet(plane ? paintPlane : paintTank); }

GlTextures::GlTextures() {
  ttfStarted_ = TTF_WasInit() > 0 || TTF_Init() == 0;
  if (!ttfStarted_) fontFound_ = false;
}

GlTextures::~GlTextures() {
  for (auto& [name, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [key, cached] : texts_)
    if (!cached.inAtlas) glDeleteTextures(1, &cached.texture.id);
  if (atlas_.id) glDeleteTextures(1, &atlas_.id);
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttfStarted_) TTF_Quit();
}

GeneratedPicture generatePicture(const std::string& name) {
  GeneratedPicture p;
  auto take = [&p](int width, int height, std::vector<uint8_t> rgba, bool seeThrough, bool repeat) {
    p.width = width;
    p.height = height;
    p.rgba = std::move(rgba);
    p.seeThrough = seeThrough;
    p.repeat = repeat;
  };
  auto square = [&take](int size, std::vector<uint8_t> rgba, bool seeThrough, bool repeat) {
    take(size, size, std::move(rgba), seeThrough, repeat);
  };
  if (name == "troop/plane") {
    square(kSheetFrame * kSheetSide, unitSheet(paintPlane), true, true);
  } else if (name.rfind("troop/", 0) == 0) {  // "troop/tank", "troop/sheet"
    square(kSheetFrame * kSheetSide, unitSheet(paintTank), true, true);
  } else if (name.rfind("base/", 0) == 0 && std::count(name.begin(), name.end(), '/') == 3) {
    size_t a = name.find('/', 5), b = name.find('/', a + 1);
    constexpr int kSize = 128;
    square(kSize, baseLook(name.substr(5, a - 5), name.substr(a + 1, b - a - 1), std::atoi(name.c_str() + b + 1), kSize),
           true, false);
  } else if (name == "fx/selection") {
    square(128, selectionRing(128), true, false);
  } else if (name == "fx/capture") {
    square(128, captureBurst(128), true, false);
  } else if (name == "fx/cloud") {
    square(128, cloud(128), true, false);
  } else if (name == "fx/siren") {
    square(64, sirenVeil(64), true, false);
  } else if (name == "fx/scanline") {
    square(16, scanlines(16), true, true);
  } else if (name == "fx/route") {
    square(32, routeDash(32), true, true);
  } else if (name == "fx/burst") {
    square(128, explosionBurst(128), true, false);
  } else if (name == "fx/wavecircle") {
    square(128, waveCircle(128), true, false);
  } else if (name == "ui/button" || name == "ui/panel") {
    take(128, 64, roundedBox(128, 64, name == "ui/button"), true, false);
  } else if (name == "ui/pause") {
    square(128, pauseButton(128), true, false);
  } else if (name == "ui/sound_on" || name == "ui/sound_off") {
    square(128, soundButton(128, name == "ui/sound_on"), true, false);
  } else if (name == "ui/pause_overlay") {
    square(32, pauseVeil(32), true, false);
  } else if (name == "ui/results_backdrop") {
    take(512, 296, resultsBackdrop(512, 296), false, false);
  } else if (name == "ui/gold_badge") {
    take(64, 128, goldBadge(64), true, false);
  } else if (name == "ui/xp_track") {
    take(32, 1024, xpTrack(32, 1024), true, false);
  } else if (name == "ui/xp_bar") {
    square(32, xpBar(32), true, false);
  } else if (name == "ui/arrow") {
    square(64, arrow(64), true, false);
  } else if (name == "ui/lock") {
    square(128, lock(128), true, false);
  } else if (name == "ui/spinner") {
    square(128, spinner(128), true, false);
  } else if (name.size() == 6 && name.rfind("rank/", 0) == 0 && name[5] >= '0' && name[5] <= '5') {
    square(128, rankBadge(name[5] - '0', 128), true, false);
  } else if (name.rfind("button/", 0) == 0) {
    square(128, unitButton(name.substr(7), 128), true, false);
  } else if (name == "ui/pointer") {
    square(64, pointerArrow(64), true, false);
  } else if (name == "ui/crosshair") {
    square(64, pointerCrosshair(64), true, false);
  } else if (name.rfind("ground/", 0) == 0) {
    square(256, groundMottle(256), false, true);
  } else if (name.rfind("fx/", 0) == 0) {
    square(64, softPuff(64), true, false);
  } else {
    take(1, 1, {255, 255, 255, 255}, false, true);
  }
  return p;
}

const GlTexture& GlTextures::texture(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  const GeneratedPicture picture = generatePicture(name);
  GlTexture t = upload(picture.width, picture.height, picture.rgba.data(), 0, picture.seeThrough, picture.repeat);
  // Base looks and puffs are round pictures: drawn on a quad they show the same disc with
  // two triangles instead of a fan of sixty-four, which software renderers feel.
  t.round = (name.rfind("base/", 0) == 0 && name != "base/bubble") || name == "fx/route" ||
            (name.rfind("fx/", 0) == 0 && t.seeThrough && name != "fx/siren" && name != "fx/scanline" &&
             name != "fx/cloud" && name != "fx/capture" && name != "fx/selection");
  return textures_.emplace(name, t).first->second;
}

TTF_Font* GlTextures::font(int pixelHeight) {
  auto it = fonts_.find(pixelHeight);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = ttfStarted_ ? TTF_OpenFont(fontFile(), pixelHeight) : nullptr;
  if (!f) fontFound_ = false;
  fonts_.emplace(pixelHeight, f);
  return f;
}

int GlTextures::lineSkip(int pixelHeight) {
  TTF_Font* f = font(pixelHeight);
  return f ? std::max(1, TTF_FontLineSkip(f)) : pixelHeight;
}

const GlTexture* GlTextures::text(const std::string& text, int pixelHeight, TextAlignment alignment) {
  if (text.empty() || pixelHeight <= 0) return nullptr;
  auto key = std::make_tuple(text, pixelHeight, static_cast<int>(alignment));
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.texture;
  }
  TTF_Font* f = font(pixelHeight);
  if (!f) return nullptr;
  TTF_SetFontWrappedAlign(f, alignment == TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                             : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                 : TTF_WRAPPED_ALIGN_LEFT);
  // Wrap length 0: lines break at the text's own newlines only.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!rendered) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return nullptr;
  // The surface's first row is the top of the text; uploaded as is, it lands at v = 0 (of
  // its part of the atlas), which the text quads map to their top edge.
  GlTexture t;
  const bool packed = placeInAtlas(rgba->w, rgba->h, rgba->pixels, rgba->pitch, t);
  if (!packed) t = upload(rgba->w, rgba->h, rgba->pixels, rgba->pitch / 4, true, false);
  SDL_FreeSurface(rgba);
  auto& cached = texts_[key];
  cached.texture = t;
  cached.lastUsed = frame_;
  cached.inAtlas = packed;
  return &cached.texture;
}

bool GlTextures::placeInAtlas(int width, int height, const void* rgba, int pitch, GlTexture& out) {
  const int w = width + 2, h = height + 2;  // a clear texel all round: no neighbour bleeds in
  if (w > kAtlasSize || h > kAtlasTallest) return false;
  if (atlas_.x + w > kAtlasSize) {
    atlas_.y += atlas_.rowHeight;
    atlas_.x = 0;
    atlas_.rowHeight = 0;
  }
  if (atlas_.y + h > kAtlasSize) {
    atlas_.overflowed = true;
    return false;
  }
  if (!atlas_.id) {
    glGenTextures(1, &atlas_.id);
    glBindTexture(GL_TEXTURE_2D, atlas_.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // No mipmaps: they would have to be made again for every new text.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  std::vector<uint8_t> padded(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  for (int row = 0; row < height; ++row)
    std::memcpy(&padded[(static_cast<size_t>(row + 1) * static_cast<size_t>(w) + 1) * 4],
                static_cast<const uint8_t*>(rgba) + static_cast<size_t>(row) * static_cast<size_t>(pitch),
                static_cast<size_t>(width) * 4);
  glBindTexture(GL_TEXTURE_2D, atlas_.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, atlas_.x, atlas_.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
  constexpr float kTexel = 1.0f / static_cast<float>(kAtlasSize);
  out.id = atlas_.id;
  out.width = width;
  out.height = height;
  out.seeThrough = true;
  out.u0 = static_cast<float>(atlas_.x + 1) * kTexel;
  out.v0 = static_cast<float>(atlas_.y + 1) * kTexel;
  out.u1 = static_cast<float>(atlas_.x + 1 + width) * kTexel;
  out.v1 = static_cast<float>(atlas_.y + 1 + height) * kTexel;
  atlas_.x += w;
  atlas_.rowHeight = std::max(atlas_.rowHeight, h);
  return true;
}

void GlTextures::endFrame() {
  ++frame_;
  if (atlas_.overflowed) {  // start the atlas afresh; this frame's texts are drawn already
    for (auto it = texts_.begin(); it != texts_.end();)
      it = it->second.inAtlas ? texts_.erase(it) : std::next(it);
    atlas_.x = atlas_.y = atlas_.rowHeight = 0;
    atlas_.overflowed = false;
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kTextKeptFrames) {
      if (!it->second.inAtlas) glDeleteTextures(1, &it->second.texture.id);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace outposts
