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

}  // namespace

// A fighter: the body and head (still), two legs and two arms on their joints, the weapon
// and shield on the arms, so that they swing with them.
std::unique_ptr<Model> unitModel(FigureKind kind, bool enemy) {
  const Tones& tones = enemy ? kEnemy : kPlayer;
  auto model = std::make_unique<Model>();
  model->figure = true;
  {
    ModelBuilder b(addPart(*model, Joint::None, vec3(0.0f)));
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
    ModelBuilder b(addPart(*model, joint, vec3(x, 0.80f, 0.0f)));
    b.box({x - 0.09f, 0.12f, -0.09f}, {x + 0.09f, 0.82f, 0.09f}, tones.dark);
    b.box({x - 0.10f, 0.0f, -0.10f}, {x + 0.10f, 0.14f, 0.15f}, kBoots);
  }
  for (Joint joint : {Joint::LeftArm, Joint::RightArm}) {
    const float x = joint == Joint::LeftArm ? -0.36f : 0.36f;
    const float out = x < 0.0f ? -1.0f : 1.0f;  // away from the body
    ModelBuilder b(addPart(*model, joint, vec3(x, 1.34f, 0.0f)));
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

}  // namespace outposts
