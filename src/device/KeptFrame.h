// KeptFrame: the frame's own picture (colour and depth, multisampled when the settings ask),
// kept from one frame to the next so that a frame need only draw what changed in it, and
// copied whole into the window's framebuffer at the frame's end.
//
// Owned by GlDrawer, used while damage tracking is on, with the GL context current. begin()
// binds it for the frame's drawing (made again when the size, the samples or the target
// change, and then it holds nothing yet); show() copies it into the target, resolving the
// samples, and binds the target again. A picture that cannot be made or copied breaks it for
// good: the drawer then draws whole frames straight into the target.
#pragma once

namespace outposts {

class KeptFrame {
 public:
  KeptFrame() = default;
  KeptFrame(const KeptFrame&) = delete;
  KeptFrame& operator=(const KeptFrame&) = delete;
  ~KeptFrame() { release(); }

  // Binds the picture for a frame of width × height pixels, `samples` a pixel (0: one) that
  // ends in the framebuffer `target`; false when there is none to be had. `held`: it still
  // holds the frame last shown.
  bool begin(int width, int height, int samples, unsigned target, bool& held);
  void show();
  // Its picture no longer shows the last frame (it was drawn into without tracking).
  void forget() { held_ = false; }
  void release();

  bool broken() const { return broken_; }
  int samples() const { return samples_; }

 private:
  bool make(int width, int height, int samples, unsigned target);

  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
  unsigned target_ = 0;
  bool held_ = false;
  bool broken_ = false;
};

}  // namespace outposts
