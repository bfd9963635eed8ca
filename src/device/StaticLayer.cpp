/*
 * Keeps an offscreen colour picture of a camera's static batch and settles, by comparing
 * signatures between frames, whether that batch is drawn straight, drawn into the picture or
 * copied from it. A Redraw answer must be followed by beginRedraw(), the drawing and endRedraw(),
 * because decide() already counts the picture as holding the batch. copyInto() then puts the
 * picture into the frame. These steps change GL bindings and state, so they need the context
 * current.
 */
#include "device/StaticLayer.h"

#include <GLES3/gl3.h>

namespace outposts {

// Feeding one call's result in as the next seed gives the same hash as one call over the joined
// bytes, so the order of the pieces matters; a size of 0 returns the seed unchanged.
uint64_t signatureOf(const void* bytes, size_t size, uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i) {
    seed ^= p[i];
    seed *= 0x100000001b3ull;
  }
  return seed;
}

// For signatures A, A, A, B, A at one size the answers are Straight, Redraw, Copy, Straight, Copy:
// B does not replace the picture, so A is found in it again.
StaticLayer::Use StaticLayer::decide(uint64_t signature, int width, int height) {
  shown_ = false;
  const uint64_t previous = previous_;
  previous_ = signature;
  if (signature == 0) {
    release();  // nothing static: the picture's memory goes back
    return Use::Straight;
  }
  if (broken_ || width <= 0 || height <= 0) return Use::Straight;
  const bool sized = framebuffer_ && width == width_ && height == height_;
  if (sized && signature == drawn_) {
    shown_ = true;
    return Use::Copy;
  }
  // Only a batch that stood still since the last frame is worth a picture.
  if (signature != previous) return Use::Straight;
  if (!sized && !make(width, height)) return Use::Straight;
  // Set after make(), whose release() clears it.
  drawn_ = signature;
  ++draws_;
  shown_ = true;
  return Use::Redraw;
}

// Ask before decide() in a frame: decide() stores the signature as the previous one, after which a
// new batch would already look still.
StaticLayer::Use StaticLayer::foresee(uint64_t signature, int width, int height) const {
  if (signature == 0 || broken_ || width <= 0 || height <= 0) return Use::Straight;
  const bool sized = framebuffer_ && width == width_ && height == height_;
  if (sized && signature == drawn_) return Use::Copy;
  return signature == previous_ ? Use::Redraw : Use::Straight;
}

bool StaticLayer::make(int width, int height) {
  release();
  // Errors left by earlier GL calls are drained, or the check below would blame them on the
  // picture and set broken_, which nothing resets.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint bound = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  // This storage is immutable, so a new size needs a new texture.
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
  // Shown pixel for pixel: no mipmaps, no blend of neighbours.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  if (!complete || glGetError() != GL_NO_ERROR) {
    release();
    broken_ = true;
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void StaticLayer::beginRedraw(glm::vec3 background) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // glClear obeys the scissor box, which would leave part of the picture uncleared.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width_, height_);
  glClearColor(background.r, background.g, background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Static renderers lie in their own order: nothing of the frame's depth is theirs to test.
  glDisable(GL_DEPTH_TEST);
}

void StaticLayer::endRedraw(unsigned framebuffer, const glm::ivec4& viewport, bool scissor) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
}

void StaticLayer::copyInto(unsigned framebuffer, const glm::ivec4& viewport) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // Same size, same place: a software renderer copies the rows as they are.
  glBlitFramebuffer(0, 0, width_, height_, viewport.x, viewport.y, viewport.x + viewport.z, viewport.y + viewport.w,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// Can be called repeatedly; previous_ survives, so a batch that is still standing can be redrawn
// at once after a resize.
void StaticLayer::release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteTextures(1, &color_);
  framebuffer_ = color_ = 0;
  width_ = height_ = 0;
  drawn_ = 0;
}

}  // namespace outposts
