#include "art/UnitModels.h"

#include <memory>

#include "art/ModelBuilder.h"
#include "art/ModelPalette.h"

namespace outposts {

using glm::vec3;
using glm::vec4;
using namespace palette;
using Kind = FigureKind;

namespace {

// A side's tones: the tunic, its dark trim and a light mark.
struct Tones {
  vec4 main, dark, light;
};
const Tones kPlayer{{0.16f, 0.34f, 0.86f, 1.0f}, {0.08f, 0.16f, 0.45f, 1.0f}, {0.55f, 0.72f, 1.0f, 1.0f}};
const Tones kEnemy{{0.82f, 0.16f, 0.12f, 1.0f}, {0.42f, 0.07f, 0.05f, 1.0f}, {1.0f, 0.55f, 0.42f, 1.0f}};

// The shoulders sit at x = ±kShoulder, y = kShoulderHeight; an arm hangs down from there.
constexpr float kShoulder = 0.36f;
constexpr float kShoulderHeight = 1.34f;

// --- The body (still): what every kind shares, then each kind's head and body pieces ---

void addTorso(ModelBuilder& b, const Tones& tones) {
  b.box({-0.26f, 0.78f, -0.15f}, {0.26f, 0.90f, 0.15f}, kLeather);   // belt
  b.box({-0.28f, 0.90f, -0.16f}, {0.28f, 1.38f, 0.16f}, tones.main);  // tunic
  b.box({-0.08f, 0.92f, 0.16f}, {0.08f, 1.36f, 0.18f}, tones.light);  // the mark on the front
  b.box({-0.07f, 1.38f, -0.07f}, {0.07f, 1.43f, 0.07f}, kSkin);       // neck
  b.box({-0.14f, 1.43f, -0.14f}, {0.14f, 1.70f, 0.14f}, kSkin);       // head
  for (float x : {-0.07f, 0.07f}) b.box({x - 0.025f, 1.57f, 0.14f}, {x + 0.025f, 1.61f, 0.15f}, kEyes);
}

void addKnightBody(ModelBuilder& b, const Tones& tones) {
  b.box({-0.17f, 1.44f, -0.17f}, {0.17f, 1.75f, 0.17f}, kSteel);      // helmet
  b.box({-0.13f, 1.55f, 0.17f}, {0.13f, 1.59f, 0.18f}, kEyes);        // its visor slit
  b.box({-0.04f, 1.75f, -0.20f}, {0.04f, 1.88f, 0.12f}, tones.main);  // a tall plume, swept back
  b.box({-0.04f, 1.62f, -0.26f}, {0.04f, 1.78f, -0.17f}, tones.main);
}

void addSpearmanBody(ModelBuilder& b, const Tones& tones) {
  b.prism(0.0f, 0.0f, 1.64f, 1.68f, 0.32f, 12, kSteel);  // a wide brim: a flat disc seen from above
  b.prism(0.0f, 0.0f, 1.68f, 1.80f, 0.16f, 10, kSteel);
  b.prism(0.0f, 0.0f, 1.80f, 1.82f, 0.06f, 6, tones.main);
}

void addArcherBody(ModelBuilder& b, const Tones& tones) {
  b.box({-0.16f, 1.44f, -0.17f}, {0.16f, 1.76f, 0.08f}, tones.dark);  // hood
  b.box({-0.16f, 1.70f, 0.08f}, {0.16f, 1.76f, 0.16f}, tones.dark);
  // A cape from the shoulders to the knees, down the back: the side's colour from behind.
  b.box({-0.27f, 0.50f, -0.22f}, {0.27f, 1.40f, -0.17f}, tones.main);
  b.box({0.04f, 0.98f, -0.33f}, {0.18f, 1.46f, -0.22f}, kLeather);    // quiver, over the cape
  b.box({0.06f, 1.46f, -0.30f}, {0.16f, 1.58f, -0.24f}, kFeather);    // its fletchings
}

void addAxemanBody(ModelBuilder& b, const Tones& tones) {
  b.box({-0.16f, 1.60f, -0.16f}, {0.16f, 1.76f, 0.16f}, kDarkSteel);  // helmet
  for (float side : {-1.0f, 1.0f}) {                                  // and its horns, out and up
    b.box({side * 0.16f, 1.64f, -0.04f}, {side * 0.28f, 1.72f, 0.04f}, kFeather);
    b.box({side * 0.24f, 1.72f, -0.04f}, {side * 0.30f, 1.86f, 0.04f}, kFeather);
  }
  b.box({-0.12f, 1.43f, 0.13f}, {0.12f, 1.53f, 0.18f}, kLeather);     // beard
  b.box({-0.34f, 1.30f, -0.20f}, {0.34f, 1.44f, 0.20f}, kLeather);    // a fur mantle, broad shoulders
  // A sash in the side's colour across the chest, front and back.
  b.box({-0.29f, 1.02f, -0.18f}, {0.29f, 1.16f, 0.19f}, tones.light);
}

// --- The arms: each kind's weapon in the right hand, its shield or bow in the left ---

void addRightHand(ModelBuilder& b, Kind kind, const Tones& tones, float x) {
  switch (kind) {
    case Kind::Knight:  // a sword held forward
      b.box({x - 0.08f, 0.82f, 0.07f}, {x + 0.08f, 0.92f, 0.11f}, kGold);
      b.box({x - 0.03f, 0.84f, 0.11f}, {x + 0.03f, 0.90f, 0.92f}, kSteel);
      break;
    case Kind::Spearman:  // a spear upright, longer than the unit, with a pennant below its head
      b.box({x - 0.025f, 0.10f, 0.01f}, {x + 0.025f, 2.30f, 0.06f}, kWood);
      b.cone({x, 2.30f, 0.035f}, {x, 2.58f, 0.035f}, 0.08f, 4, kSteel);
      b.box({x - 0.012f, 1.86f, 0.06f}, {x + 0.012f, 2.22f, 0.44f}, tones.main);
      break;
    case Kind::Axeman:  // a great axe held high, its blade forward and a spike behind
      b.box({x - 0.03f, 0.50f, 0.01f}, {x + 0.03f, 1.62f, 0.07f}, kWood);
      b.box({x - 0.035f, 1.16f, 0.07f}, {x + 0.035f, 1.58f, 0.40f}, kSteel);
      b.box({x - 0.03f, 1.30f, -0.16f}, {x + 0.03f, 1.42f, 0.01f}, kDarkSteel);
      break;
    case Kind::Archer:
      break;
  }
}

void addLeftHand(ModelBuilder& b, Kind kind, const Tones& tones, float x) {
  const float out = -1.0f;  // away from the body
  switch (kind) {
    case Kind::Knight:  // a kite shield on the outside of the arm, in the side's colour
      b.box({x + out * 0.09f, 0.66f, -0.24f}, {x + out * 0.14f, 1.32f, 0.28f}, tones.main);
      b.box({x + out * 0.14f, 0.70f, -0.03f}, {x + out * 0.16f, 1.28f, 0.07f}, tones.light);  // its cross
      b.box({x + out * 0.14f, 1.06f, -0.20f}, {x + out * 0.16f, 1.14f, 0.24f}, tones.light);
      break;
    case Kind::Archer: {  // a tall bow held upright, bent forward, and its string
      const float x0 = x - 0.02f, x1 = x + 0.02f;
      b.box({x0, 0.70f, 0.18f}, {x1, 1.04f, 0.23f}, kWood);
      b.box({x0, 1.04f, 0.10f}, {x1, 1.44f, 0.15f}, kWood);
      b.box({x0, 0.30f, 0.10f}, {x1, 0.70f, 0.15f}, kWood);
      b.box({x - 0.006f, 0.30f, 0.04f}, {x + 0.006f, 1.44f, 0.052f}, kFeather);
      break;
    }
    default:
      break;
  }
}

void addArm(Model& model, Kind kind, const Tones& tones, Joint joint) {
  const float x = joint == Joint::LeftArm ? -kShoulder : kShoulder;
  ModelBuilder b(addPart(model, joint, vec3(x, kShoulderHeight, 0.0f)));
  b.box({x - 0.08f, 0.92f, -0.08f}, {x + 0.08f, 1.38f, 0.08f}, tones.main);
  b.box({x - 0.07f, 0.80f, -0.07f}, {x + 0.07f, 0.92f, 0.07f}, kSkin);
  // Pauldrons in the side's colour, so that the side reads from above as well.
  if (kind == Kind::Knight) b.box({x - 0.10f, 1.28f, -0.10f}, {x + 0.10f, 1.42f, 0.10f}, tones.light);
  if (joint == Joint::RightArm)
    addRightHand(b, kind, tones, x);
  else
    addLeftHand(b, kind, tones, x);
}

}  // namespace

// A fighter: the body and head (still), two legs and two arms on their joints, the weapon
// and shield on the arms, so that they swing with them.
std::unique_ptr<Model> unitModel(FigureKind kind, bool enemy) {
  const Tones& tones = enemy ? kEnemy : kPlayer;
  auto model = std::make_unique<Model>();
  model->figure = true;
  model->drawScale = kUnitDrawScale;
  {
    ModelBuilder b(addPart(*model, Joint::None, vec3(0.0f)));
    addTorso(b, tones);
    switch (kind) {
      case Kind::Knight: addKnightBody(b, tones); break;
      case Kind::Spearman: addSpearmanBody(b, tones); break;
      case Kind::Archer: addArcherBody(b, tones); break;
      case Kind::Axeman: addAxemanBody(b, tones); break;
    }
  }
  for (Joint joint : {Joint::LeftLeg, Joint::RightLeg}) {
    const float x = joint == Joint::LeftLeg ? -0.13f : 0.13f;
    ModelBuilder b(addPart(*model, joint, vec3(x, 0.80f, 0.0f)));
    b.box({x - 0.09f, 0.12f, -0.09f}, {x + 0.09f, 0.82f, 0.09f}, tones.dark);
    b.box({x - 0.10f, 0.0f, -0.10f}, {x + 0.10f, 0.14f, 0.15f}, kBoots);
  }
  for (Joint joint : {Joint::LeftArm, Joint::RightArm}) addArm(*model, kind, tones, joint);
  return model;
}

}  // namespace outposts
