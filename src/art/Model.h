// Model: a low-polygon model made by the art layer (Models.h makes them by name), and the
// Pose that turns its parts (Poses.h).
//
// A model is a few rigid parts, each a list of flat-shaded triangles (every corner carries
// its face's normal and its part's colour), in the object's local space: units stand on
// y = 0, about 1.8 units tall at scale 1, and face +z (the object's forward), their right
// hand towards +x. Parts that move turn about a joint (a hip or a shoulder) about the
// model's x axis; a positive angle swings the part backwards, a negative one forwards and up.
// Colours are the models' own; the material's colour tints them (white leaves them).
//
// No GL here: the drawer places and lights the triangles, and tests read them directly.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace outposts {

struct ModelVertex {
  glm::vec3 position;
  glm::vec3 normal;  // the face's, unit length, pointing out of the part
  glm::vec4 color;
};

// The joints a unit's parts may turn about.
enum class Joint { None, LeftLeg, RightLeg, LeftArm, RightArm };
inline constexpr size_t kJointCount = 5;

struct ModelPart {
  Joint joint = Joint::None;
  glm::vec3 pivot{0.0f};  // where the part turns, in model space
  std::vector<ModelVertex> triangles;  // three corners each
};

struct Model {
  std::vector<ModelPart> parts;
  bool figure = false;  // a unit (not a castle part, an arrow or a marker)
  // How many times its own size a figure is drawn, about its feet, with everything its
  // object's children draw (health bar, selection ring): the battlefield is large beside a
  // unit, and one drawn true to its collider is lost on it. Colliders, picking and
  // navigation keep the true size. 1 for everything that is not a figure.
  float drawScale = 1.0f;
};

// Angles about each joint (radians, about x), indexed by Joint.
using Pose = std::array<float, kJointCount>;

}  // namespace outposts
