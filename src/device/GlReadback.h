// OffscreenTarget: a framebuffer of its own, of a fixed size, that frames are drawn into
// and read back from — for screenshots, whose size must not depend on the window system.
// Owned by the screenshot run; needs the GL context current from construction to
// destruction.
#pragma once

#include <cstdint>
#include <vector>

namespace outposts {

class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);  // pixels
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;
  ~OffscreenTarget();

  bool complete() const { return complete_; }
  void bind() const;  // the next draws go here
  // Waits until the GL driver has carried out every draw sent so far (glFinish), so that a
  // timing of the drawing counts the driver's work, not only the sending of it.
  void finish() const;
  // The picture as RGBA bytes, rows from the top down (as image files store them).
  std::vector<uint8_t> readPixels() const;

 private:
  int width_, height_;
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  bool complete_ = false;
};

}  // namespace outposts
