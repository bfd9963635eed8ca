#include "device/GlModels.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/Animation.h"

namespace outposts {

namespace {

constexpr float kPi = 3.14159265f;
constexpr std::string_view kPrefix = "model/";
constexpr std::string_view kEnemyPrefix = "enemy_";

using glm::vec3;
using glm::vec4;

// Colours of the models.
const vec4 kSkin{0.92f, 0.74f, 0.58f, 1.0f};
const vec4 kSteel{0.74f, 0.76f, 0.80f, 1.0f};
const vec4 kDarkSteel{0.36f, 0.37f, 0.40f, 1.0f};
const vec4 kWood{0.52f, 0.32f, 0.14f, 1.0f};
const vec4 kDarkWood{0.36f, 0.22f, 0.10f, 1.0f};
const vec4 kLeather{0.32f, 0.21f, 0.12f, 1.0f};
const vec4 kBoots{0.18f, 0.14f, 0.12f, 1.0f};
const vec4 kEyes{0.08f, 0.08f, 0.10f, 1.0f};
const vec4 kGold{0.88f, 0.70f, 0.22f, 1.0f};
const vec4 kFeather{0.94f, 0.94f, 0.90f, 1.0f};
const vec4 kStone{0.64f, 0.62f, 0.57f, 1.0f};
const vec4 kDarkStone{0.50f, 0.48f, 0.44f, 1.0f};
const vec4 kOpening{0.12f, 0.11f, 0.10f, 1.0f};
const vec4 kMarker{1.0f, 0.85f, 0.20f, 1.0f};

// A side's tones: the tunic, its dark trim and a light mark.
struct Tones {
  vec4 main, dark, light;
};
const Tones kPlayer{{0.16f, 0.34f, 0.86f, 1.0f}, {0.08f, 0.16f, 0.45f, 1.0f}, {0.55f, 0.72f, 1.0f, 1.0f}};
const Tones kEnemy{{0.82f, 0.16f, 0.12f, 1.0f}, {0.42f, 0.07f, 0.05f, 1.0f}, {1.0f, 0.55f, 0.42f, 1.0f}};

// Appends flat-shaded pieces to one part's triangles. Every face is given with a direction
// pointing out of its piece, so its normal faces out whatever order its corners come in.
class Builder {
 public:
  explicit Builder(ModelPart& part) : out_(part.triangles) {}

  void triangle(vec3 a, vec3 b, vec3 c, vec3 outwards, vec4 color) {
    vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    if (length <= 1e-9f) return;
    n /= length;
    if (glm::dot(n, outwards) < 0.0f) {
      n = -n;
      std::swap(b, c);
    }
    out_.insert(out_.end(), {{a, n, color}, {b, n, color}, {c, n, color}});
  }
  // A four-cornered face, corners in order around it.
  void face(vec3 a, vec3 b, vec3 c, vec3 d, vec3 outwards, vec4 color) {
    triangle(a, b, c, outwards, color);
    triangle(a, c, d, outwards, color);
  }
  // A six-faced block from its corners: c[0..3] the bottom, c[4..7] the top above them,
  // each ring in order around.
  void block(const std::array<vec3, 8>& c, vec4 color) {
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
  void box(vec3 lo, vec3 hi, vec4 color) {
    block({vec3(lo.x, lo.y, lo.z), vec3(hi.x, lo.y, lo.z), vec3(hi.x, lo.y, hi.z), vec3(lo.x, lo.y, hi.z),
           vec3(lo.x, hi.y, lo.z), vec3(hi.x, hi.y, lo.z), vec3(hi.x, hi.y, hi.z), vec3(lo.x, hi.y, hi.z)},
          color);
  }
  // An upright prism of `sides` faces about (x, z), from y0 to y1, radius r.
  void prism(float x, float z, float y0, float y1, float r, int sides, vec4 color, float phase = 0.0f) {
    auto at = [&](int i, float y) {
      const float a = phase + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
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
  // A cone from a round base (about `base`, across `axis`) to `tip`.
  void cone(vec3 base, vec3 tip, float r, int sides, vec4 color) {
    const vec3 axis = glm::normalize(tip - base);
    const vec3 helper = std::abs(axis.y) < 0.9f ? vec3(0.0f, 1.0f, 0.0f) : vec3(1.0f, 0.0f, 0.0f);
    const vec3 u = glm::normalize(glm::cross(axis, helper)), v = glm::cross(axis, u);
    auto at = [&](int i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
      return base + r * (std::cos(a) * u + std::sin(a) * v);
    };
    for (int i = 0; i < sides; ++i) {
      const vec3 p0 = at(i), p1 = at(i + 1);
      triangle(p0, p1, tip, (p0 + p1 + tip) / 3.0f - (base + tip) * 0.5f, color);
      triangle(base, p0, p1, -axis, color);
    }
  }
  // A flat ring in the x-z plane at height y, facing +y.
  void ring(float y, float inner, float outer, int segments, vec4 color) {
    for (int i = 0; i < segments; ++i) {
      const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
      auto on = [&](float r, float a) { return vec3(r * std::sin(a), y, r * std::cos(a)); };
      face(on(inner, a0), on(outer, a0), on(outer, a1), on(inner, a1), {0.0f, 1.0f, 0.0f}, color);
    }
  }

 private:
  std::vector<ModelVertex>& out_;
};

enum class Kind { Knight, Spearman, Archer, Axeman };

ModelPart& addPart(Model& model, Joint joint, vec3 pivot) {
  model.parts.push_back(ModelPart{joint, pivot, {}});
  return model.parts.back();
}

// A fighter: the body and head (still), two legs and two arms on their joints, the weapon
// and shield on the arms, so that they swing with them.
std::unique_ptr<Model> unit(Kind kind, const Tones& tones) {
  auto model = std::make_unique<Model>();
  model->figure = true;
  {
    Builder b(addPart(*model, Joint::None, vec3(0.0f)));
    b.box({-0.26f, 0.78f, -0.15f}, {0.26f, 0.90f, 0.15f}, kLeather);             // belt
    b.box({-0.28f, 0.90f, -0.16f}, {0.28f, 1.38f, 0.16f}, tones.main);            // tunic
    b.box({-0.08f, 0.92f, 0.16f}, {0.08f, 1.36f, 0.18f}, tones.light);            // the mark on the front
    b.box({-0.07f, 1.38f, -0.07f}, {0.07f, 1.43f, 0.07f}, kSkin);                 // neck
    b.box({-0.14f, 1.43f, -0.14f}, {0.14f, 1.70f, 0.14f}, kSkin);                 // head
    for (float x : {-0.07f, 0.07f}) b.box({x - 0.025f, 1.57f, 0.14f}, {x + 0.025f, 1.61f, 0.15f}, kEyes);
    switch (kind) {
      case Kind::Knight:
        b.box({-0.17f, 1.44f, -0.17f}, {0.17f, 1.75f, 0.17f}, kSteel);             // helmet
        b.box({-0.13f, 1.55f, 0.17f}, {0.13f, 1.59f, 0.18f}, kEyes);               // its visor slit
        b.box({-0.03f, 1.75f, -0.14f}, {0.03f, 1.84f, 0.12f}, tones.main);         // plume
        break;
      case Kind::Spearman:
        b.prism(0.0f, 0.0f, 1.66f, 1.70f, 0.27f, 10, kSteel);                       // brim of the hat
        b.prism(0.0f, 0.0f, 1.70f, 1.80f, 0.16f, 10, kSteel);
        b.prism(0.0f, 0.0f, 1.80f, 1.82f, 0.06f, 6, tones.main);
        break;
      case Kind::Archer:
        b.box({-0.16f, 1.44f, -0.17f}, {0.16f, 1.76f, 0.08f}, tones.dark);          // hood
        b.box({-0.16f, 1.70f, 0.08f}, {0.16f, 1.76f, 0.16f}, tones.dark);
        b.box({0.04f, 0.92f, -0.30f}, {0.18f, 1.42f, -0.17f}, kLeather);            // quiver
        b.box({0.06f, 1.42f, -0.27f}, {0.16f, 1.52f, -0.20f}, kFeather);            // its fletchings
        break;
      case Kind::Axeman:
        b.box({-0.16f, 1.64f, -0.16f}, {0.16f, 1.76f, 0.16f}, tones.dark);          // cap
        b.box({-0.12f, 1.43f, 0.13f}, {0.12f, 1.53f, 0.18f}, kLeather);             // beard
        break;
    }
  }
  for (Joint joint : {Joint::LeftLeg, Joint::RightLeg}) {
    const float x = joint == Joint::LeftLeg ? -0.13f : 0.13f;
    Builder b(addPart(*model, joint, vec3(x, 0.80f, 0.0f)));
    b.box({x - 0.09f, 0.12f, -0.09f}, {x + 0.09f, 0.82f, 0.09f}, tones.dark);
    b.box({x - 0.10f, 0.0f, -0.10f}, {x + 0.10f, 0.14f, 0.15f}, kBoots);
  }
  for (Joint joint : {Joint::LeftArm, Joint::RightArm}) {
    const float x = joint == Joint::LeftArm ? -0.36f : 0.36f;
    const float out = x < 0.0f ? -1.0f : 1.0f;  // away from the body
    Builder b(addPart(*model, joint, vec3(x, 1.34f, 0.0f)));
    b.box({x - 0.08f, 0.92f, -0.08f}, {x + 0.08f, 1.38f, 0.08f}, tones.main);
    b.box({x - 0.07f, 0.80f, -0.07f}, {x + 0.07f, 0.92f, 0.07f}, kSkin);
    // Pauldrons in the side's colour, so that the side reads from above as well.
    if (kind == Kind::Knight) b.box({x - 0.10f, 1.28f, -0.10f}, {x + 0.10f, 1.42f, 0.10f}, tones.light);
    if (joint == Joint::RightArm) {
      switch (kind) {
        case Kind::Knight:  // a sword held forward
          b.box({x - 0.08f, 0.82f, 0.07f}, {x + 0.08f, 0.92f, 0.11f}, kGold);
          b.box({x - 0.025f, 0.84f, 0.11f}, {x + 0.025f, 0.90f, 0.90f}, kSteel);
          break;
        case Kind::Spearman:  // a spear upright, longer than the unit
          b.box({x - 0.025f, 0.10f, 0.01f}, {x + 0.025f, 2.30f, 0.06f}, kWood);
          b.cone({x, 2.30f, 0.035f}, {x, 2.55f, 0.035f}, 0.07f, 4, kSteel);
          break;
        case Kind::Axeman:  // an axe upright, its head forward
          b.box({x - 0.025f, 0.55f, 0.01f}, {x + 0.025f, 1.40f, 0.06f}, kWood);
          b.box({x - 0.03f, 1.12f, 0.06f}, {x + 0.03f, 1.38f, 0.34f}, kSteel);
          break;
        case Kind::Archer:
          break;
      }
    } else {
      switch (kind) {
        case Kind::Knight:  // a shield on the outside of the arm
          b.box({x + out * 0.09f, 0.74f, -0.22f}, {x + out * 0.14f, 1.30f, 0.26f}, tones.main);
          b.box({x + out * 0.14f, 0.96f, -0.04f}, {x + out * 0.17f, 1.10f, 0.08f}, kGold);
          break;
        case Kind::Archer: {  // a bow held upright, bent forward, and its string
          const float x0 = x - 0.02f, x1 = x + 0.02f;
          b.box({x0, 0.72f, 0.16f}, {x1, 1.02f, 0.21f}, kWood);
          b.box({x0, 1.02f, 0.10f}, {x1, 1.34f, 0.15f}, kWood);
          b.box({x0, 0.40f, 0.10f}, {x1, 0.72f, 0.15f}, kWood);
          b.box({x - 0.006f, 0.40f, 0.04f}, {x + 0.006f, 1.34f, 0.052f}, kFeather);
          break;
        }
        default:
          break;
      }
    }
  }
  return model;
}

std::unique_ptr<Model> wall() {
  auto model = std::make_unique<Model>();
  Builder b(addPart(*model, Joint::None, vec3(0.0f)));
  b.box({-2.05f, 0.0f, -0.55f}, {2.05f, 0.35f, 0.55f}, kDarkStone);
  b.box({-2.0f, 0.35f, -0.5f}, {2.0f, 2.1f, 0.5f}, kStone);
  for (int i = 0; i < 5; ++i) {
    const float x = -2.0f + 0.1f + static_cast<float>(i) * 0.8f;
    b.box({x, 2.1f, -0.5f}, {x + 0.45f, 2.5f, 0.5f}, kStone);
  }
  return model;
}

std::unique_ptr<Model> tower() {
  auto model = std::make_unique<Model>();
  Builder b(addPart(*model, Joint::None, vec3(0.0f)));
  constexpr int kSides = 8;
  const float phase = kPi / kSides;  // a flat side faces +z
  b.prism(0.0f, 0.0f, 0.0f, 4.4f, 1.2f, kSides, kStone, phase);
  b.prism(0.0f, 0.0f, 4.4f, 4.7f, 1.4f, kSides, kDarkStone, phase);
  // Merlons: a block on the middle of each side of the top.
  for (int i = 0; i < kSides; ++i) {
    const float a0 = 2.0f * kPi * (static_cast<float>(i) + 0.2f) / kSides;
    const float a1 = 2.0f * kPi * (static_cast<float>(i) + 0.8f) / kSides;
    auto at = [](float r, float a, float y) { return vec3(r * std::sin(a), y, r * std::cos(a)); };
    b.block({at(1.05f, a0, 4.7f), at(1.38f, a0, 4.7f), at(1.38f, a1, 4.7f), at(1.05f, a1, 4.7f),
             at(1.05f, a0, 5.1f), at(1.38f, a0, 5.1f), at(1.38f, a1, 5.1f), at(1.05f, a1, 5.1f)},
            kStone);
  }
  const float face = 1.2f * std::cos(kPi / kSides);  // the distance of a side from the axis
  b.box({-0.35f, 0.0f, face - 0.02f}, {0.35f, 1.3f, face + 0.05f}, kDarkWood);    // door
  b.box({-0.12f, 2.6f, face - 0.02f}, {0.12f, 3.2f, face + 0.03f}, kOpening);    // window
  return model;
}

std::unique_ptr<Model> gate() {
  auto model = std::make_unique<Model>();
  Builder b(addPart(*model, Joint::None, vec3(0.0f)));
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

std::unique_ptr<Model> arrow() {
  auto model = std::make_unique<Model>();
  Builder b(addPart(*model, Joint::None, vec3(0.0f)));
  b.box({-0.015f, -0.015f, -0.40f}, {0.015f, 0.015f, 0.30f}, kWood);
  b.cone({0.0f, 0.0f, 0.30f}, {0.0f, 0.0f, 0.40f}, 0.04f, 4, kSteel);
  b.box({-0.06f, -0.004f, -0.40f}, {0.06f, 0.004f, -0.28f}, kFeather);
  b.box({-0.004f, -0.06f, -0.40f}, {0.004f, 0.06f, -0.28f}, kFeather);
  return model;
}

std::unique_ptr<Model> marker() {
  auto model = std::make_unique<Model>();
  Builder b(addPart(*model, Joint::None, vec3(0.0f)));
  b.ring(0.02f, 0.36f, 0.5f, 24, kMarker);
  b.cone({0.0f, 0.9f, 0.0f}, {0.0f, 0.3f, 0.0f}, 0.18f, 8, kMarker);
  return model;
}

float smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// --- Poses of the clips, each `t` (normalized time) into its clip ---
// Arms and legs turn about x: a negative angle swings forward and up, a positive one back.

float& angle(Pose& pose, Joint joint) { return pose[static_cast<size_t>(joint)]; }

// Legs against each other and arms against the legs, `legs` and `arms` radians at most.
Pose stride(float t, float legs, float arms) {
  Pose pose{};
  const float s = std::sin(2.0f * kPi * t);
  angle(pose, Joint::LeftLeg) = legs * s;
  angle(pose, Joint::RightLeg) = -legs * s;
  angle(pose, Joint::LeftArm) = -arms * s;
  angle(pose, Joint::RightArm) = arms * s;
  return pose;
}

Pose running(float t) { return stride(t, 0.6f, 0.5f); }

Pose attacking(float t) {
  Pose pose{};
  // Raise the weapon over the head, strike down in front, come back to rest.
  constexpr float kRaised = -2.4f, kStruck = -0.5f;
  float arm;
  if (t < 0.45f) arm = kRaised * smooth(t / 0.45f);
  else if (t < 0.7f) arm = kRaised + (kStruck - kRaised) * smooth((t - 0.45f) / 0.25f);
  else arm = kStruck * (1.0f - smooth((t - 0.7f) / 0.3f));
  angle(pose, Joint::RightArm) = arm;
  angle(pose, Joint::LeftArm) = -0.4f;
  return pose;
}

// 0 at rest, rising to 1 over [in0, in1], held, falling back to 0 over [out0, out1].
float envelope(float t, float in0, float in1, float out0, float out1) {
  return smooth((t - in0) / (in1 - in0)) * (1.0f - smooth((t - out0) / (out1 - out0)));
}

// Three keys in turn: from rest to `back` by `tBack`, on to `hit` by `tHit`, held to `tHold`,
// then back to rest.
float swing(float t, float back, float tBack, float hit, float tHit, float tHold) {
  if (t < tBack) return back * smooth(t / tBack);
  if (t < tHit) return back + (hit - back) * smooth((t - tBack) / (tHit - tBack));
  if (t < tHold) return hit;
  return hit * (1.0f - smooth((t - tHold) / (1.0f - tHold)));
}

Pose thrust(float t) {
  Pose pose{};
  // Drawn back, driven straight forward at shoulder height, held a moment, drawn home.
  angle(pose, Joint::RightArm) = swing(t, 0.6f, 0.3f, -0.5f * kPi, 0.45f, 0.65f);
  angle(pose, Joint::LeftArm) = -0.3f * envelope(t, 0.0f, 0.2f, 0.8f, 1.0f);
  // The lunge: the left foot forward and the right one back while the arm is out.
  const float lunge = envelope(t, 0.3f, 0.45f, 0.65f, 1.0f);
  angle(pose, Joint::LeftLeg) = -0.35f * lunge;
  angle(pose, Joint::RightLeg) = 0.25f * lunge;
  return pose;
}

Pose sweep(float t) {
  Pose pose{};
  // Wound far back, then swept forward below the shoulder, never over the head.
  angle(pose, Joint::RightArm) = swing(t, 1.1f, 0.35f, -0.9f, 0.6f, 0.7f);
  angle(pose, Joint::LeftArm) = 0.3f * envelope(t, 0.0f, 0.2f, 0.8f, 1.0f);
  const float crouch = envelope(t, 0.2f, 0.4f, 0.7f, 1.0f);
  angle(pose, Joint::LeftLeg) = -0.3f * crouch;
  angle(pose, Joint::RightLeg) = 0.3f * crouch;
  return pose;
}

Pose threaten(float t) {
  Pose pose{};
  // The weapon held high over the head and shaken; the other arm forward, feet apart.
  angle(pose, Joint::RightArm) = -2.7f + 0.15f * std::sin(4.0f * 2.0f * kPi * t);
  angle(pose, Joint::LeftArm) = -0.7f;
  angle(pose, Joint::LeftLeg) = -0.2f;
  angle(pose, Joint::RightLeg) = 0.2f;
  return pose;
}

// Hit: the arms thrown back and a step back, fast, then slowly home.
Pose flinch(float t, float leftArm, float rightArm, Joint stepLeg) {
  Pose pose{};
  const float f = envelope(t, 0.0f, 0.2f, 0.35f, 1.0f);
  angle(pose, Joint::LeftArm) = leftArm * f;
  angle(pose, Joint::RightArm) = rightArm * f;
  angle(pose, stepLeg) = 0.35f * f;
  return pose;
}

Pose dying(float t) {
  Pose pose{};
  // Arms flung up and legs splayed, reached early and held to the end.
  const float f = smooth(t / 0.6f);
  angle(pose, Joint::LeftArm) = -2.8f * f;
  angle(pose, Joint::RightArm) = -2.6f * f;
  angle(pose, Joint::LeftLeg) = -0.55f * f;
  angle(pose, Joint::RightLeg) = 0.55f * f;
  return pose;
}

Pose lookInStomach(float t) {
  Pose pose{};
  const float f = envelope(t, 0.0f, 0.25f, 0.75f, 1.0f);
  angle(pose, Joint::LeftArm) = -0.9f * f;
  angle(pose, Joint::RightArm) = -0.9f * f;
  return pose;
}

Pose idle(float t) {
  Pose pose{};
  // Breathing: both arms drift a little forward and back, once a loop.
  const float a = -0.08f * 0.5f * (1.0f - std::cos(2.0f * kPi * t));
  angle(pose, Joint::LeftArm) = a;
  angle(pose, Joint::RightArm) = a;
  return pose;
}

}  // namespace

Pose clipPose(std::string_view clip, float t) {
  if (clip == "Running" || clip == "Run") return running(t);
  if (clip == "Attacking" || clip == "Atack_0") return attacking(t);
  if (clip == "Walk") return stride(t, 0.35f, 0.25f);
  if (clip == "Atack_1") return thrust(t);
  if (clip == "Atack_2") return sweep(t);
  if (clip == "Threaten") return threaten(t);
  if (clip == "GetDamage") return flinch(t, 0.9f, 0.9f, Joint::RightLeg);
  if (clip == "GetDamage_1") return flinch(t, 1.2f, 0.5f, Joint::LeftLeg);
  if (clip == "Die") return dying(t);
  if (clip == "LookInStumik") return lookInStomach(t);
  if (clip == "Idle") return idle(t);
  return Pose{};
}

Pose animatorPose(const Animator* animator) {
  Pose pose{};
  if (!animator || animator->currentClip().empty()) return pose;
  const float w = animator->blendWeight();
  const Pose current = clipPose(animator->currentClip(), animator->normalizedTime(animator->currentClip()));
  Pose previous{};
  if (animator->isFading())
    previous = clipPose(animator->previousClip(), animator->normalizedTime(animator->previousClip()));
  for (size_t i = 0; i < kJointCount; ++i) pose[i] = w * current[i] + (1.0f - w) * previous[i];
  return pose;
}

bool GlModels::isModelName(std::string_view name) {
  if (!name.starts_with(kPrefix)) return false;
  name.remove_prefix(kPrefix.size());
  if (name.starts_with(kEnemyPrefix)) {
    name.remove_prefix(kEnemyPrefix.size());
    return name == "knight" || name == "spearman" || name == "archer" || name == "axeman";
  }
  for (std::string_view known : {"knight", "spearman", "archer", "axeman", "wall", "tower", "gate", "arrow", "marker"})
    if (name == known) return true;
  return false;
}

std::unique_ptr<Model> buildModel(std::string_view name) {
  if (!GlModels::isModelName(name)) return nullptr;
  name.remove_prefix(kPrefix.size());
  const bool enemy = name.starts_with(kEnemyPrefix);
  if (enemy) name.remove_prefix(kEnemyPrefix.size());
  const Tones& tones = enemy ? kEnemy : kPlayer;
  if (name == "knight") return unit(Kind::Knight, tones);
  if (name == "spearman") return unit(Kind::Spearman, tones);
  if (name == "archer") return unit(Kind::Archer, tones);
  if (name == "axeman") return unit(Kind::Axeman, tones);
  if (name == "wall") return wall();
  if (name == "tower") return tower();
  if (name == "gate") return gate();
  if (name == "arrow") return arrow();
  return marker();
}

const Model* GlModels::find(const std::string& name) {
  if (auto it = models_.find(name); it != models_.end()) return it->second.get();
  std::unique_ptr<Model> model = buildModel(name);
  if (!model) return nullptr;
  return models_.emplace(name, std::move(model)).first->second.get();
}

}  // namespace outposts
