/*
 * Builds flat-shaded solids out of triangles. The shapes work out corners and a rough outward
 * direction, and their surfaces all end in triangle(), which computes the normal, fixes the
 * winding and appends to out_. Shapes therefore need not list corners clockwise or anticlockwise,
 * but the direction they pass must lie on the outer side of the face.
 */
#include "art/ModelBuilder.h"

#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace outposts {

using glm::vec3;
using glm::vec4;

// The reference points into model.parts, so adding another part may leave it dangling.
ModelPart& addPart(Model& model, Joint joint, vec3 pivot) {
  model.parts.push_back(ModelPart{joint, pivot, {}});
  return model.parts.back();
}

void ModelBuilder::triangle(vec3 a, vec3 b, vec3 c, vec3 outwards, vec4 color) {
  vec3 n = glm::cross(b - a, c - a);
  const float length = glm::length(n);
  // A triangle with no area has no normal; it is dropped here before the division.
  if (length <= 1e-9f) return;
  n /= length;
  if (glm::dot(n, outwards) < 0.0f) {
    n = -n;
    // Swapping two corners turns the winding to agree with the flipped normal.
    std::swap(b, c);
  }
  out_.insert(out_.end(), {{a, n, color}, {b, n, color}, {c, n, color}});
}

// The corners must run in order round the edge, as the quad is split along a-c.
void ModelBuilder::face(vec3 a, vec3 b, vec3 c, vec3 d, vec3 outwards, vec4 color) {
  triangle(a, b, c, outwards, color);
  triangle(a, c, d, outwards, color);
}

// Corners 0-3 go round one end and 4-7 round the other, with i + 4 joined to i. Outwards is taken
// from the block's middle to each side's centre.
void ModelBuilder::block(const std::array<vec3, 8>& c, vec4 color) {
  vec3 middle(0.0f);
  for (const vec3& p : c) middle += p * 0.125f;
  auto side = [&](int a, int b, int cc, int d) {
    const vec3 centre = (c[a] + c[b] + c[cc] + c[d]) * 0.25f;
    face(c[a], c[b], c[cc], c[d], centre - middle, color);
  };
  side(0, 1, 2, 3);
  side(4, 5, 6, 7);
  for (int i = 0; i < 4; ++i) side(i, (i + 1) % 4, 4 + (i + 1) % 4, 4 + i);
}

void ModelBuilder::box(vec3 lo, vec3 hi, vec4 color) {
  block({vec3(lo.x, lo.y, lo.z), vec3(hi.x, lo.y, lo.z), vec3(hi.x, lo.y, hi.z), vec3(lo.x, lo.y, hi.z),
         vec3(lo.x, hi.y, lo.z), vec3(hi.x, hi.y, lo.z), vec3(hi.x, hi.y, hi.z), vec3(lo.x, hi.y, hi.z)},
        color);
}

// y0 must be below y1, since the caps are told to face down and up. Corner 0 lies towards +z at
// phase 0.
void ModelBuilder::prism(float x, float z, float y0, float y1, float r, int sides, vec4 color, float phase) {
  auto at = [&](int i, float y) {
    const float a = phase + 2.0f * kModelPi * static_cast<float>(i) / static_cast<float>(sides);
    return vec3(x + r * std::sin(a), y, z + r * std::cos(a));
  };
  const vec3 axisBottom(x, y0, z), axisTop(x, y1, z);
  for (int i = 0; i < sides; ++i) {
    const vec3 b0 = at(i, y0), b1 = at(i + 1, y0), t0 = at(i, y1), t1 = at(i + 1, y1);
    face(b0, b1, t1, t0, (b0 + b1) * 0.5f - axisBottom, color);
    triangle(axisTop, t0, t1, {0.0f, 1.0f, 0.0f}, color);
    triangle(axisBottom, b0, b1, {0.0f, -1.0f, 0.0f}, color);
  }
}

void ModelBuilder::cone(vec3 base, vec3 tip, float r, int sides, vec4 color) {
  const vec3 axis = glm::normalize(tip - base);
  // The helper must not be nearly parallel to the axis, or the cross product would vanish and
  // leave u without a direction.
  const vec3 helper = std::abs(axis.y) < 0.9f ? vec3(0.0f, 1.0f, 0.0f) : vec3(1.0f, 0.0f, 0.0f);
  const vec3 u = glm::normalize(glm::cross(axis, helper)), v = glm::cross(axis, u);
  auto at = [&](int i) {
    const float a = 2.0f * kModelPi * static_cast<float>(i) / static_cast<float>(sides);
    return base + r * (std::cos(a) * u + std::sin(a) * v);
  };
  for (int i = 0; i < sides; ++i) {
    const vec3 p0 = at(i), p1 = at(i + 1);
    triangle(p0, p1, tip, (p0 + p1 + tip) / 3.0f - (base + tip) * 0.5f, color);
    triangle(base, p0, p1, -axis, color);
  }
}

// Faces up only. With `inner` at 0 it becomes a disc, as the triangles that collapse at the centre
// are dropped.
void ModelBuilder::ring(float y, float inner, float outer, int segments, vec4 color) {
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.0f * kModelPi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2.0f * kModelPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    auto on = [&](float r, float a) { return vec3(r * std::sin(a), y, r * std::cos(a)); };
    face(on(inner, a0), on(outer, a0), on(outer, a1), on(inner, a1), {0.0f, 1.0f, 0.0f}, color);
  }
}

}  // namespace outposts
