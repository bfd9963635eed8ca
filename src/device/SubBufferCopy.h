// SubBufferCopy: shows rectangles of a window's back buffer without swapping it
// (GLX_MESA_copy_sub_buffer, reached through SDL's GL loader, on X11). A back buffer that is
// only ever copied from, never swapped, keeps the picture drawn into it from one frame to
// the next, so a frame need only draw what changed, and show only that.
//
// Owned by Window; made for the window's GL context while it is current, and used with it.
// Where the system does not offer the extension (another video driver, EGL, a GLX without
// it) available() is false, and the window swaps as usual.
#pragma once

namespace outposts {

class SubBufferCopy {
 public:
  // For the current GL context and drawable.
  static SubBufferCopy forCurrentContext();
  bool available() const { return copy_ != nullptr; }
  // Copies pixels [x, x + width) × [y, y + height) (from the bottom-left) to the window.
  void show(int x, int y, int width, int height) const;

 private:
  using Copy = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
  Copy copy_ = nullptr;
  void* display_ = nullptr;
  unsigned long drawable_ = 0;
};

}  // namespace outposts
