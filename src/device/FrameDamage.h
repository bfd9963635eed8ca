// FrameDamage: the parts of the window a frame changes, worked out from what it draws, so
// that only those are drawn again.
//
// Owned by GlDrawer; CPU only, no GL. While a frame is worked out without GL (before it is
// drawn), the drawer folds every triangle it would draw, with its texture, blending and pass,
// into each tile (kTile pixels a side) its screen box touches, in drawing order, and what
// every pixel depends on (the screen, the settings, the lights, a camera's part of the screen
// and background) into the frame-wide signature. damage() then compares the tiles with those
// of the frame the window shows (keep()) and merges the tiles that differ into a few disjoint
// rectangles. Anything whose box cannot be bounded safely counts as its whole viewport.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace outposts {

// Pixels [x0, x1) × [y0, y1), counted from the bottom-left as GL counts them.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// A rectangle of whole tiles, [x0, x1) × [y0, y1) in tile units.
struct TileRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int area() const { return (x1 - x0) * (y1 - y0); }
  bool operator==(const TileRect&) const = default;
};

// A fast order-sensitive signature of `size` bytes (8 at a time), continuing from `seed`.
uint64_t hashWords(const void* bytes, size_t size, uint64_t seed);

// The pixels that the polygon through `count` points (object space, placed by `mvp`) can
// touch in `viewport` (x, y, width, height), a pixel wider on every side than its corners
// reach; false when a corner lies at or behind the eye (w <= 0) or is not a number, and the
// box cannot be told (the caller takes the whole viewport).
bool screenBox(const glm::mat4& mvp, const glm::vec3* points, size_t count, const glm::ivec4& viewport,
               PixelBox& box);

// The damaged tiles (`damaged`: columns × rows flags, row by row from the bottom) covered by at
// most `most` disjoint rectangles of whole tiles: rows of neighbours first, stacked where
// they line up, then the two whose joining adds the least area joined until few enough.
std::vector<TileRect> mergeDamage(const std::vector<uint8_t>& damaged, int columns, int rows, int most);

class FrameDamage {
 public:
  static constexpr int kTile = 32;           // pixels a side
  static constexpr int kMostRectangles = 6;  // drawn again one by one: a few large beat many small
  static constexpr float kMostShare = 0.5f;  // of the screen: above it the whole frame is drawn

  enum class Kind {
    None,   // nothing differs from the frame shown
    Part,   // rectangles() differ
    Whole,  // draw all of it: much differs, or nothing is known of what is shown
  };
  struct Damage {
    Kind kind = Kind::Whole;
    std::vector<glm::ivec4> rectangles;  // Part: pixels (x, y, width, height), disjoint
  };

  // A new frame of width × height pixels: every tile, and the frame-wide signature, at their seed.
  void begin(int width, int height);
  void foldWide(const void* bytes, size_t size);
  // `signature` into every tile `box` touches (clipped to the screen; an empty box touches none).
  void foldBox(PixelBox box, uint64_t signature);
  // Where this frame differs from the one kept.
  Damage damage() const;
  // This frame is the one shown from now on.
  void keep();
  // What is shown is not known (lost, or drawn without tracking): the next damage is Whole.
  void forget() { kept_ = false; }

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  uint64_t tile(int column, int row) const { return tiles_[static_cast<size_t>(row * columns_ + column)]; }

 private:
  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  uint64_t wide_ = 0;
  std::vector<uint64_t> tiles_;
  // The frame shown.
  bool kept_ = false;
  int keptWidth_ = 0, keptHeight_ = 0;
  uint64_t keptWide_ = 0;
  std::vector<uint64_t> keptTiles_;
};

}  // namespace outposts
