// Shapes: signed distances to the simple shapes that pictures are painted from (Canvas.h):
// negative inside, positive outside, in the canvas's -1..1 coordinates, y up.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace outposts {

// A box centred on (cx, cy), halfX by halfY either side, its corners rounded by `round`.
float boxDistance(float x, float y, float cx, float cy, float halfX, float halfY, float round = 0.0f);
float circleDistance(float x, float y, float cx, float cy, float radius);
// A five-pointed star, point up, of outer radius `r`; `inner` is the inner radius over r.
float starDistance(float x, float y, float cx, float cy, float r, float inner = 0.45f);
// A chevron (an upturned V) with its tip at (cx, cy), arms `half` wide either side.
float chevronDistance(float x, float y, float cx, float cy, float half, float thick);
// A segment from (ax, ay) to (bx, by), `half` thick either side, with round ends.
float segmentDistance(float x, float y, float ax, float ay, float bx, float by, float half);

// A closed polygon, its corners in order (either way round).
template <size_t N>
float polygonDistance(float x, float y, const std::array<std::array<float, 2>, N>& corners) {
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = N - 1; i < N; j = i++) {
    const float ax = corners[j][0], ay = corners[j][1], bx = corners[i][0], by = corners[i][1];
    const float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
    const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
    if ((ay > y) != (by > y) && x < ax + (y - ay) / (by - ay) * ex) inside = !inside;
  }
  return inside ? -d : d;
}

}  // namespace outposts
