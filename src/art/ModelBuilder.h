// ModelBuilder: appends flat-shaded pieces (triangles, faces, blocks, boxes, prisms, cones,
// rings) to one part of a model (Model.h), for the model makers (UnitModels.h,
// CastleModels.h).
//
// Every face is given with a direction pointing out of its piece, so its normal faces out
// whatever order its corners come in. Lengths are model units; angles radians.
#pragma once

#include <array>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "art/Model.h"

namespace outposts {

inline constexpr float kModelPi = 3.14159265f;

// Adds an empty part to `model`, turning about `joint` at `pivot`; valid until the next.
ModelPart& addPart(Model& model, Joint joint, glm::vec3 pivot);

class ModelBuilder {
 public:
  explicit ModelBuilder(ModelPart& part) : out_(part.triangles) {}

  // A triangle; none when its corners lie on one line.
  void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outwards, glm::vec4 color);
  // A four-cornered face, corners in order around it.
  void face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outwards, glm::vec4 color);
  // A six-faced block from its corners: c[0..3] the bottom, c[4..7] the top above them,
  // each ring in order around.
  void block(const std::array<glm::vec3, 8>& c, glm::vec4 color);
  // An axis-aligned box from its lowest to its highest corner.
  void box(glm::vec3 lo, glm::vec3 hi, glm::vec4 color);
  // An upright prism of `sides` faces about (x, z), from y0 to y1, radius r; `phase` turns
  // its first corner from +z towards +x.
  void prism(float x, float z, float y0, float y1, float r, int sides, glm::vec4 color, float phase = 0.0f);
  // A cone from a round base (about `base`, across the axis) to `tip`.
  void cone(glm::vec3 base, glm::vec3 tip, float r, int sides, glm::vec4 color);
  // A flat ring in the x-z plane at height y, facing +y.
  void ring(float y, float inner, float outer, int segments, glm::vec4 color);

 private:
  std::vector<ModelVertex>& out_;
};

}  // namespace outposts
