/*
 * Finds what changed between two frames by comparing hashes, one for each tile and one for the
 * frame as a whole. A frame runs through begin(), the folds, damage() and then keep(), which
 * overwrites what damage() compares with. The hashes depend on order, so an unchanged frame must
 * fold the same things in the same order to match. Differing tiles become runs, then stacked
 * rectangles, and are joined until few enough. When the kept frame cannot be compared, the answer
 * stays Whole.
 */
#include "device/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace outposts {

namespace {

// Both frames start from the same value, so a tile that nothing touches in either compares equal.
constexpr uint64_t kSeed = 0x9e3779b97f4a7c15ull;

// For a given word each step can be undone (the multiplier is odd), so two hashes that differ
// still differ after the same word is folded into both. The shift brings high bits down, which
// multiplying alone never does.
uint64_t mix(uint64_t h, uint64_t word) {
  h ^= word;
  h *= 0xff51afd7ed558ccdull;
  return h ^ (h >> 32);
}

TileRect joined(const TileRect& a, const TileRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Ends are exclusive, so rectangles that only share an edge do not overlap.
bool overlap(const TileRect& a, const TileRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Rectangle i takes in every other that it overlaps, until it overlaps none: the rectangles
// stay disjoint, so no pixel is blended twice when they are drawn one after the other.
void absorb(std::vector<TileRect>& rects, size_t i) {
  // The search starts over after each join, since the grown rectangle may now reach one already
  // passed. Each join removes a rectangle, so it ends.
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t j = 0; j < rects.size(); ++j) {
      if (j == i || !overlap(rects[i], rects[j])) continue;
      rects[i] = joined(rects[i], rects[j]);
      rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
      // Erasing an earlier entry shifts the later ones down: with i = 3 and j = 1, the rectangle
      // is now at 2.
      if (j < i) --i;
      grew = true;
      break;
    }
  }
}

// Runs of damaged neighbours in each row, stacked onto the run just below of the same span.
std::vector<TileRect> runsOf(const std::vector<uint8_t>& damaged, int columns, int rows) {
  std::vector<TileRect> rects;
  std::vector<size_t> below, here;  // rects ending at this row, by index
  for (int y = 0; y < rows; ++y) {
    here.clear();
    for (int x = 0; x < columns;) {
      if (!damaged[static_cast<size_t>(y * columns + x)]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < columns && damaged[static_cast<size_t>(y * columns + end)]) ++end;
      // Only an equal span is stacked. Tiles 1 and 2 damaged in rows 0 and 1 give {1, 0, 3, 2};
      // tile 1 alone in row 2 starts a new {1, 2, 2, 3}.
      auto same = std::find_if(below.begin(), below.end(),
                               [&](size_t i) { return rects[i].x0 == x && rects[i].x1 == end; });
      if (same != below.end()) {
        rects[*same].y1 = y + 1;
        here.push_back(*same);
      } else {
        rects.push_back({x, y, end, y + 1});
        here.push_back(rects.size() - 1);
      }
      x = end;
    }
    std::swap(below, here);
  }
  return rects;
}

}  // namespace

uint64_t hashWords(const void* bytes, size_t size, uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  // The size goes in first, so that data ending in zero bytes differs from the same data without
  // them, though the last word is padded with zeros.
  uint64_t h = mix(seed, size);
  for (; size >= 8; size -= 8, p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    h = mix(h, word);
  }
  if (size > 0) {
    uint64_t word = 0;
    std::memcpy(&word, p, size);
    h = mix(h, word);
  }
  return h;
}

bool screenBox(const glm::mat4& mvp, const glm::vec3* points, size_t count, const glm::ivec4& viewport,
               PixelBox& box) {
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (size_t i = 0; i < count; ++i) {
    const glm::vec4 clip = mvp * glm::vec4(points[i], 1.0f);
    if (!(clip.w > 1e-6f)) return false;  // at or behind the eye, or not a number
    const float x = clip.x / clip.w, y = clip.y / clip.w;
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  // Without points the limits are still at their inverted start values, so an empty box is given
  // instead.
  if (count == 0) {
    box = {};
    return true;
  }
  // From normalized device units to the viewport's pixels, clamped first: a corner far off
  // the screen must not overflow an int.
  auto pixel = [](float ndc, int origin, int size) {
    // The clamp's limits lie outside the view's own -1 to 1, so a corner off the screen stays off
    // it.
    return static_cast<float>(origin) + (std::clamp(ndc, -2.0f, 2.0f) * 0.5f + 0.5f) * static_cast<float>(size);
  };
  const int left = viewport.x, bottom = viewport.y, right = viewport.x + viewport.z, top = viewport.y + viewport.w;
  // In a viewport 800 wide at 0, -0.5 to 0.5 gives 200 to 600, widened to 199 to 601. A polygon
  // wholly outside ends with its sides crossed, which PixelBox::empty() reports.
  box.x0 = std::max(left, static_cast<int>(std::floor(pixel(x0, viewport.x, viewport.z))) - 1);
  box.x1 = std::min(right, static_cast<int>(std::ceil(pixel(x1, viewport.x, viewport.z))) + 1);
  box.y0 = std::max(bottom, static_cast<int>(std::floor(pixel(y0, viewport.y, viewport.w))) - 1);
  box.y1 = std::min(top, static_cast<int>(std::ceil(pixel(y1, viewport.y, viewport.w))) + 1);
  return true;
}

std::vector<TileRect> mergeDamage(const std::vector<uint8_t>& damaged, int columns, int rows, int most) {
  std::vector<TileRect> rects = runsOf(damaged, columns, rows);
  most = std::max(1, most);
  while (static_cast<int>(rects.size()) > most) {
    size_t best = 0, with = 1;
    int least = std::numeric_limits<int>::max();
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        // The undamaged tiles a join would draw as well: 0 for two equal runs side by side, 1 for
        // two single tiles with one between them.
        const int added = joined(rects[i], rects[j]).area() - rects[i].area() - rects[j].area();
        if (added < least) {
          least = added;
          best = i;
          with = j;
        }
      }
    rects[best] = joined(rects[best], rects[with]);
    // `with` is always above `best`, so erasing it leaves `best` pointing at the joined rectangle,
    // which may now overlap others.
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(with));
    absorb(rects, best);
  }
  return rects;
}

void FrameDamage::begin(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Rounded up, so a partial tile at the edge counts: 720 pixels need 23 rows, the last only 16
  // pixels high.
  columns_ = (width_ + kTile - 1) / kTile;
  rows_ = (height_ + kTile - 1) / kTile;
  wide_ = kSeed;
  tiles_.assign(static_cast<size_t>(columns_ * rows_), kSeed);
}

void FrameDamage::foldWide(const void* bytes, size_t size) { wide_ = hashWords(bytes, size, wide_); }

void FrameDamage::foldBox(PixelBox box, uint64_t signature) {
  // Clipped before the division, so that the tile indices below stay inside tiles_.
  box.x0 = std::max(box.x0, 0);
  box.y0 = std::max(box.y0, 0);
  box.x1 = std::min(box.x1, width_);
  box.y1 = std::min(box.y1, height_);
  if (box.empty()) return;
  // The last pixel is x1 - 1: a box from 0 to 32 touches column 0 only.
  const int c0 = box.x0 / kTile, c1 = (box.x1 - 1) / kTile, r0 = box.y0 / kTile, r1 = (box.y1 - 1) / kTile;
  for (int r = r0; r <= r1; ++r) {
    uint64_t* row = tiles_.data() + static_cast<size_t>(r * columns_);
    for (int c = c0; c <= c1; ++c) row[c] = mix(row[c], signature);
  }
}

FrameDamage::Damage FrameDamage::damage() const {
  Damage d;
  // A new size or a different frame-wide hash can change any pixel, so the tiles are not compared
  // and the default Whole is returned.
  if (!kept_ || keptWidth_ != width_ || keptHeight_ != height_ || keptWide_ != wide_ || tiles_.empty()) return d;
  std::vector<uint8_t> damaged(tiles_.size());
  bool any = false;
  for (size_t i = 0; i < tiles_.size(); ++i) {
    damaged[i] = tiles_[i] != keptTiles_[i] ? 1 : 0;
    any = any || damaged[i];
  }
  if (!any) {
    d.kind = Kind::None;
    return d;
  }
  const std::vector<TileRect> rects = mergeDamage(damaged, columns_, rows_, kMostRectangles);
  long area = 0;
  for (const TileRect& r : rects) {
    const int x0 = r.x0 * kTile, y0 = r.y0 * kTile;
    // Edge tiles may reach past the screen and are cut to it: 23 rows end at 736, cut to 720.
    const int x1 = std::min(width_, r.x1 * kTile), y1 = std::min(height_, r.y1 * kTile);
    d.rectangles.emplace_back(x0, y0, x1 - x0, y1 - y0);
    area += static_cast<long>(x1 - x0) * (y1 - y0);
  }
  // At 1280x720 the limit is 460800 pixels. The rectangles are disjoint, so their plain sum is the
  // area drawn.
  if (static_cast<float>(area) > kMostShare * static_cast<float>(width_) * static_cast<float>(height_)) {
    d.rectangles.clear();
    return d;  // Whole
  }
  d.kind = Kind::Part;
  return d;
}

// Copies the tiles rather than moving them, so tile() still reads this frame until the next
// begin().
void FrameDamage::keep() {
  kept_ = true;
  keptWidth_ = width_;
  keptHeight_ = height_;
  keptWide_ = wide_;
  keptTiles_ = tiles_;
}

}  // namespace outposts
