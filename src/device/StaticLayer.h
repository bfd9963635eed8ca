// StaticLayer: the picture of what a camera draws that keeps still (the ground, the routes on
// it), drawn once and copied into the frames that follow while it stays the same.
//
// Owned by GlDrawer and used in its first camera's pass, with the GL context current. Each
// frame the drawer batches the camera's static renderers and asks decide() with the batch's
// signature (signatureOf over every vertex, run and the camera's view): a batch already in
// the picture is copied, not drawn; one that has stood still for two frames running is drawn
// into the picture first; one that changes every frame is drawn straight into the frame, so a
// sweeping camera costs no more than it would without the layer. The picture is made at the
// viewport's size (made again when that changes) and released when a frame has nothing static.
#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace outposts {

// FNV-1a over `size` bytes, continuing from `seed` (start from kSignatureSeed).
inline constexpr uint64_t kSignatureSeed = 0xcbf29ce484222325ull;
uint64_t signatureOf(const void* bytes, size_t size, uint64_t seed);

class StaticLayer {
 public:
  enum class Use {
    Straight,  // draw the batch into the frame, as without the layer
    Redraw,    // draw the batch into the picture (between beginRedraw and endRedraw), then copy it
    Copy,      // the picture holds the batch already: copy it
  };

  StaticLayer() = default;
  StaticLayer(const StaticLayer&) = delete;
  StaticLayer& operator=(const StaticLayer&) = delete;
  ~StaticLayer() { release(); }

  // What to do with this frame's batch of `signature` (0: the frame has nothing static) in a
  // viewport of width × height pixels.
  Use decide(uint64_t signature, int width, int height);
  // What decide() would answer now, without deciding (Redraw when a picture would be made).
  Use foresee(uint64_t signature, int width, int height) const;
  // Draws into the picture from here, cleared to `background` (rgb, 0..1); endRedraw() goes
  // back to `framebuffer` and its viewport (x, y, width, height; scissored when `scissor`).
  void beginRedraw(glm::vec3 background);
  void endRedraw(unsigned framebuffer, const glm::ivec4& viewport, bool scissor);
  // Copies the picture into the viewport of `framebuffer` (single-sampled), which is bound
  // for drawing and reading afterwards.
  void copyInto(unsigned framebuffer, const glm::ivec4& viewport) const;
  void release();

  unsigned texture() const { return color_; }
  int draws() const { return draws_; }
  bool shown() const { return shown_; }

 private:
  bool make(int width, int height);

  unsigned framebuffer_ = 0, color_ = 0;  // color_: a texture, width_ × height_
  int width_ = 0, height_ = 0;
  uint64_t drawn_ = 0;     // the signature of the batch the picture holds (0: none)
  uint64_t previous_ = 0;  // the last frame's signature
  int draws_ = 0;
  bool shown_ = false;
  bool broken_ = false;  // the picture could not be made: static renderers are drawn each frame
};

}  // namespace outposts
