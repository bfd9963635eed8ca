/*
 * Measures how far a point lies from a shape's outline, keeping no state between calls. Box, star
 * and chevron take absolute offsets from the centre, so one side stands for its mirror image.
 * Circle and segment measure to a point or core line and subtract a radius.
 */
#include "art/Shapes.h"

namespace outposts {

float boxDistance(float x, float y, float cx, float cy, float halfX, float halfY, float round) {
  const float qx = std::abs(x - cx) - halfX + round, qy = std::abs(y - cy) - halfY + round;
  // The first term counts only outside the core box, the second only inside it: at the centre of a
  // box with half sizes 1 and round 0.12 the sum is 0 - 0.88 - 0.12 = -1.
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - round;
}

float circleDistance(float x, float y, float cx, float cy, float radius) { return std::hypot(x - cx, y - cy) - radius; }

float starDistance(float x, float y, float cx, float cy, float r, float inner) {
  const float k1x = 0.809016994f, k1y = -0.587785252f;
  const float k2x = -k1x, k2y = k1y;
  float px = std::abs(x - cx), py = y - cy;
  // Clamping at zero reflects only points beyond the mirror line and leaves the rest where they
  // are.
  float d = std::max(k1x * px + k1y * py, 0.0f);
  px -= 2.0f * d * k1x, py -= 2.0f * d * k1y;
  d = std::max(k2x * px + k2y * py, 0.0f);
  px -= 2.0f * d * k2x, py -= 2.0f * d * k2y;
  px = std::abs(px);
  py -= r;
  const float bax = inner * -k1y, bay = inner * k1x - 1.0f;
  const float h = std::clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.0f, r);
  const float s = py * bax - px * bay;
  return std::hypot(px - bax * h, py - bay * h) * (s > 0.0f ? 1.0f : s < 0.0f ? -1.0f : 0.0f);
}

float chevronDistance(float x, float y, float cx, float cy, float half, float thick) {
  constexpr float kSlope = 0.62f;
  // The root turns a vertical offset into one at right angles to the arm, so `thick` is half the
  // arm's width.
  const float across = (y - cy + kSlope * std::abs(x - cx)) / std::sqrt(1.0f + kSlope * kSlope);
  return std::max(std::abs(across) - thick, std::abs(x - cx) - half);
}

float segmentDistance(float x, float y, float ax, float ay, float bx, float by, float half) {
  const float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
  const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
  return std::hypot(wx - ex * t, wy - ey * t) - half;
}

}  // namespace outposts
