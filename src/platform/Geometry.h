// Geometry: the shapes physics queries work on — rays, spheres, oriented boxes, capsules —
// and the pure functions that raycast them and test them for overlap.
//
// Units are world units (metres), distances along a ray are in the same units. y is up. A
// rotation is a unit glm::quat read the way the rest of the engine reads it: an object's
// forward is rotation * (0,0,1), right is rotation * (1,0,0), up is rotation * (0,1,0).
// Raycasts, like those of common game engines, ignore a shape whose inside contains the
// ray's origin; an origin exactly on the surface counts as outside. For overlaps, touching
// counts. Everything is single-precision; results are exact up to float rounding.
#pragma once

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace outposts {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length: hit distances are measured in it
};

struct RayHit {
  float distance = 0.0f;  // along the ray, from its origin
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // outward unit surface normal at point
};

struct Sphere {
  glm::vec3 center{0.0f};
  float radius = 0.0f;
};

// An oriented box: rotation turns the box's local axes into world axes.
struct Box {
  glm::vec3 center{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 halfExtents{0.0f};
};

// The segment a-b swept by radius; a == b makes it a sphere.
struct Capsule {
  glm::vec3 a{0.0f};
  glm::vec3 b{0.0f};
  float radius = 0.0f;
};

// The first entry of the ray into the shape, no farther than maxDistance.
std::optional<RayHit> raycast(const Ray& ray, const Sphere& sphere, float maxDistance);
std::optional<RayHit> raycast(const Ray& ray, const Box& box, float maxDistance);
std::optional<RayHit> raycast(const Ray& ray, const Capsule& capsule, float maxDistance);

bool overlaps(const Sphere& s, const Sphere& t);
bool overlaps(const Sphere& s, const Box& box);
bool overlaps(const Sphere& s, const Capsule& c);
bool overlaps(const Capsule& c, const Capsule& d);
// Separating axes, all 15 of them. Leans to overlap by about a millionth of the sizes, so
// rounding noise in near-parallel edges never passes for a gap.
bool overlaps(const Box& box, const Box& other);
// Exact (to rounding): the distance from the capsule's segment to the box, found among the
// segment's ends and the box's 12 edges, against the radius.
bool overlaps(const Capsule& c, const Box& box);

// The mixed pairs in the other order, so callers need not care which shape comes first.
inline bool overlaps(const Box& box, const Sphere& s) { return overlaps(s, box); }
inline bool overlaps(const Capsule& c, const Sphere& s) { return overlaps(s, c); }
inline bool overlaps(const Box& box, const Capsule& c) { return overlaps(c, box); }

// The point of segment a-b nearest to p; a itself when the segment has no length.
glm::vec3 closestPointOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b);

// World-space spheres enclosing each shape, for broad-phase early-outs: when two of them
// are apart, so are the shapes. Each is the smallest sphere around its shape.
Sphere boundingSphere(const Sphere& sphere);
Sphere boundingSphere(const Box& box);
Sphere boundingSphere(const Capsule& capsule);

}  // namespace outposts
