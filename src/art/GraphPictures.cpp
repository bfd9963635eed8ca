/*
 * Paints a line graph into an RGBA picture. paintGraph clamps the size, maps graph units to pixels
 * through plotPoint and has a Plot paint from back to front: field, level lines, axes, ticks, then
 * the graph's lines. That order matters, because each stroke is blended over what the pixels
 * already hold. Plot keeps colours as floats until picture() turns them into bytes, so byte
 * rounding does not build up from layer to layer.
 */
#include "art/GraphPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace outposts {

namespace {

constexpr Color kField{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Color kLevelLine{1.0f, 1.0f, 1.0f, 0.12f};
constexpr Color kAxis{0.9f, 0.9f, 0.85f, 0.9f};
// The most pixels any picture may have on a side: a graph is a panel's part, not a poster.
constexpr int kLargestSide = 2048;

// A picture being painted: straight-alpha RGBA floats, rows bottom-up.
class Plot {
 public:
  Plot(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), Color{0.0f, 0.0f, 0.0f, 0.0f}) {}

  // Lays `c` over the pixel with coverage `cover` (0..1).
  void over(int x, int y, Color c, float cover) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = c.a * std::clamp(cover, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    Color& d = pixels_[static_cast<size_t>(y * width_ + x)];
    // Dividing by the joint alpha keeps the stored colour straight. A level line (white, 0.12)
    // over the field (black, 0.35) gives alpha 0.12 + 0.35 * 0.88 = 0.428 and brightness 0.12 /
    // 0.428, about 0.28. The return above keeps this divisor over 0.
    const float out = a + d.a * (1.0f - a);
    auto mix = [&](float s, float t) { return (s * a + t * d.a * (1.0f - a)) / out; };
    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), out};
  }
  // A box of whole pixels from (x0, y0) to (x1, y1), ends included.
  void box(int x0, int y0, int x1, int y1, Color c) {
    for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y)
      for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) over(x, y, c, 1.0f);
  }
  // A polyline `width` pixels wide with round joins and ends: each pixel takes the coverage
  // of the nearest segment, so joins are not painted twice.
  void polyline(const std::vector<glm::vec2>& points, float width, Color c) {
    if (points.empty()) return;
    const float r = 0.5f * width;
    // The buffer is reused from one polyline to the next, so without this reset an earlier line
    // would be painted again in this colour.
    cover_.assign(pixels_.size(), 0.0f);
    // A lone point becomes a segment of no length, which paints a round dot.
    const size_t segments = points.size() == 1 ? 1 : points.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
      const glm::vec2 a = points[i], b = points[std::min(i + 1, points.size() - 1)];
      const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1.0f));
      const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1.0f));
      const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1.0f));
      const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1.0f));
      for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) {
          const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
          // Coverage falls from 1 to 0 across one pixel at the edge: with width 2, a pixel centre
          // 0.5 away gets 1, one 1.0 away gets 0.5 and one 1.5 away gets 0.
          const float cover = std::clamp(r + 0.5f - distanceToSegment(p, a, b), 0.0f, 1.0f);
          float& best = cover_[static_cast<size_t>(y * width_ + x)];
          best = std::max(best, cover);
        }
    }
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (const float cover = cover_[static_cast<size_t>(y * width_ + x)]; cover > 0.0f) over(x, y, c, cover);
  }

  Picture picture() const {
    Picture out;
    out.width = width_;
    out.height = height_;
    out.seeThrough = true;
    out.rgba.reserve(pixels_.size() * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Color& p : pixels_) {
      out.rgba.push_back(byte(p.r));
      out.rgba.push_back(byte(p.g));
      out.rgba.push_back(byte(p.b));
      out.rgba.push_back(byte(p.a));
    }
    return out;
  }

 private:
  static float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // Equal end points would divide 0 by 0, so t = 0 then measures to the point itself. Clamping t
    // is what rounds the ends.
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + t * ab);
  }

  int width_, height_;
  std::vector<Color> pixels_;
  std::vector<float> cover_;
};

}  // namespace

Picture paintGraph(const LineGraph& graph) {
  const int width = std::clamp(graph.width, 8, kLargestSide);
  const int height = std::clamp(graph.height, 8, kLargestSide);
  Plot plot(width, height);
  const glm::vec2 size{static_cast<float>(width), static_cast<float>(height)};
  auto at = [&](glm::vec2 point) { return plotPoint(graph, point) * size; };
  auto px = [](float v) { return static_cast<int>(std::lround(v)); };

  const glm::vec2 low = at({0.0f, 0.0f}), high = at({graph.timeEnd, graph.valueTop});
  plot.box(px(low.x), px(low.y), px(high.x), px(high.y), kField);
  // A step of 0 would never end the loop, and the ratio test holds it to about 100 lines. The
  // factor 1.0001 saves the top line from float drift: ten steps of 0.1 add up to slightly more
  // than 1.
  if (graph.gridEvery > 0.0f && graph.valueTop / graph.gridEvery <= 100.0f)
    for (float v = graph.gridEvery; v <= graph.valueTop * 1.0001f; v += graph.gridEvery) {
      const int y = px(at({0.0f, v}).y);
      plot.box(px(low.x), y, px(high.x), y, kLevelLine);
    }
  const int axis = std::max(1, height / 128);  // the axes' width, pixels
  plot.box(px(low.x), px(low.y) - axis + 1, px(high.x), px(low.y), kAxis);
  plot.box(px(low.x), px(low.y), px(low.x) + axis - 1, px(high.y), kAxis);
  if (graph.tickEvery > 0.0f && graph.timeEnd / graph.tickEvery <= 200.0f)
    for (float t = 0.0f; t <= graph.timeEnd * 1.0001f; t += graph.tickEvery) {
      const int x = px(at({t, 0.0f}).x);
      // True within half a unit of a multiple of 60, so drift in t does no harm: 59.99 gives
      // 60.49, remainder 0.49, a long tick.
      const bool minute = std::fmod(t + 0.5f, 60.0f) < 1.0f;
      const int reach = (minute ? 6 : 3) * std::max(1, height / 128);
      plot.box(x, px(low.y) - reach, x + axis - 1, px(low.y), kAxis);
    }

  const float lineWidth = std::max(2.0f, static_cast<float>(height) / 60.0f);
  std::vector<glm::vec2> points;
  // Later lines are laid over earlier ones where they cross.
  for (const GraphLine& line : graph.lines) {
    points.clear();
    for (const glm::vec2& p : line.points) points.push_back(at(p));
    plot.polyline(points, lineWidth, line.color);
  }
  return plot.picture();
}

}  // namespace outposts
