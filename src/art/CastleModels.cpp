/*
 * Builds castle models out of boxes, prisms, cones and loose triangles, with y up. Each function
 * makes a fresh Model with one unjointed part at the origin, lets a ModelBuilder add shapes to
 * that part and hands ownership to its caller, so the functions share no state and may run in any
 * order. The wall, tower, gate and marker are measured up from y = 0, while the arrow and the
 * stone are built around the origin.
 */
#include "art/CastleModels.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "art/ModelBuilder.h"
#include "art/ModelPalette.h"

namespace outposts {

using glm::vec3;
using namespace palette;

std::unique_ptr<Model> wallModel() {
  auto model = std::make_unique<Model>();
  ModelBuilder b(addPart(*model, Joint::None, vec3(0.0f)));
  b.box({-2.05f, 0.0f, -0.55f}, {2.05f, 0.35f, 0.55f}, kDarkStone);
  b.box({-2.0f, 0.35f, -0.5f}, {2.0f, 2.1f, 0.5f}, kStone);
  // The merlons repeat every 0.8: 0.45 of stone, then 0.35 of gap. They start 0.1 in from the left
  // end and stop at 1.75, 0.25 short of the right, so walls set 4 apart keep the same 0.35 gap
  // across their joint.
  for (int i = 0; i < 5; ++i) {
    const float x = -2.0f + 0.1f + static_cast<float>(i) * 0.8f;
    b.box({x, 2.1f, -0.5f}, {x + 0.45f, 2.5f, 0.5f}, kStone);
  }
  return model;
}

std::unique_ptr<Model> towerModel() {
  auto model = std::make_unique<Model>();
  ModelBuilder b(addPart(*model, Joint::None, vec3(0.0f)));
  constexpr int kSides = 8;
  const float phase = kModelPi / kSides;  // a flat side faces +z
  b.prism(0.0f, 0.0f, 0.0f, 4.4f, 1.2f, kSides, kStone, phase);
  b.prism(0.0f, 0.0f, 4.4f, 4.7f, 1.4f, kSides, kDarkStone, phase);
  // Merlons: a block on the middle of each side of the top.
  for (int i = 0; i < kSides; ++i) {
    const float a0 = 2.0f * kModelPi * (static_cast<float>(i) + 0.2f) / kSides;
    const float a1 = 2.0f * kModelPi * (static_cast<float>(i) + 0.8f) / kSides;
    auto at = [](float r, float a, float y) { return vec3(r * std::sin(a), y, r * std::cos(a)); };
    b.block({at(1.05f, a0, 4.7f), at(1.38f, a0, 4.7f), at(1.38f, a1, 4.7f), at(1.05f, a1, 4.7f),
             at(1.05f, a0, 5.1f), at(1.38f, a0, 5.1f), at(1.38f, a1, 5.1f), at(1.05f, a1, 5.1f)},
            kStone);
  }
  // Radius 1.2 reaches the corners and a flat side lies nearer: 1.2 * cos(22.5 degrees) is about
  // 1.109. The door and window start 0.02 inside that, which leaves no gap behind them, and stand
  // out in front so that they share no plane with the stone.
  const float face = 1.2f * std::cos(kModelPi / kSides);  // the distance of a side from the axis
  b.box({-0.35f, 0.0f, face - 0.02f}, {0.35f, 1.3f, face + 0.05f}, kDarkWood);    // door
  b.box({-0.12f, 2.6f, face - 0.02f}, {0.12f, 3.2f, face + 0.03f}, kOpening);    // window
  return model;
}

std::unique_ptr<Model> gateModel() {
  auto model = std::make_unique<Model>();
  ModelBuilder b(addPart(*model, Joint::None, vec3(0.0f)));
  for (float x : {-1.5f, 0.9f}) {
    b.box({x, 0.0f, -0.6f}, {x + 0.6f, 3.2f, 0.6f}, kStone);
    b.box({x, 3.2f, -0.6f}, {x + 0.25f, 3.5f, 0.6f}, kStone);
    b.box({x + 0.35f, 3.2f, -0.6f}, {x + 0.6f, 3.5f, 0.6f}, kStone);
  }
  b.box({-0.9f, 2.6f, -0.5f}, {0.9f, 3.2f, 0.5f}, kDarkStone);  // lintel
  b.box({-0.9f, 0.0f, -0.15f}, {0.9f, 2.6f, 0.15f}, kWood);     // door
  for (float y : {0.5f, 1.8f}) b.box({-0.9f, y, 0.15f}, {0.9f, y + 0.14f, 0.18f}, kDarkSteel);  // its bands
  return model;
}

std::unique_ptr<Model> arrowModel() {
  auto model = std::make_unique<Model>();
  ModelBuilder b(addPart(*model, Joint::None, vec3(0.0f)));
  b.box({-0.015f, -0.015f, -0.40f}, {0.015f, 0.015f, 0.30f}, kWood);
  b.cone({0.0f, 0.0f, 0.30f}, {0.0f, 0.0f, 0.40f}, 0.04f, 4, kSteel);
  b.box({-0.06f, -0.004f, -0.40f}, {0.06f, 0.004f, -0.28f}, kFeather);
  b.box({-0.004f, -0.06f, -0.40f}, {0.004f, 0.06f, -0.28f}, kFeather);
  return model;
}

std::unique_ptr<Model> markerModel() {
  auto model = std::make_unique<Model>();
  ModelBuilder b(addPart(*model, Joint::None, vec3(0.0f)));
  // The height of 0.02 keeps the ring from fighting for depth with ground drawn at y = 0.
  b.ring(0.02f, 0.36f, 0.5f, 24, kMarker);
  b.cone({0.0f, 0.9f, 0.0f}, {0.0f, 0.3f, 0.0f}, 0.18f, 8, kMarker);
  return model;
}

std::unique_ptr<Model> stoneModel() {
  auto model = std::make_unique<Model>();
  ModelBuilder b(addPart(*model, Joint::None, vec3(0.0f)));
  // An icosahedron whose corners stand a little in or out, so that it reads as a rough
  // boulder rather than a ball; the lower half darker, as if in its own shade. Darker than
  // the castle's stone, so that it shows against the towers it leaves.
  const glm::vec4 kRock{0.36f, 0.32f, 0.28f, 1.0f}, kShade{0.25f, 0.22f, 0.2f, 1.0f};
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  const vec3 unit[12] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  constexpr float kBulge[12] = {1.0f, 0.86f, 0.93f, 1.08f, 0.9f, 1.05f, 1.0f, 0.88f, 1.1f, 0.95f, 0.9f, 1.04f};
  vec3 corner[12];
  // Normalizing first makes the bulge the only difference in reach: the corners end 0.258 to 0.33
  // from the centre. Faces share these corners by index, so moving one opens no cracks.
  for (int i = 0; i < 12; ++i) corner[i] = glm::normalize(unit[i]) * (0.3f * kBulge[i]);
  constexpr int kFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                 {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4}, {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                                 {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},  {9, 8, 1}};
  for (const auto& f : kFaces) {
    const vec3 a = corner[f[0]], c = corner[f[1]], d = corner[f[2]];
    // The origin lies inside the stone, so this centroid doubles as an outward direction for the
    // face. Its height picks one colour for the whole face.
    const vec3 middle = (a + c + d) / 3.0f;
    b.triangle(a, c, d, middle, middle.y < 0.0f ? kShade : kRock);
  }
  return model;
}

}  // namespace outposts
