#include "device/GlTextures.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace outposts {

namespace {

constexpr uint64_t kTextKeptFrames = 180;  // three seconds at 60 fps
constexpr int kSheetFrame = 32;            // pixels per sprite-sheet frame
constexpr int kSheetSide = 6;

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
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t;
}

// A unit from above: a rounded hull with a barrel pointing along the frame's heading.
// Texture rows go top-down in memory as GL reads them bottom-up, so the picture is drawn
// with v = 0 at the bottom, matching the meshes' texture coordinates.
std::vector<uint8_t> troopSheet() {
  const int side = kSheetFrame * kSheetSide;
  std::vector<uint8_t> pixels(static_cast<size_t>(side * side) * 4, 0);
  for (int frame = 0; frame < kSheetSide * kSheetSide; ++frame) {
    const int column = frame % kSheetSide;
    const int rowFromTop = frame / kSheetSide;
    const float angle = static_cast<float>(frame) * 10.0f * 3.14159265f / 180.0f;
    const float dx = std::sin(angle), dy = std::cos(angle);  // heading, y up in the frame
    for (int py = 0; py < kSheetFrame; ++py) {
      for (int px = 0; px < kSheetFrame; ++px) {
        // Frame-local coordinates, -1..1, y up.
        float x = (static_cast<float>(px) + 0.5f) / kSheetFrame * 2.0f - 1.0f;
        float y = (static_cast<float>(py) + 0.5f) / kSheetFrame * 2.0f - 1.0f;
        float along = x * dx + y * dy, across = x * dy - y * dx;
        bool hull = std::abs(along) < 0.6f && std::abs(across) < 0.42f;
        bool barrel = along >= 0.0f && along < 0.9f && std::abs(across) < 0.09f;
        if (!hull && !barrel) continue;
        uint8_t shade = barrel ? 150 : (std::abs(across) > 0.32f ? 200 : 255);
        int gx = column * kSheetFrame + px;
        int gy = (kSheetSide - 1 - rowFromTop) * kSheetFrame + py;  // row 0 of memory: v = 0
        uint8_t* p = &pixels[(static_cast<size_t>(gy) * side + static_cast<size_t>(gx)) * 4];
        p[0] = p[1] = p[2] = shade;
        p[3] = 255;
      }
    }
  }
  return pixels;
}

// The colour of a side's bases, by the side word in a texture name.
void sideColour(const std::string& side, uint8_t rgb[3]) {
  struct Entry {
    const char* side;
    uint8_t r, g, b;
  };
  static constexpr Entry kColours[] = {
      {"neutral", 150, 150, 150}, {"player", 50, 125, 235}, {"enemy", 220, 50, 45}, {"outlander", 245, 150, 30}};
  rgb[0] = rgb[1] = rgb[2] = 200;
  for (const Entry& e : kColours)
    if (side == e.side) rgb[0] = e.r, rgb[1] = e.g, rgb[2] = e.b;
}

// A base from above, named "base/SIDE/KIND/LEVEL": a disc in the side's colour with a dark
// rim; a ground base carries a square keep, an aerial base a pair of wings; each level above
// the first adds a tower on the rim, so fortification reads at a glance.
std::vector<uint8_t> baseLook(const std::string& side, const std::string& kind, int level, int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size) * 4, 0);
  uint8_t colour[3];
  sideColour(side, colour);
  const bool aerial = kind == "aerial";
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      float r = std::sqrt(x * x + y * y);
      bool tower = false;
      for (int t = 0; t < level - 1; ++t) {
        float a = 3.14159265f * (0.5f + static_cast<float>(t) * 0.5f);
        float tx = 0.78f * std::cos(a), ty = 0.78f * std::sin(a);
        tower |= std::abs(x - tx) < 0.17f && std::abs(y - ty) < 0.17f;
      }
      if (r > 1.0f && !tower) continue;
      bool rim = r > 0.84f;
      bool mark = aerial ? (std::abs(y) < 0.12f && std::abs(x) < 0.6f) || (std::abs(x) < 0.1f && y > -0.45f && y < 0.35f)
                         : std::abs(x) < 0.3f && std::abs(y) < 0.3f;
      // The mark is darker than the disc so the white unit count on it stays legible.
      float shade = tower ? 0.45f : rim ? 0.6f : mark ? 0.72f : 1.0f;
      uint8_t* p = &pixels[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4];
      for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>(std::min(255.0f, static_cast<float>(colour[c]) * shade));
      p[3] = 255;
    }
  }
  return pixels;
}

// Effects ("fx/…"): a soft white puff that fades to nothing at its edge; the material's
// colour tints it.
std::vector<uint8_t> softPuff(int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size * size) * 4, 0);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      float fade = std::max(0.0f, 1.0f - std::sqrt(x * x + y * y));
      uint8_t* p = &pixels[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(255.0f * fade * fade);
    }
  return pixels;
}

}  // namespace

GlTextures::GlTextures() {
  ttfStarted_ = TTF_WasInit() > 0 || TTF_Init() == 0;
  if (!ttfStarted_) fontFound_ = false;
}

GlTextures::~GlTextures() {
  for (auto& [name, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [key, cached] : texts_) glDeleteTextures(1, &cached.texture.id);
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttfStarted_) TTF_Quit();
}

const GlTexture& GlTextures::texture(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  GlTexture t;
  if (name.rfind("troop/", 0) == 0) {
    std::vector<uint8_t> sheet = troopSheet();
    t = upload(kSheetFrame * kSheetSide, kSheetFrame * kSheetSide, sheet.data(), 0, true, true);
  } else if (name.rfind("base/", 0) == 0 && std::count(name.begin(), name.end(), '/') == 3) {
    size_t a = name.find('/', 5), b = name.find('/', a + 1);
    constexpr int kSize = 128;
    std::vector<uint8_t> look = baseLook(name.substr(5, a - 5), name.substr(a + 1, b - a - 1),
                                         std::atoi(name.c_str() + b + 1), kSize);
    t = upload(kSize, kSize, look.data(), 0, true, false);
  } else if (name.rfind("fx/", 0) == 0 && name != "fx/selection") {
    constexpr int kSize = 64;
    std::vector<uint8_t> puff = softPuff(kSize);
    t = upload(kSize, kSize, puff.data(), 0, true, false);
  } else {
    const uint8_t white[4] = {255, 255, 255, 255};
    t = upload(1, 1, white, 0, false, true);
  }
  return textures_.emplace(name, t).first->second;
}

TTF_Font* GlTextures::font(int pixelHeight) {
  auto it = fonts_.find(pixelHeight);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = ttfStarted_ ? TTF_OpenFont(OUTPOSTS_FONT_FILE, pixelHeight) : nullptr;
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
  auto key = std::make_tuple(text, pixelHeight, static_cast<int>(alignment));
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
  // The surface's first row is the top of the text; uploaded as is, it lands at v = 0,
  // which the text quads map to their top edge.
  GlTexture t = upload(rgba->w, rgba->h, rgba->pixels, rgba->pitch / 4, true, false);
  SDL_FreeSurface(rgba);
  auto& cached = texts_[key];
  cached.texture = t;
  cached.lastUsed = frame_;
  return &cached.texture;
}

void GlTextures::endFrame() {
  ++frame_;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kTextKeptFrames) {
      glDeleteTextures(1, &it->second.texture.id);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace outposts
