/*
 * Drawing goes to an off-screen framebuffer that outlives the frame, and a blit carries it to the
 * target. A frame runs begin(), the drawing, then show(). held_ turns true only when show() has
 * copied without a GL error, so the next begin() can say whether the old pixels may be built on. A
 * failure in make() or show() sets broken_, which release() does not clear, so begin() refuses
 * from then on.
 */
#include "device/KeptFrame.h"

#include <GLES3/gl3.h>

namespace outposts {

bool KeptFrame::begin(int width, int height, int samples, unsigned target, bool& held) {
  held = false;
  // An empty size is refused without setting broken_, so a later frame with a real size still gets
  // its picture.
  if (broken_ || width <= 0 || height <= 0) return false;
  if (!framebuffer_ || width != width_ || height != height_ || samples != samples_ || target != target_) {
    if (!make(width, height, samples, target)) return false;
  }
  held = held_;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

bool KeptFrame::make(int width, int height, int samples, unsigned target) {
  release();
  // A resolve copies between framebuffers of one colour format: the target's, with or
  // without alpha.
  GLint alpha = 8;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, target == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  // Old errors are drained here so that the check at the end sees only those of the calls below.
  // If the alpha query failed, alpha is still 8 and the format is RGBA8.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, alpha > 0 ? GL_RGBA8 : GL_RGB8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  if (!complete || glGetError() != GL_NO_ERROR) {
    release();
    broken_ = true;
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = samples;
  target_ = target;
  return true;
}

void KeptFrame::show() {
  while (glGetError() != GL_NO_ERROR) {
  }
  // The scissor box clips a blit too, so one left on would cut the copy short. It stays off
  // afterwards.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_);
  // Same size, same place: a software renderer copies the rows as they are.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  held_ = glGetError() == GL_NO_ERROR;
  if (!held_) {
    release();
    broken_ = true;
  }
}

// Names that are 0 are skipped, so this may run twice or before anything was made. Zeroing
// framebuffer_ is what makes the next begin() call make().
void KeptFrame::release() {
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = samples_ = 0;
  held_ = false;
}

}  // namespace outposts
