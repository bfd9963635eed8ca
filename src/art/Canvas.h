// Canvas: where the art layer paints a picture, in floating-point RGBA.
//
// Pictures are painted with signed distances: a shape is a function giving, for a point,
// its distance to the shape's edge (negative inside; Shapes.h has the common ones), and
// paint() lays its colour over the picture with coverage taken from that distance, so every
// edge is smooth at any size. Rows go bottom-up (row 0 is v = 0, the -z edge of a flat
// quad), as GL reads them. A painter makes one Canvas, paints it and returns its bytes().
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace outposts {

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Rgba {
  float r, g, b, a;
};

inline Rgba grey(float v, float a = 1.0f) { return {v, v, v, a}; }
inline Rgba rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

class Canvas {
 public:
  // width x height pixels, all clear.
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
  // Over the whole picture.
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

  // The picture as RGBA bytes, each channel rounded to the nearest of 0..255.
  std::vector<uint8_t> bytes() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  std::vector<Rgba> pixels_;
};

}  // namespace outposts
