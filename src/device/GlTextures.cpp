#include "device/GlTextures.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "art/Pictures.h"
#include "device/FontFile.h"

namespace outposts {

namespace {

constexpr uint64_t kTextKeptFrames = 180;  // three seconds at 60 fps
// Texels a side: 1 MB (one byte a texel), room for a screenful of texts several times over
// (a full atlas starts afresh); one of 2048 held 16 MB in four bytes a texel for texts that
// fill a tenth of it.
constexpr int kAtlasSize = 1024;
constexpr int kAtlasTallest = 256;         // taller texts get a texture of their own
// GL_EXT_texture_filter_anisotropic's name, which the ES 3.0 headers leave out.
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;

int mipLevels(int width, int height) {
  int levels = 1;
  for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
  return levels;
}

// Where the next mip level's texels sample a side of `from` texels in one of `to`: the two
// texels around the centre of each (the whole side maps onto the whole side, whether it is
// even or odd) and the weight of the second.
struct MipTap {
  int first, second;
  float weight;
};
std::vector<MipTap> mipTaps(int from, int to) {
  std::vector<MipTap> taps(static_cast<size_t>(to));
  const float step = static_cast<float>(from) / static_cast<float>(to);
  for (int i = 0; i < to; ++i) {
    const float centre = std::max(0.0f, (static_cast<float>(i) + 0.5f) * step - 0.5f);
    const int first = std::min(static_cast<int>(centre), from - 1);
    taps[static_cast<size_t>(i)] = {first, std::min(first + 1, from - 1), centre - static_cast<float>(first)};
  }
  return taps;
}

// The next mip level of an RGBA picture `rowLength` texels a row, filtered as a GL driver's
// own mipmap pass filters it (bilinear at each new texel's centre: the mean of the 2x2 it
// covers on an even side). Made here rather than by glGenerateMipmap, which a software GL
// driver carries out by compiling and running a drawing pass: at start-up that cost more
// than making the pictures.
std::vector<uint8_t> halved(const uint8_t* rgba, int width, int height, int rowLength, int& outWidth,
                            int& outHeight) {
  outWidth = std::max(1, width / 2);
  outHeight = std::max(1, height / 2);
  const std::vector<MipTap> across = mipTaps(width, outWidth), down = mipTaps(height, outHeight);
  std::vector<uint8_t> out(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) * 4);
  const auto texel = [&](int x, int y, int c) {
    return static_cast<float>(
        rgba[(static_cast<size_t>(y) * static_cast<size_t>(rowLength) + static_cast<size_t>(x)) * 4 +
             static_cast<size_t>(c)]);
  };
  uint8_t* to = out.data();
  for (const MipTap& v : down)
    for (const MipTap& u : across)
      for (int c = 0; c < 4; ++c) {
        const float top = texel(u.first, v.first, c) * (1.0f - u.weight) + texel(u.second, v.first, c) * u.weight;
        const float bottom =
            texel(u.first, v.second, c) * (1.0f - u.weight) + texel(u.second, v.second, c) * u.weight;
        *to++ = static_cast<uint8_t>(std::lround(top * (1.0f - v.weight) + bottom * v.weight));
      }
  return out;
}

// Every level below the first, each made from the one above it.
void uploadMipLevels(int width, int height, const void* rgba, int rowLength) {
  const auto* level = static_cast<const uint8_t*>(rgba);
  std::vector<uint8_t> made;
  int row = rowLength > 0 ? rowLength : width;
  for (int index = 1; width > 1 || height > 1; ++index) {
    int w = 0, h = 0;
    made = halved(level, width, height, row, w, h);
    glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, made.data());
    level = made.data();
    width = w;
    height = h;
    row = w;
  }
}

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
  uploadMipLevels(width, height, rgba, rowLength);
  // One mip level per texel, not a blend of two: software renderers halve their sampling
  // work, and the flat pictures look the same.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  t.repeat = repeat;
  t.levels = mipLevels(width, height);
  return t;
}

}  // namespace

GlTextures::GlTextures() {
  // Counted: paired with the TTF_Quit below, whoever else (the font's metrics) uses SDL_ttf.
  ttfStarted_ = TTF_Init() == 0;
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

const GlTexture& GlTextures::texture(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  const Picture picture = makePicture(name);
  GlTexture t = upload(picture.width, picture.height, picture.rgba.data(), 0, picture.seeThrough, picture.repeat);
  t.round = picture.round;
  t.keepsHue = picture.keepsHue;
  applyFiltering(t);
  return textures_.emplace(name, t).first->second;
}

void GlTextures::replace(const std::string& name, const Picture& picture) {
  auto it = textures_.find(name);
  if (it != textures_.end()) glDeleteTextures(1, &it->second.id);
  GlTexture t = upload(picture.width, picture.height, picture.rgba.data(), 0, picture.seeThrough, picture.repeat);
  t.round = picture.round;
  applyFiltering(t);
  // In place: whoever holds the entry (the drawer keeps what each renderer draws with) sees
  // the new picture.
  if (it != textures_.end())
    it->second = t;
  else
    textures_.emplace(name, t);
}

void GlTextures::applyFiltering(const GlTexture& t) const {
  glBindTexture(GL_TEXTURE_2D, t.id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::clamp(dropLevels_, 0, t.levels - 1));
  const bool asks = anisotropicMode_ == 2 || (anisotropicMode_ == 1 && t.repeat);
  if (anisotropy_ > 1.0f) glTexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, asks ? anisotropy_ : 1.0f);
}

void GlTextures::setFiltering(int dropLevels, int mode, float anisotropy) {
  dropLevels = std::max(0, dropLevels);
  if (dropLevels == dropLevels_ && mode == anisotropicMode_ && anisotropy == anisotropy_) return;
  // Switched off after being on: the pictures go back to one texel a sample.
  const float reset = anisotropy_;
  dropLevels_ = dropLevels;
  anisotropicMode_ = mode;
  anisotropy_ = std::max(anisotropy, 1.0f);
  for (auto& [name, t] : textures_) {
    applyFiltering(t);
    if (anisotropy_ <= 1.0f && reset > 1.0f) {
      glBindTexture(GL_TEXTURE_2D, t.id);
      glTexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, 1.0f);
    }
  }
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
  const TextOrder::View key{text, pixelHeight, static_cast<int>(alignment)};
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
  auto& cached = texts_[TextKey{text, pixelHeight, static_cast<int>(alignment)}];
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
    // Texts are white, to be tinted: the atlas keeps only their coverage, one byte a texel,
    // and reads back as white with that alpha.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    // No mipmaps: they would have to be made again for every new text.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // The text's alpha (the fourth byte of each texel), with its clear border.
  std::vector<uint8_t> padded(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (int row = 0; row < height; ++row) {
    const uint8_t* from = static_cast<const uint8_t*>(rgba) + static_cast<size_t>(row) * static_cast<size_t>(pitch);
    uint8_t* to = &padded[static_cast<size_t>(row + 1) * static_cast<size_t>(w) + 1];
    for (int column = 0; column < width; ++column) to[column] = from[static_cast<size_t>(column) * 4 + 3];
  }
  glBindTexture(GL_TEXTURE_2D, atlas_.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, atlas_.x, atlas_.y, w, h, GL_RED, GL_UNSIGNED_BYTE, padded.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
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
