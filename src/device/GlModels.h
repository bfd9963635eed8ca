// GlModels: the castle battle's low-polygon models, built by code from their mesh names
// (no model files ship with the game), and their poses from an Animator's state.
//
// A model is a few rigid parts, each a list of flat-shaded triangles (every corner carries
// its face's normal and its part's colour), in the object's local space: units stand on
// y = 0, about 1.8 units tall at scale 1, and face +z (the object's forward), their right
// hand towards +x. Parts that move turn about a joint (a hip or a shoulder) about the
// model's x axis; a positive angle swings the part backwards, a negative one forwards and up.
//
// Mesh names:
//   "model/knight"   helmet, sword in the right hand, shield on the left arm
//   "model/spearman" a spear longer than the unit is tall, upright in the right hand
//   "model/archer"   hood, a bow in the left hand, a quiver on the back
//   "model/axeman"   an axe in the right hand
//   "model/enemy_knight", "model/enemy_spearman", "model/enemy_archer", "model/enemy_axeman"
//                    the same in red tones (the player's units are in blue tones)
//   "model/wall"     4 units along x, 1 deep, 2.5 high, crenellated along its top
//   "model/tower"    an eight-sided tower, radius 1.2, 5 high, a wider crenellated top
//   "model/gate"     two pillars, a lintel and a wooden door, 3 wide, 3.5 high
//   "model/arrow"    0.8 long along +z (the head at +z), about its middle
//   "model/marker"   a move marker: a ring on the ground and a cone above it, tip down
// Colours are the models' own; the material's colour tints them (white leaves them).
//
// No GL here: the drawer places and lights the triangles, and tests read them directly.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace outposts {

class Animator;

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
};

// Angles about each joint (radians, about x), indexed by Joint.
using Pose = std::array<float, kJointCount>;

// The pose of one clip `normalizedTime` into it: "Running" swings the legs and, against
// them, the arms; "Attacking" raises the weapon arm and strikes down, the other arm held
// forward. The moves of the unit viewer: "Run" and "Atack_0" as those two, "Walk" a
// smaller, slower stride, "Atack_1" a straight thrust, "Atack_2" a low sweep, "Threaten"
// the weapon high and shaking, "GetDamage" and "GetDamage_1" a flinch with the arms thrown
// back, "Die" arms up and legs splayed (held from 0.6 on), "LookInStumik" both arms
// forward and down, "Idle" a slight breathing of the arms. Any other clip (and none)
// stands at rest, all angles 0.
Pose clipPose(std::string_view clip, float normalizedTime);
// The pose an Animator asks for: its current clip's pose weighted by its blend weight,
// plus the clip fading out weighted by the rest. Null: the rest pose.
Pose animatorPose(const Animator* animator);

// The model a mesh name names; made on first use, kept.
class GlModels {
 public:
  // Null when the name is none of the models above.
  const Model* find(const std::string& name);
  static bool isModelName(std::string_view name);

 private:
  std::unordered_map<std::string, std::unique_ptr<Model>> models_;
};

// The model for a name, built afresh (GlModels caches it); null for other names.
std::unique_ptr<Model> buildModel(std::string_view name);

}  // namespace outposts
