/*
 * Checks ray casts, closest points, bounding spheres and overlap tests for spheres, boxes and
 * capsules. A variant holds whichever shape a case needs, and small visitors pass it to the
 * matching overload, so one table can mix all three kinds. The tables pin worked answers at the
 * borders: touching, just apart, without size, origin inside. The randomised tests then compare
 * the same functions with slower references: a signed distance, dense sampling, and box edges
 * tested as thin capsules. Each of those tests seeds its own generator, so no test depends on
 * another having run.
 */
#include "platform/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace outposts {
namespace {

using Shape = std::variant<Sphere, Box, Capsule>;

// Allowed error per component for points and normals, and for distances as a whole; the scenes are
// only a few units across, so float rounding stays below it.
constexpr float kTolerance = 1e-4f;
const float kRoot2 = std::sqrt(2.0f);

// The axis may have any length except zero, which cannot be normalised.
glm::quat about(float degrees, glm::vec3 axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// With a unit direction, the distance along the ray is a length in world units, which the expected
// distances in the tables rely on.
Ray ray(glm::vec3 origin, glm::vec3 direction) { return {origin, glm::normalize(direction)}; }

std::string show(glm::vec3 v) {
  std::ostringstream out;
  out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
  return out.str();
}

::testing::AssertionResult vecNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  // Compares component by component. A NaN fails every comparison and so counts as not near, and a
  // tolerance of 0 demands equality.
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance))))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << show(actual) << " is not " << show(expected);
}

std::optional<RayHit> cast(const Ray& r, const Shape& shape, float maxDistance) {
  return std::visit([&](const auto& s) { return raycast(r, s, maxDistance); }, shape);
}

// Both argument orders must agree, so every case checks the pair both ways.
std::array<bool, 2> overlapBothWays(const Shape& x, const Shape& y) {
  // Visiting two variants instantiates all nine pairings, so an overload missing in either order
  // stops the build rather than failing a case.
  return std::visit(
      [](const auto& p, const auto& q) {
        return std::array<bool, 2>{overlaps(p, q), overlaps(q, p)};
      },
      x, y);
}

// Signed distances written independently of the code under test, as the reference the
// property tests measure against: negative inside, zero on the surface.
float boxSignedDistance(const Box& box, glm::vec3 p) {
  // Undoing the rotation brings the point into the box's own frame, where the faces lie square to
  // the axes.
  const glm::vec3 local = glm::inverse(box.rotation) * (p - box.center);
  // Each component is how far the point lies beyond the face on that axis, and is negative between
  // the two faces.
  const glm::vec3 q = glm::abs(local) - box.halfExtents;
  // The first term is the distance from outside, the second the depth inside; one of them is
  // always zero. For the unit cube, (2, 0, 0) gives q = (1, -1, -1) and so 1 + 0, while the centre
  // gives 0 - 1.
  return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
}

float signedDistance(const Shape& shape, glm::vec3 p) {
  if (const auto* s = std::get_if<Sphere>(&shape)) return glm::distance(p, s->center) - s->radius;
  if (const auto* b = std::get_if<Box>(&shape)) return boxSignedDistance(*b, p);
  const auto& c = std::get<Capsule>(shape);
  const glm::vec3 ab = c.b - c.a;
  const float len2 = glm::dot(ab, ab);
  // The nearest point of the axis is a + t * ab, with t clamped to the ends. When a and b coincide
  // the division would be 0 / 0, so t = 0 makes the capsule a sphere about a.
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - c.a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::distance(p, c.a + t * ab) - c.radius;
}

const Sphere kUnitSphere{{0, 0, 0}, 1.0f};
// The quaternion is written w first, so {1, 0, 0, 0} is no rotation. The last triple holds half
// extents: this cube is 2 wide.
const Box kUnitCube{{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}};
const Box kTallBox{{0, 0, 0}, {1, 0, 0, 0}, {1, 2, 3}};
// Turned by 45 degrees it shows an edge to the x axis and reaches 1.414 along it instead of 1.
const Box kYawedCube{{0, 0, 0}, about(45, {0, 1, 0}), {1, 1, 1}};
// The radius adds to both ends of the axis, so the tips are at y = -1.5 and 1.5.
const Capsule kUpright{{0, -1, 0}, {0, 1, 0}, 0.5f};

// --- Raycasts ---------------------------------------------------------------------------

struct RaycastCase {
  const char* name;
  Ray ray;
  Shape shape;
  float maxDistance;
  // Empty for a ray that must miss.
  std::optional<RayHit> expected;
};

TEST(GeometryRaycast, HitsAndMisses) {
  // No extent along y: still hit from above and below, with the normal on the side the ray came
  // from.
  const Box flat{{0, 0, 0}, {1, 0, 0, 0}, {2, 0, 2}};
  const Box point{{0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0}};
  // Local y points along world +z and local z along world -y once turned about x.
  const Box turned{{10, 0, 5}, about(90, {1, 0, 0}), {1, 2, 3}};
  const Capsule slanted{{0, 0, 0}, {2, 2, 0}, 0.5f};
  // Square to the slanted axis, so a ray along it meets the side head-on: started 5 from the axis,
  // it hits after 5 - 0.5 = 4.5.
  const glm::vec3 slantOut = glm::normalize(glm::vec3(1, -1, 0));
  const Capsule dot{{0, 0, 0}, {0, 0, 0}, 1.0f};
  // Each component of the unit vector along (1, 1, 1).
  const float d = 1.0f / std::sqrt(3.0f);
  // An origin inside a shape is a miss, and maxDistance is inclusive: 9 still hits the sphere 9
  // away, 8.99 does not. A box is entered where the last slab is entered. The oblique ray from
  // (-4, 3, 0) passes y = 2 after one step of (1, -1, 0) and x = -1 after three, so the x face is
  // hit at 3 * root 2. For the capsule cap at height 1.3, the cap centre is at y = 1, so 0.3 up
  // leaves 0.4 sideways and the normal is (-0.8, 0.6, 0).
  const std::vector<RaycastCase> cases = {
      {"sphere head-on", ray({0, 0, -10}, {0, 0, 1}), kUnitSphere, 100,
       RayHit{9, {0, 0, -1}, {0, 0, -1}}},
      {"sphere off-centre", ray({3, 0, -10}, {0, 0, 1}), Sphere{{0, 0, 0}, 5}, 100,
       RayHit{6, {3, 0, -4}, {0.6f, 0, -0.8f}}},
      {"sphere diagonal", ray({5, 5, 5}, {-1, -1, -1}), kUnitSphere, 100,
       RayHit{5 * std::sqrt(3.0f) - 1, {d, d, d}, {d, d, d}}},
      {"sphere grazed", ray({1, 0, -10}, {0, 0, 1}), kUnitSphere, 100,
       RayHit{10, {1, 0, 0}, {1, 0, 0}}},
      {"sphere without size, hit dead on", ray({0, 0, -10}, {0, 0, 1}), Sphere{{0, 0, 0}, 0}, 100,
       RayHit{10, {0, 0, 0}, {0, 0, -1}}},  // no surface to speak of: faces the ray
      {"sphere passed by", ray({0, 1.01f, -10}, {0, 0, 1}), kUnitSphere, 100, std::nullopt},
      {"sphere behind the origin", ray({0, 0, -10}, {0, 0, -1}), kUnitSphere, 100, std::nullopt},
      {"sphere around the origin", ray({0, 0.5f, 0}, {0, 0, 1}), kUnitSphere, 100, std::nullopt},
      {"sphere past maxDistance", ray({0, 0, -10}, {0, 0, 1}), kUnitSphere, 8.99f, std::nullopt},
      {"sphere right at maxDistance", ray({0, 0, -10}, {0, 0, 1}), kUnitSphere, 9,
       RayHit{9, {0, 0, -1}, {0, 0, -1}}},

      {"box side face", ray({-5, 0, 0}, {1, 0, 0}), kTallBox, 100,
       RayHit{4, {-1, 0, 0}, {-1, 0, 0}}},
      {"box top face", ray({0.5f, 10, 0.5f}, {0, -1, 0}), kTallBox, 100,
       RayHit{8, {0.5f, 2, 0.5f}, {0, 1, 0}}},
      {"box back face", ray({0.5f, 0.5f, 10}, {0, 0, -1}), kTallBox, 100,
       RayHit{7, {0.5f, 0.5f, 3}, {0, 0, 1}}},
      {"box oblique, entering last through x", ray({-4, 3, 0}, {1, -1, 0}), kTallBox, 100,
       RayHit{3 * kRoot2, {-1, 0, 0}, {-1, 0, 0}}},
      {"box parallel, outside a slab", ray({-5, 2.5f, 0}, {1, 0, 0}), kTallBox, 100, std::nullopt},
      {"box parallel, grazing a face", ray({-5, 2, 0}, {1, 0, 0}), kTallBox, 100,
       RayHit{4, {-1, 2, 0}, {-1, 0, 0}}},
      {"box around the origin", ray({0, 0, 0}, {1, 0, 0}), kTallBox, 100, std::nullopt},
      {"box behind the origin", ray({-5, 0, 0}, {-1, 0, 0}), kTallBox, 100, std::nullopt},
      {"box past maxDistance", ray({-5, 0, 0}, {1, 0, 0}), kTallBox, 3.9f, std::nullopt},
      {"box yawed 45 degrees", ray({-5, 0, 0.3f}, {1, 0, 0}), kYawedCube, 100,
       RayHit{5 + 0.3f - kRoot2, {0.3f - kRoot2, 0, 0.3f}, {-1 / kRoot2, 0, 1 / kRoot2}}},
      {"box turned and moved, from above", ray({10, 10, 5}, {0, -1, 0}), turned, 100,
       RayHit{7, {10, 3, 5}, {0, 1, 0}}},
      {"box turned and moved, from the front", ray({10, 0, -5}, {0, 0, 1}), turned, 100,
       RayHit{8, {10, 0, 3}, {0, 0, -1}}},
      {"box without size, hit dead on", ray({-5, 0, 0}, {1, 0, 0}), point, 100,
       RayHit{5, {0, 0, 0}, {-1, 0, 0}}},
      {"box without size, missed", ray({-5, 0.001f, 0}, {1, 0, 0}), point, 100, std::nullopt},
      {"box without height, from above", ray({0.5f, 5, 0.5f}, {0, -1, 0}), flat, 100,
       RayHit{5, {0.5f, 0, 0.5f}, {0, 1, 0}}},
      {"box without height, from below", ray({0.5f, -5, 0.5f}, {0, 1, 0}), flat, 100,
       RayHit{5, {0.5f, 0, 0.5f}, {0, -1, 0}}},

      {"capsule side", ray({-5, 0, 0}, {1, 0, 0}), kUpright, 100,
       RayHit{4.5f, {-0.5f, 0, 0}, {-1, 0, 0}}},
      {"capsule side, oblique", ray({-2.5f, 2.5f, 0}, {1, -1, 0}), kUpright, 100,
       RayHit{2 * kRoot2, {-0.5f, 0.5f, 0}, {-1, 0, 0}}},
      {"capsule top cap along the axis", ray({0, 5, 0}, {0, -1, 0}), kUpright, 100,
       RayHit{3.5f, {0, 1.5f, 0}, {0, 1, 0}}},
      {"capsule bottom cap along the axis", ray({0, -5, 0}, {0, 1, 0}), kUpright, 100,
       RayHit{3.5f, {0, -1.5f, 0}, {0, -1, 0}}},
      {"capsule cap from the side", ray({-5, 1.3f, 0}, {1, 0, 0}), kUpright, 100,
       RayHit{4.6f, {-0.4f, 1.3f, 0}, {-0.8f, 0.6f, 0}}},
      {"capsule parallel to the axis, within the radius", ray({0.3f, 5, 0}, {0, -1, 0}), kUpright,
       100, RayHit{3.6f, {0.3f, 1.4f, 0}, {0.6f, 0.8f, 0}}},
      {"capsule from above, within the radius and slanting in",
       ray({0.4f, 3.4f, 0}, {-0.1f, -2, 0}), kUpright, 100,
       RayHit{std::sqrt(4.01f), {0.3f, 1.4f, 0}, {0.6f, 0.8f, 0}}},
      {"capsule beyond a cap, slanting in but heading away", ray({0.4f, 1.6f, 0}, {-0.1f, 1, 0}),
       kUpright, 100, std::nullopt},
      {"capsule parallel to the axis, outside the radius", ray({0.6f, 5, 0}, {0, -1, 0}), kUpright,
       100, std::nullopt},
      {"capsule body around the origin", ray({0.2f, 0, 0}, {1, 0, 0}), kUpright, 100, std::nullopt},
      {"capsule cap around the origin", ray({0, 1.3f, 0}, {0, 1, 0}), kUpright, 100, std::nullopt},
      {"capsule past maxDistance", ray({-5, 0, 0}, {1, 0, 0}), kUpright, 4.4f, std::nullopt},
      {"capsule slanted", ray(glm::vec3(1, 1, 0) + 5.0f * slantOut, -slantOut), slanted, 100,
       RayHit{4.5f, glm::vec3(1, 1, 0) + 0.5f * slantOut, slantOut}},
      {"capsule without length", ray({0, 0, -10}, {0, 0, 1}), dot, 100,
       RayHit{9, {0, 0, -1}, {0, 0, -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = cast(c.ray, c.shape, c.maxDistance);
    // Has to be an ASSERT: if only one side held a hit, the comparisons below would read an empty
    // optional.
    ASSERT_EQ(hit.has_value(), c.expected.has_value());
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.expected->distance, kTolerance);
    EXPECT_TRUE(vecNear(hit->point, c.expected->point, kTolerance));
    EXPECT_TRUE(vecNear(hit->normal, c.expected->normal, kTolerance));
  }
}

TEST(GeometryRaycast, OriginInsideHitsNothingInAnyDirection) {
  // Some points are inside only thanks to the shape's form. (1.2, 0, 0) would be outside the cube
  // without its yaw, and (0.4, -1.2, 0) lies in the bottom cap, root 0.2 = 0.447 from its centre
  // with a radius of 0.5.
  const std::vector<std::pair<Shape, glm::vec3>> insides = {
      {kUnitSphere, {0, 0, 0}},        {kUnitSphere, {0.9f, 0, 0}}, {kTallBox, {0, 0, 0}},
      {kTallBox, {0.9f, 1.9f, -2.9f}}, {kYawedCube, {1.2f, 0, 0}},  {kUpright, {0, 0, 0}},
      {kUpright, {0.4f, -1.2f, 0}},
  };
  const std::vector<glm::vec3> directions = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0},
                                             {0, 0, 1}, {0, 0, -1}, {1, 1, 1}, {-1, 2, -3}};
  for (const auto& [shape, origin] : insides) {
    for (const auto direction : directions) {
      SCOPED_TRACE(show(origin) + " towards " + show(direction));
      EXPECT_FALSE(cast(ray(origin, direction), shape, 100).has_value());
    }
  }
}

// Random rays aimed near each shape: a hit must be the first point of the ray on the
// surface, with an outward unit normal; a miss must never pass through the inside.
TEST(GeometryRaycast, HitsAreTheFirstSurfacePointAndMissesStayOutside) {
  // Includes a box without height and a capsule without length, so the random rays also meet the
  // degenerate forms.
  const std::vector<Shape> shapes = {
      Sphere{{1, 2, 3}, 1.5f},
      Box{{1, -1, 2}, about(37, {1, 2, 3}), {0.5f, 1.5f, 1}},
      Box{{0, 0, 0}, about(10, {0, 1, 0}), {2, 0, 1}},
      Capsule{{-1, 0, 1}, {1, 2, -1}, 0.75f},
      Capsule{{0, 0, 0}, {0, 0, 0}, 1},
  };
  // A fixed seed makes a failing run repeat with the same rays.
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  auto randomVector = [&] { return glm::vec3(unit(rng), unit(rng), unit(rng)); };
  // Long enough to pass any of these shapes. The largest bounding radius is about 2.48, so the far
  // side is at most 5 + 2 * 2.48, or about 10, from the origin.
  constexpr float maxDistance = 20.0f;
  int hits = 0, misses = 0;
  for (const auto& shape : shapes) {
    const Sphere bounds = std::visit([](const auto& s) { return boundingSphere(s); }, shape);
    for (int i = 0; i < 400; ++i) {
      // Starts 5 outside the bounding sphere, so no ray begins inside its shape, where a hit would
      // not be reported.
      const glm::vec3 origin =
          bounds.center + glm::normalize(randomVector()) * (bounds.radius + 5.0f);
      // The target is drawn from the cube around the bounding sphere, so some rays aim past the
      // shape and the misses get tested too.
      const glm::vec3 target = bounds.center + randomVector() * bounds.radius;
      const Ray r = ray(origin, target - origin);
      const auto hit = cast(r, shape, maxDistance);
      const float end = hit ? hit->distance : maxDistance;
      // Walks the ray up to just before the hit, or its full length on a miss. A reading below
      // -1e-3 means it was already inside, so a nearer surface was overlooked; the margin absorbs
      // rounding.
      for (float t = 0.0f; t < end - 1e-3f; t += 0.01f)
        ASSERT_GT(signedDistance(shape, r.origin + t * r.direction), -1e-3f) << "through at " << t;
      if (!hit) {
        ++misses;
        continue;
      }
      ++hits;
      ASSERT_TRUE(vecNear(hit->point, r.origin + hit->distance * r.direction, kTolerance));
      ASSERT_NEAR(signedDistance(shape, hit->point), 0.0f, kTolerance);
      ASSERT_NEAR(glm::length(hit->normal), 1.0f, kTolerance);
      ASSERT_LE(glm::dot(hit->normal, r.direction), 0.0f);                         // faces the ray
      // A step of 0.01 along a true outward normal gains about 0.01 of distance. A reversed normal
      // on a solid shape would go negative.
      ASSERT_GT(signedDistance(shape, hit->point + 0.01f * hit->normal), 0.005f);  // outward
    }
  }
  EXPECT_GT(hits, 100);  // the rays really put both branches to the test
  EXPECT_GT(misses, 100);
}

// --- Closest points and bounds ----------------------------------------------------------

TEST(GeometryClosestPoint, OnSegment) {
  struct Case {
    const char* name;
    glm::vec3 p, a, b, expected;
  };
  // The clamped cases must return the end points themselves. In the slanted case the projection is
  // 4 / 8, half way along, which gives (1, 1, 0).
  const std::vector<Case> cases = {
      {"beside the middle", {1, 5, 0}, {0, 0, 0}, {4, 0, 0}, {1, 0, 0}},
      {"before a", {-3, 1, 1}, {0, 0, 0}, {4, 0, 0}, {0, 0, 0}},
      {"beyond b", {7, -2, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}},
      {"on the segment", {2, 2, 2}, {0, 0, 0}, {4, 4, 4}, {2, 2, 2}},
      {"slanted", {0, 2, 0}, {0, 0, 0}, {2, 2, 0}, {1, 1, 0}},
      {"segment without length", {5, 5, 5}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(vecNear(closestPointOnSegment(c.p, c.a, c.b), c.expected, kTolerance));
  }
}

// A bounding sphere must hold every point of its shape and be no bigger than needed, so
// it must pass through the shape's farthest points.
TEST(GeometryBounds, BoundingSpheresHoldTheShapeTightly) {
  // The half extents (1, 2, 2) have length root(1 + 4 + 4) = 3, the radius expected below whatever
  // the rotation.
  const Box box{{1, 2, 3}, about(30, {1, 1, 0}), {1, 2, 2}};
  const Sphere boxBounds = boundingSphere(box);
  float farthest = 0.0f;
  for (int corner = 0; corner < 8; ++corner) {
    // The three low bits of corner pick the signs: 5 is binary 101 and gives (1, -1, 1).
    const glm::vec3 signs(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
    const glm::vec3 world = box.center + box.rotation * (signs * box.halfExtents);
    farthest = std::max(farthest, glm::distance(world, boxBounds.center));
  }
  // Equality covers both demands at once: a smaller sphere would leave a corner out, and a larger
  // one would not reach the farthest.
  EXPECT_NEAR(farthest, boxBounds.radius, kTolerance);
  EXPECT_NEAR(boxBounds.radius, 3.0f, kTolerance);

  // Half the axis length plus the radius: 2 + 1 = 3 about the midpoint.
  const Capsule capsule{{0, 0, 0}, {0, 4, 0}, 1};
  const Sphere capsuleBounds = boundingSphere(capsule);
  EXPECT_TRUE(vecNear(capsuleBounds.center, {0, 2, 0}, kTolerance));
  EXPECT_NEAR(capsuleBounds.radius, 3.0f, kTolerance);  // reaches the tips, (0,-1,0) and (0,5,0)

  const Sphere sphere{{4, 5, 6}, 2};
  // A sphere is its own bound, so no tolerance is allowed here.
  EXPECT_TRUE(vecNear(boundingSphere(sphere).center, sphere.center, 0.0f));
  EXPECT_EQ(boundingSphere(sphere).radius, sphere.radius);
}

// --- Overlaps ---------------------------------------------------------------------------

struct OverlapCase {
  const char* name;
  Shape x, y;
  bool expected;
};

Sphere sphereAt(glm::vec3 c, float r) { return {c, r}; }
// By default an unrotated cube 2 wide, so a case spells out only what differs from that.
Box cubeAt(glm::vec3 c, glm::quat q = {1, 0, 0, 0}, glm::vec3 half = {1, 1, 1}) {
  return {c, q, half};
}
Capsule capsule(glm::vec3 a, glm::vec3 b, float r) { return {a, b, r}; }

TEST(GeometryOverlap, EveryPairOfShapes) {
  const glm::quat yaw45 = about(45, {0, 1, 0});
  const glm::quat roll45 = about(45, {0, 0, 1});
  const glm::quat yaw30 = about(30, {0, 1, 0});
  // Half extents of a bar 4 long and 0.4 thick. Rolled by 45 degrees and shifted by (1.5, -1.5),
  // two of them lie 2.12 apart across their length, though their axis-aligned bounds overlap; only
  // the boxes' own axes tell them apart.
  const glm::vec3 stick{2, 0.2f, 0.2f};
  // Touching counts as overlapping, and most borders are pinned from both sides. The corner of the
  // unit cube is 0.5 * root 3 = 0.866 from (1.5, 1.5, 1.5), so radius 0.87 reaches it and 0.86
  // does not. The capsule across a corner passes nearest at (1.3, 1.3, 1.3), 0.3 * root 3 = 0.520
  // away, between 0.51 and 0.53. The edge-across-edge boxes each reach 1.414 along x, 2.828
  // together, so centres 2.9 apart are clear and 2.75 apart cross.
  const std::vector<OverlapCase> cases = {
      {"spheres apart", sphereAt({0, 0, 0}, 1), sphereAt({2.01f, 0, 0}, 1), false},
      {"spheres touching", sphereAt({0, 0, 0}, 1), sphereAt({2, 0, 0}, 1), true},
      {"spheres touching on a slant", sphereAt({0, 0, 0}, 2), sphereAt({3, 4, 0}, 3), true},
      {"sphere within a sphere", sphereAt({0.5f, 0, 0}, 0.1f), sphereAt({0, 0, 0}, 3), true},

      {"sphere touching a box face", sphereAt({2, 0, 0}, 1), kUnitCube, true},
      {"sphere just off a box face", sphereAt({2.01f, 0, 0}, 1), kUnitCube, false},
      {"sphere reaching a box corner", sphereAt({1.5f, 1.5f, 1.5f}, 0.87f), kUnitCube, true},
      {"sphere short of a box corner", sphereAt({1.5f, 1.5f, 1.5f}, 0.86f), kUnitCube, false},
      {"sphere centred inside a box", sphereAt({0.5f, 0, 0}, 0.1f), kUnitCube, true},
      {"box inside a sphere", sphereAt({0, 0, 0}, 10), kUnitCube, true},
      {"sphere reaching a yawed box's edge", sphereAt({2, 0, 0}, 0.6f), kYawedCube, true},
      {"sphere short of a yawed box's edge", sphereAt({2, 0, 0}, 0.57f), kYawedCube, false},
      {"sphere only the yawed box reaches", sphereAt({1.3f, 0, 0}, 0.2f), kYawedCube, true},
      {"same sphere, box not yawed", sphereAt({1.3f, 0, 0}, 0.2f), kUnitCube, false},

      {"sphere touching a capsule side", sphereAt({1.5f, 0.5f, 0}, 1), kUpright, true},
      {"sphere just off a capsule side", sphereAt({1.5f, 0.5f, 0}, 0.99f), kUpright, false},
      {"sphere touching a capsule cap", sphereAt({0, 3, 0}, 1.5f), kUpright, true},
      {"sphere just off a capsule cap", sphereAt({0, 3, 0}, 1.49f), kUpright, false},
      {"sphere touching a cap on a slant", sphereAt({0.6f, 1.8f, 0}, 0.5f), kUpright, true},
      {"sphere short of a cap on a slant", sphereAt({0.6f, 1.8f, 0}, 0.49f), kUpright, false},
      {"sphere and a capsule without length", sphereAt({3, 0, 0}, 1),
       capsule({0, 0, 0}, {0, 0, 0}, 2), true},

      {"capsules side by side, touching", kUpright, capsule({1, -1, 0}, {1, 1, 0}, 0.5f), true},
      {"capsules side by side, apart", kUpright, capsule({1.01f, -1, 0}, {1.01f, 1, 0}, 0.5f),
       false},
      {"capsules crossing, touching", capsule({-2, 0, 0}, {2, 0, 0}, 0.5f),
       capsule({0, -2, 1}, {0, 2, 1}, 0.5f), true},
      {"capsules crossing, apart", capsule({-2, 0, 0}, {2, 0, 0}, 0.5f),
       capsule({0, -2, 1.01f}, {0, 2, 1.01f}, 0.5f), false},
      {"capsules end to end, touching", capsule({0, 0, 0}, {0, 1, 0}, 0.5f),
       capsule({0, 2, 0}, {0, 3, 0}, 0.5f), true},
      {"capsules end to end, apart", capsule({0, 0, 0}, {0, 1, 0}, 0.5f),
       capsule({0, 2.01f, 0}, {0, 3, 0}, 0.5f), false},
      {"capsules skew, near", capsule({-1, -1, 0}, {1, 1, 0}, 0.41f),
       capsule({-1, 1, 0.8f}, {1, -1, 0.8f}, 0.4f), true},
      {"capsules skew, apart", capsule({-1, -1, 0}, {1, 1, 0}, 0.39f),
       capsule({-1, 1, 0.8f}, {1, -1, 0.8f}, 0.4f), false},
      {"capsules parallel and staggered, touching", capsule({0, 0, 0}, {0, 4, 0}, 0.5f),
       capsule({1, 2, 0}, {1, 6, 0}, 0.5f), true},
      {"capsules parallel and staggered, apart", capsule({0, 0, 0}, {0, 4, 0}, 0.5f),
       capsule({1.01f, 2, 0}, {1.01f, 6, 0}, 0.5f), false},
      {"capsules without length", capsule({0, 0, 0}, {0, 0, 0}, 1),
       capsule({2, 0, 0}, {2, 0, 0}, 1), true},

      {"boxes identical", kYawedCube, kYawedCube, true},
      {"boxes face to face, touching", kUnitCube, cubeAt({2, 0, 0}), true},
      {"boxes face to face, apart", kUnitCube, cubeAt({2.01f, 0, 0}), false},
      {"boxes corner to corner, touching", kUnitCube, cubeAt({2, 2, 2}), true},
      {"boxes corner to corner, apart", kUnitCube, cubeAt({2.01f, 2, 2}), false},
      {"rotated sticks whose bounds overlap, apart", cubeAt({0, 0, 0}, roll45, stick),
       cubeAt({1.5f, -1.5f, 0}, roll45, stick), false},
      {"rotated sticks, close together", cubeAt({0, 0, 0}, roll45, stick),
       cubeAt({0.2f, -0.2f, 0}, roll45, stick), true},
      // Only x, the cross of the first box's z edges and the second's y edges, parts these.
      {"boxes edge across edge, apart", cubeAt({0, 0, 0}, roll45), cubeAt({2.9f, 0, 0}, yaw45),
       false},
      {"boxes edge across edge, crossing", cubeAt({0, 0, 0}, roll45), cubeAt({2.75f, 0, 0}, yaw45),
       true},
      {"yawed box edge into a face", kUnitCube, cubeAt({2.3f, 0, 0}, yaw45), true},
      {"yawed box edge short of a face", kUnitCube, cubeAt({2.5f, 0, 0}, yaw45), false},
      {"small box inside a big one", cubeAt({0.2f, 0, 0}, yaw30, {0.1f, 0.1f, 0.1f}), kTallBox,
       true},
      {"equally turned boxes, just overlapping", cubeAt({0, 0, 0}, yaw30),
       cubeAt(yaw30 * glm::vec3(1.99f, 0, 0), yaw30), true},
      {"equally turned boxes, just apart", cubeAt({0, 0, 0}, yaw30),
       cubeAt(yaw30 * glm::vec3(2.01f, 0, 0), yaw30), false},
      {"box without size inside a box", cubeAt({0.5f, 0.5f, 0.5f}, yaw30, {0, 0, 0}), kUnitCube,
       true},
      {"box without size outside a box", cubeAt({1.1f, 0.5f, 0.5f}, yaw30, {0, 0, 0}), kUnitCube,
       false},

      {"capsule through a box", capsule({-3, 0, 0}, {3, 0, 0}, 0.1f), kUnitCube, true},
      {"capsule along a face, touching", capsule({-3, 1.5f, 0}, {3, 1.5f, 0}, 0.5f), kUnitCube,
       true},
      {"capsule along a face, apart", capsule({-3, 1.5f, 0}, {3, 1.5f, 0}, 0.49f), kUnitCube,
       false},
      {"capsule along an edge, reaching", capsule({1.5f, 1.5f, -3}, {1.5f, 1.5f, 3}, 0.71f),
       kUnitCube, true},
      {"capsule along an edge, short", capsule({1.5f, 1.5f, -3}, {1.5f, 1.5f, 3}, 0.70f), kUnitCube,
       false},
      {"capsule end at a face, touching", capsule({0, 1.25f, 0}, {0, 5, 0}, 0.25f), kUnitCube,
       true},
      {"capsule end at a face, apart", capsule({0, 1.25f, 0}, {0, 5, 0}, 0.24f), kUnitCube, false},
      {"capsule across a corner, reaching",
       capsule({-1.7f, 4.3f, 1.3f}, {4.3f, -1.7f, 1.3f}, 0.53f), kUnitCube, true},
      {"capsule across a corner, short", capsule({-1.7f, 4.3f, 1.3f}, {4.3f, -1.7f, 1.3f}, 0.51f),
       kUnitCube, false},
      {"capsule beside a yawed box, reaching", capsule({1.5f, -3, 0}, {1.5f, 3, 0}, 0.1f),
       kYawedCube, true},
      {"capsule beside a yawed box, short", capsule({1.5f, -3, 0}, {1.5f, 3, 0}, 0.07f), kYawedCube,
       false},
      {"capsule inside a box", capsule({-0.2f, 0, 0}, {0.2f, 0, 0}, 0.1f), kUnitCube, true},
      {"box inside a capsule", capsule({0, -5, 0}, {0, 5, 0}, 3), kUnitCube, true},
      {"capsule without length at a box", capsule({2, 0, 0}, {2, 0, 0}, 1), kUnitCube, true},
      {"capsule and a box without size", capsule({0, -1, 0}, {0, 1, 0}, 0.5f),
       cubeAt({0.45f, 0.3f, 0}, yaw30, {0, 0, 0}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both orders are checked separately, so a failure shows which argument order went wrong.
    const auto [forward, backward] = overlapBothWays(c.x, c.y);
    EXPECT_EQ(forward, c.expected);
    EXPECT_EQ(backward, c.expected);
  }
}

// The segment-to-box distance behind capsule-box checked against brute force: the
// segment sampled densely, each sample measured to the box.
TEST(GeometryOverlap, CapsuleBoxMatchesSampledDistance) {
  std::mt19937 rng(777);
  std::uniform_real_distribution<float> spread(-4.0f, 4.0f), size(0.1f, 2.0f),
      angle(-180.0f, 180.0f);
  auto randomPoint = [&] { return glm::vec3(spread(rng), spread(rng), spread(rng)); };
  constexpr int kSamples = 4000;
  for (int i = 0; i < 300; ++i) {
    // A quarter of the spread keeps the box within 1 of the origin on each axis, while the
    // segment's ends range up to 4, so the trials mix near and far pairs.
    const Box box{randomPoint() * 0.25f,
                  about(angle(rng), randomPoint() + glm::vec3(0.01f)),
                  {size(rng), size(rng), size(rng)}};
    const glm::vec3 a = randomPoint(), b = randomPoint();
    float sampled = std::numeric_limits<float>::infinity();
    for (int s = 0; s < kSamples; ++s) {
      // Dividing by kSamples - 1 makes the last sample land on b, so both ends are measured.
      const glm::vec3 p = glm::mix(a, b, static_cast<float>(s) / (kSamples - 1));
      // Inside the box counts as 0, since a segment there already touches whatever its radius.
      sampled = std::min(sampled, std::max(boxSignedDistance(box, p), 0.0f));
    }
    // The distance to the box changes no faster than the point moves, so the true minimum can
    // undercut the sampled one by no more than the spacing of the samples. The extra 1e-3 covers
    // rounding.
    const float slack = glm::distance(a, b) / (kSamples - 1) + 1e-3f;
    SCOPED_TRACE("trial " + std::to_string(i) + ", sampled distance " + std::to_string(sampled));
    // A sample is a point of the segment, so the true distance cannot exceed the sampled one and
    // this radius has to reach.
    EXPECT_TRUE(overlaps(Capsule{a, b, sampled + 1e-3f}, box));
    // Below this the reduced radius would be negative, and the sampling is too coarse to prove a
    // gap.
    if (sampled > slack) {
      EXPECT_FALSE(overlaps(Capsule{a, b, sampled - slack}, box));
    }
  }
}

// Long thin boxes end to end, one turned by a millionth of a radian: their edge-pair axes
// are rounding noise, which must not pass for a separation.
TEST(GeometryOverlap, NearlyParallelBoxesStayTogether) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  // The 1.01 keeps z at 0.01 or more, so the axis can never be the zero vector, which could not be
  // normalised.
  auto randomAxis = [&] { return glm::vec3(unit(rng), unit(rng), unit(rng) + 1.01f); };
  for (int i = 0; i < 300; ++i) {
    const glm::quat q = about(180.0f * unit(rng), randomAxis());
    const glm::quat nudged = q * glm::angleAxis(1e-6f * unit(rng), glm::normalize(randomAxis()));
    // Cycles the long side through x, y and z, so each local axis gets a hundred trials.
    const int axis = i % 3;
    glm::vec3 half(0.01f), offset(0.0f);
    half[axis] = 5.0f;
    // Two half lengths of 5 reach 10 and the centres are 9.99 apart, so the ends overlap by 0.01.
    // The tiny turn moves a far end by about 1e-5 at most, too little to part them.
    offset[axis] = 9.99f;
    const glm::vec3 center(10.0f * unit(rng), 10.0f * unit(rng), 10.0f * unit(rng));
    SCOPED_TRACE("trial " + std::to_string(i));
    // The offset is in the box's own frame, so q turns it to run along the long side in the world.
    ASSERT_TRUE(overlaps(Box{center, q, half}, Box{center + q * offset, nudged, half}));
  }
}

// Two solid convex boxes meet exactly when an edge of one meets the other (or one holds
// the other, which an edge then shows too). Edges are radius-0 capsules, so the
// separating-axis test is checked against a second, unrelated route. Borderline pairs,
// where a thousandth of growth flips the answer, are left out.
TEST(GeometryOverlap, BoxBoxMatchesEdgesAgainstSolids) {
  auto edgesMeet = [](const Box& p, const Box& q) {
    // Takes a corner written with -1 and 1 into the world through the half extents, the rotation
    // and the centre.
    auto world = [&](glm::vec3 local) { return p.center + p.rotation * (local * p.halfExtents); };
    for (int axis = 0; axis < 3; ++axis) {
      // Four parallel edges on each of three axes make the twelve edges of the box.
      for (int k = 0; k < 4; ++k) {
        glm::vec3 from(0.0f);
        // The bits of k fix the signs on the two other axes, and the edge then runs from -1 to 1
        // on its own. Axis 0 with k = 1 gives the edge from (-1, 1, -1) to (1, 1, -1).
        from[(axis + 1) % 3] = k & 1 ? 1.0f : -1.0f;
        from[(axis + 2) % 3] = k & 2 ? 1.0f : -1.0f;
        glm::vec3 to = from;
        from[axis] = -1.0f;
        to[axis] = 1.0f;
        if (overlaps(Capsule{world(from), world(to), 0.0f}, q)) return true;
      }
    }
    return false;
  };
  // The boxes come by value, so scaling changes only these copies. The centres stay put, so both
  // boxes grow or shrink in place.
  auto reference = [&](Box p, Box q, float scale) {
    p.halfExtents *= scale;
    q.halfExtents *= scale;
    // Both directions are needed: when p holds q entirely, no edge of p touches q, but every edge
    // of q lies in p.
    return edgesMeet(p, q) || edgesMeet(q, p);
  };
  std::mt19937 rng(4242);
  std::uniform_real_distribution<float> spread(-2.5f, 2.5f), size(0.1f, 1.5f),
      angle(-180.0f, 180.0f);
  auto randomBox = [&] {
    const glm::vec3 axis(spread(rng) + 0.01f, spread(rng), spread(rng));
    return Box{{spread(rng), spread(rng), spread(rng)},
               about(angle(rng), axis),
               {size(rng), size(rng), size(rng)}};
  };
  int overlapping = 0, apart = 0;
  for (int i = 0; i < 2000; ++i) {
    const Box p = randomBox(), q = randomBox();
    const bool expected = reference(p, q, 1.0f);
    // If shrinking and growing by a thousandth disagree, the pair is too near touching for either
    // route to be relied on after rounding.
    if (reference(p, q, 0.999f) != reference(p, q, 1.001f)) continue;
    SCOPED_TRACE("trial " + std::to_string(i));
    ASSERT_EQ(overlaps(p, q), expected);
    // The conditional yields the counter itself, so the one that matches the outcome is
    // incremented.
    ++(expected ? overlapping : apart);
  }
  // Guards against a run that proves little because nearly all pairs fell on one side or were
  // skipped.
  EXPECT_GT(overlapping, 200);  // both outcomes well represented
  EXPECT_GT(apart, 200);
}

}  // namespace
}  // namespace outposts
