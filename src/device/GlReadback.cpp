/*
 * Keeps a colour and a depth renderbuffer behind one framebuffer and copies the drawn picture into
 * memory. Construction ends with framebuffer 0 bound, so bind() has to come before the draws meant
 * for this target. readPixels() then flips the rows and makes every alpha byte 255.
 */
#include "device/GlReadback.h"

#include <GLES3/gl3.h>

#include <cstring>

namespace outposts {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // The check applies to the framebuffer bound now, so it must follow both attachments and precede
  // the unbind; a failure is only recorded, for complete() to report.
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

OffscreenTarget::~OffscreenTarget() {
  glDeleteRenderbuffers(1, &depth_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteFramebuffers(1, &framebuffer_);
}

void OffscreenTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void OffscreenTarget::finish() const { glFinish(); }

std::vector<uint8_t> OffscreenTarget::readPixels() const {
  const size_t stride = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> bottomUp(stride * static_cast<size_t>(height_));
  // Moves the read binding alone and leaves it here; draws keep their own target.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // Rows must be exactly `stride` bytes apart: at width 3 that is 12, which an alignment of 8
  // would pad to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  // GL returns the bottom row first; with height 3, output row 0 comes from row 2.
  for (int y = 0; y < height_; ++y)
    std::memcpy(topDown.data() + stride * static_cast<size_t>(y),
                bottomUp.data() + stride * static_cast<size_t>(height_ - 1 - y), stride);
  // The picture is opaque, whatever alpha blending left in the target.
  for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
  return topDown;
}

}  // namespace outposts
