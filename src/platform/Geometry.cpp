#include "platform/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace outposts {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Direction of v, or fallback where v has no usable direction (a point-sized shape).
glm::vec3 directionOr(glm::vec3 v, glm::vec3 fallback) {
  const float length = glm::length(v);
  return length > 0.0f ? v / length : fallback;
}

// A box's axes as world vectors; the quaternion is normalised so drifted rotations
// still give a rigid frame.
glm::mat3 boxAxes(const Box& box) { return glm::mat3_cast(glm::normalize(box.rotation)); }

glm::vec3 toBoxLocal(const glm::mat3& axes, const Box& box, glm::vec3 world) {
  return glm::transpose(axes) * (world - box.center);
}

// Where the line origin + t * direction enters and leaves the box centred on the
// origin with half extents h. enterAxis is the slab crossed last on the way in (-1 when
// the line runs inside every slab). Faces count as inside, so grazing lines are kept.
struct SlabSpan {
  float enter = -kInfinity;
  float exit = kInfinity;
  int enterAxis = -1;
};

SlabSpan clipLineToBox(glm::vec3 origin, glm::vec3 direction, glm::vec3 h) {
  SlabSpan span;
  for (int i = 0; i < 3; ++i) {
    if (direction[i] == 0.0f) {
      // Parallel to the slab: in it for every t or for none. No division, so no NaN.
      if (std::abs(origin[i]) > h[i]) return {kInfinity, -kInfinity, -1};
      continue;
    }
    float near = (-h[i] - origin[i]) / direction[i];
    float far = (h[i] - origin[i]) / direction[i];
    if (near > far) std::swap(near, far);
    if (near > span.enter) {
      span.enter = near;
      span.enterAxis = i;
    }
    span.exit = std::min(span.exit, far);
  }
  return span;
}

// Distance t >= 0 at which the ray enters the sphere; none when the origin is inside.
// Written as c / (-b + sqrt(disc)) so origins close to the surface do not cancel out.
std::optional<float> sphereEntry(const Ray& ray, glm::vec3 center, float radius) {
  const glm::vec3 m = ray.origin - center;
  const float c = glm::dot(m, m) - radius * radius;
  const float b = glm::dot(m, ray.direction);
  if (c < 0.0f || b >= 0.0f) return std::nullopt;
  const glm::vec3 closest = m - b * ray.direction;
  const float disc = radius * radius - glm::dot(closest, closest);
  if (disc < 0.0f) return std::nullopt;
  return c / (-b + std::sqrt(disc));
}

// Entry through the side of the capsule's cylinder, within the segment's span only; the
// ends are the caps' business. Same stable root as sphereEntry, which also keeps rays
// nearly along the axis (a tiny quadratic coefficient) from blowing up.
std::optional<float> cylinderSideEntry(const Ray& ray, const Capsule& capsule) {
  const glm::vec3 axis = capsule.b - capsule.a;
  const float length = glm::length(axis);
  if (length <= 0.0f) return std::nullopt;
  const glm::vec3 u = axis / length;
  const glm::vec3 m = ray.origin - capsule.a;
  const glm::vec3 mSide = m - glm::dot(m, u) * u;
  const glm::vec3 dSide = ray.direction - glm::dot(ray.direction, u) * u;
  const float a = glm::dot(dSide, dSide);
  const float b = glm::dot(mSide, dSide);
  const float c = glm::dot(mSide, mSide) - capsule.radius * capsule.radius;
  if (c < 0.0f || b >= 0.0f) return std::nullopt;
  const float disc = b * b - a * c;
  if (disc < 0.0f) return std::nullopt;
  const float t = c / (-b + std::sqrt(disc));
  const float along = glm::dot(m + t * ray.direction, u);
  if (along < 0.0f || along > length) return std::nullopt;
  return t;
}

float distanceSquared(glm::vec3 p, glm::vec3 q) {
  const glm::vec3 d = p - q;
  return glm::dot(d, d);
}

// Squared distance between segments p1-q1 and p2-q2 (closest points by clamped line
// parameters; parallel and zero-length segments fall back to endpoint projections).
float segmentDistanceSquared(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2) {
  const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  if (a <= 0.0f) return distanceSquared(p1, closestPointOnSegment(p1, p2, q2));
  if (e <= 0.0f) return distanceSquared(p2, closestPointOnSegment(p2, p1, q1));
  const float b = glm::dot(d1, d2), c = glm::dot(d1, r);
  const float denom = a * e - b * b;  // zero (or rounding noise) for parallel segments
  float s = denom > 1e-7f * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
  float t = (b * s + f) / e;
  if (t < 0.0f) {
    t = 0.0f;
    s = std::clamp(-c / a, 0.0f, 1.0f);
  } else if (t > 1.0f) {
    t = 1.0f;
    s = std::clamp((b - c) / a, 0.0f, 1.0f);
  }
  return distanceSquared(p1 + d1 * s, p2 + d2 * t);
}

// Broad-phase reject with a hair of slack, so rounding in the bounding radii never throws
// away a pair that merely touches.
bool clearlyApart(const Sphere& s, const Sphere& t) {
  const float reach = (s.radius + t.radius) * 1.0001f + 1e-6f;
  return distanceSquared(s.center, t.center) > reach * reach;
}

float pointBoxDistanceSquared(glm::vec3 local, glm::vec3 h) {
  return distanceSquared(local, glm::clamp(local, -h, h));
}

// Squared distance from segment p-q to the box centred on the origin (both in box
// space). Exact: if the segment misses the box, the closest box point to it is either
// nearest to an endpoint or lies on one of the 12 edges. A closest point inside a face
// with the segment's interior opposite means the segment runs parallel to that face, and
// then an endpoint or a crossing of the face's border gives the same distance.
float segmentBoxDistanceSquared(glm::vec3 p, glm::vec3 q, glm::vec3 h) {
  const SlabSpan span = clipLineToBox(p, q - p, h);
  if (std::max(span.enter, 0.0f) <= std::min(span.exit, 1.0f)) return 0.0f;
  float best = std::min(pointBoxDistanceSquared(p, h), pointBoxDistanceSquared(q, h));
  for (int axis = 0; axis < 3; ++axis) {
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    for (const float si : {-1.0f, 1.0f}) {
      for (const float sj : {-1.0f, 1.0f}) {
        glm::vec3 from(0.0f);
        from[i] = si * h[i];
        from[j] = sj * h[j];
        glm::vec3 to = from;
        from[axis] = -h[axis];
        to[axis] = h[axis];
        best = std::min(best, segmentDistanceSquared(p, q, from, to));
      }
    }
  }
  return best;
}

}  // namespace

std::optional<RayHit> raycast(const Ray& ray, const Sphere& sphere, float maxDistance) {
  const auto t = sphereEntry(ray, sphere.center, sphere.radius);
  if (!t || *t > maxDistance) return std::nullopt;
  const glm::vec3 point = ray.origin + *t * ray.direction;
  return RayHit{*t, point, directionOr(point - sphere.center, -ray.direction)};
}

std::optional<RayHit> raycast(const Ray& ray, const Box& box, float maxDistance) {
  const glm::mat3 axes = boxAxes(box);
  const glm::vec3 origin = toBoxLocal(axes, box, ray.origin);
  const glm::vec3 direction = glm::transpose(axes) * ray.direction;
  const SlabSpan span = clipLineToBox(origin, direction, box.halfExtents);
  // enter < 0 covers an origin inside (and every line running inside all slabs).
  if (span.enterAxis < 0 || span.enter < 0.0f || span.enter > span.exit) return std::nullopt;
  if (span.enter > maxDistance) return std::nullopt;
  glm::vec3 localNormal(0.0f);
  localNormal[span.enterAxis] = direction[span.enterAxis] > 0.0f ? -1.0f : 1.0f;
  return RayHit{span.enter, ray.origin + span.enter * ray.direction, axes * localNormal};
}

// The first entry into the union of side, cap a and cap b is the earliest of the three:
// an entry through the end disc of the cylinder is always preceded by the cap's sphere.
std::optional<RayHit> raycast(const Ray& ray, const Capsule& capsule, float maxDistance) {
  const float r2 = capsule.radius * capsule.radius;
  if (distanceSquared(ray.origin, closestPointOnSegment(ray.origin, capsule.a, capsule.b)) < r2)
    return std::nullopt;
  float best = kInfinity;
  for (const auto t : {cylinderSideEntry(ray, capsule), sphereEntry(ray, capsule.a, capsule.radius),
                       sphereEntry(ray, capsule.b, capsule.radius)}) {
    if (t) best = std::min(best, *t);
  }
  if (best == kInfinity || best > maxDistance) return std::nullopt;
  const glm::vec3 point = ray.origin + best * ray.direction;
  const glm::vec3 axisPoint = closestPointOnSegment(point, capsule.a, capsule.b);
  return RayHit{best, point, directionOr(point - axisPoint, -ray.direction)};
}

bool overlaps(const Sphere& s, const Sphere& t) {
  const float reach = s.radius + t.radius;
  return distanceSquared(s.center, t.center) <= reach * reach;
}

bool overlaps(const Sphere& s, const Box& box) {
  const glm::vec3 local = toBoxLocal(boxAxes(box), box, s.center);
  return pointBoxDistanceSquared(local, box.halfExtents) <= s.radius * s.radius;
}

bool overlaps(const Sphere& s, const Capsule& c) {
  const float reach = s.radius + c.radius;
  return distanceSquared(s.center, closestPointOnSegment(s.center, c.a, c.b)) <= reach * reach;
}

bool overlaps(const Capsule& c, const Capsule& d) {
  const float reach = c.radius + d.radius;
  return segmentDistanceSquared(c.a, c.b, d.a, d.b) <= reach * reach;
}

// Separating axes in A's frame: A's 3 face normals, B's 3, and the 9 edge-pair crosses.
// The small slack on |R| keeps near-parallel edges, whose cross products are rounding
// noise, from inventing a separation.
bool overlaps(const Box& boxA, const Box& boxB) {
  const glm::mat3 a = boxAxes(boxA), b = boxAxes(boxB);
  const glm::vec3 ea = boxA.halfExtents, eb = boxB.halfExtents;
  const glm::vec3 t = glm::transpose(a) * (boxB.center - boxA.center);
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a[i], b[j]);
      absR[i][j] = std::abs(r[i][j]) + 1e-6f;
    }
  }
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::abs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(distance) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool overlaps(const Capsule& c, const Box& box) {
  if (clearlyApart(boundingSphere(c), boundingSphere(box))) return false;
  const glm::mat3 axes = boxAxes(box);
  const float d2 = segmentBoxDistanceSquared(toBoxLocal(axes, box, c.a), toBoxLocal(axes, box, c.b),
                                             box.halfExtents);
  return d2 <= c.radius * c.radius;
}

glm::vec3 closestPointOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  const glm::vec3 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  if (length2 <= 0.0f) return a;
  return a + ab * std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
}

Sphere boundingSphere(const Sphere& sphere) { return sphere; }

Sphere boundingSphere(const Box& box) { return {box.center, glm::length(box.halfExtents)}; }

Sphere boundingSphere(const Capsule& capsule) {
  return {(capsule.a + capsule.b) * 0.5f,
          glm::distance(capsule.a, capsule.b) * 0.5f + capsule.radius};
}

}  // namespace outposts
