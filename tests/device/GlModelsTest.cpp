// The castle battle's models as GlModels builds them, and the poses it reads from an
// Animator: no GL needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "device/GlModels.h"
#include "platform/Animation.h"
#include "platform/Game.h"

namespace outposts {
namespace {

const std::vector<std::string> kUnits = {"knight", "spearman", "archer", "axeman"};

std::vector<std::string> allNames() {
  std::vector<std::string> names;
  for (const std::string& u : kUnits) {
    names.push_back("model/" + u);
    names.push_back("model/enemy_" + u);
  }
  for (const char* n : {"model/wall", "model/tower", "model/gate", "model/arrow", "model/marker"}) names.push_back(n);
  return names;
}

struct Bounds {
  glm::vec3 lo{1e9f}, hi{-1e9f};
};

Bounds boundsOf(const Model& model, bool bodyOnly = false) {
  Bounds b;
  for (const ModelPart& part : model.parts) {
    if (bodyOnly && part.joint != Joint::None) continue;
    for (const ModelVertex& v : part.triangles) {
      b.lo = glm::min(b.lo, v.position);
      b.hi = glm::max(b.hi, v.position);
    }
  }
  return b;
}

// Divergence theorem: with every face's normal pointing out of its closed piece, this sums
// the pieces' volumes; a piece turned inside out would count against it.
float enclosedVolume(const Model& model) {
  double sum = 0.0;
  for (const ModelPart& part : model.parts)
    for (size_t i = 0; i + 2 < part.triangles.size(); i += 3) {
      const glm::vec3 a = part.triangles[i].position, b = part.triangles[i + 1].position,
                      c = part.triangles[i + 2].position;
      const float area = 0.5f * glm::length(glm::cross(b - a, c - a));
      sum += static_cast<double>(glm::dot((a + b + c) / 3.0f, part.triangles[i].normal) * area) / 3.0;
    }
  return static_cast<float>(sum);
}

// The colour of a part, weighted by area.
glm::vec3 meanColor(const ModelPart& part) {
  glm::vec3 sum(0.0f);
  float total = 0.0f;
  for (size_t i = 0; i + 2 < part.triangles.size(); i += 3) {
    const glm::vec3 a = part.triangles[i].position, b = part.triangles[i + 1].position, c = part.triangles[i + 2].position;
    const float area = 0.5f * glm::length(glm::cross(b - a, c - a));
    sum += glm::vec3(part.triangles[i].color) * area;
    total += area;
  }
  return sum / total;
}

const ModelPart* partAt(const Model& model, Joint joint) {
  for (const ModelPart& part : model.parts)
    if (part.joint == joint) return &part;
  return nullptr;
}

TEST(GlModels, KnowsTheCastleModelsAndNothingElse) {
  for (const std::string& name : allNames()) {
    EXPECT_TRUE(GlModels::isModelName(name)) << name;
    EXPECT_NE(buildModel(name), nullptr) << name;
  }
  for (const char* other : {"quad", "ring", "bar", "model/", "model/dragon", "model/enemy_wall", "knight",
                            "model/knight2"}) {
    EXPECT_FALSE(GlModels::isModelName(other)) << other;
    EXPECT_EQ(buildModel(other), nullptr) << other;
  }
  GlModels store;
  const Model* first = store.find("model/tower");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(store.find("model/tower"), first) << "made again rather than kept";
  EXPECT_EQ(store.find("quad"), nullptr);
}

TEST(GlModels, FacesAreWholeTrianglesWithOutwardUnitNormals) {
  for (const std::string& name : allNames()) {
    const auto model = buildModel(name);
    for (const ModelPart& part : model->parts) {
      ASSERT_FALSE(part.triangles.empty()) << name;
      ASSERT_EQ(part.triangles.size() % 3, 0u) << name;
      for (size_t i = 0; i < part.triangles.size(); i += 3) {
        const ModelVertex &a = part.triangles[i], &b = part.triangles[i + 1], &c = part.triangles[i + 2];
        EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-4f) << name;
        // Flat: one normal for the face, and its corners wound about it.
        EXPECT_EQ(a.normal, b.normal) << name;
        EXPECT_EQ(a.normal, c.normal) << name;
        EXPECT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0.0f) << name;
      }
    }
    if (name != "model/marker") {  // the marker's ring is flat
      EXPECT_GT(enclosedVolume(*model), 0.0f) << name;
    }
  }
  // The wall's volume is known: the plinth, the wall and five merlons.
  const float wall = 4.1f * 0.35f * 1.1f + 4.0f * 1.75f * 1.0f + 5.0f * 0.45f * 0.4f * 1.0f;
  EXPECT_NEAR(enclosedVolume(*buildModel("model/wall")), wall, 1e-3f);
}

TEST(GlModels, UnitsStandOnTheGroundAboutOnePointEightTall) {
  for (const std::string& name : allNames()) {
    if (name.find("knight") == std::string::npos && name.find("man") == std::string::npos &&
        name.find("archer") == std::string::npos) {
      continue;
    }
    const auto model = buildModel(name);
    const Bounds all = boundsOf(*model), body = boundsOf(*model, true);
    EXPECT_NEAR(all.lo.y, 0.0f, 1e-5f) << name;
    EXPECT_GE(body.hi.y, 1.7f) << name;
    EXPECT_LE(body.hi.y, 1.9f) << name;
    EXPECT_LT(all.hi.x - all.lo.x, 1.2f) << name << " is too wide";
    // Arms and legs turn about joints of their own.
    for (Joint j : {Joint::LeftLeg, Joint::RightLeg, Joint::LeftArm, Joint::RightArm})
      EXPECT_NE(partAt(*model, j), nullptr) << name;
  }
}

TEST(GlModels, WeaponsReadAtAGlanceAndPointForward) {
  const auto knight = buildModel("model/knight");
  const Bounds swordArm = boundsOf(Model{{*partAt(*knight, Joint::RightArm)}});
  EXPECT_GT(swordArm.hi.z, 0.7f) << "the sword does not reach forward (+z)";
  EXPECT_GT(swordArm.lo.x, 0.0f) << "the sword is not in the right hand (+x)";
  const Bounds shieldArm = boundsOf(Model{{*partAt(*knight, Joint::LeftArm)}});
  EXPECT_LT(shieldArm.lo.x, -0.48f) << "no shield outside the left arm";
  EXPECT_GT(shieldArm.hi.z - shieldArm.lo.z, 0.4f);
  const Bounds spear = boundsOf(Model{{*partAt(*buildModel("model/spearman"), Joint::RightArm)}});
  EXPECT_GT(spear.hi.y, 2.2f) << "the spear is not longer than the unit is tall";
  const Bounds axe = boundsOf(Model{{*partAt(*buildModel("model/axeman"), Joint::RightArm)}});
  EXPECT_GT(axe.hi.z, 0.3f) << "the axe's head does not point forward";
  const Bounds bow = boundsOf(Model{{*partAt(*buildModel("model/archer"), Joint::LeftArm)}});
  EXPECT_GT(bow.hi.y - bow.lo.y, 0.9f) << "the bow is too short to read";
  // The arrow: along z, its head at +z.
  const Bounds arrow = boundsOf(*buildModel("model/arrow"));
  EXPECT_NEAR(arrow.hi.z, 0.4f, 1e-5f);
  EXPECT_NEAR(arrow.lo.z, -0.4f, 1e-5f);
  EXPECT_LT(arrow.hi.y, 0.1f);
}

TEST(GlModels, PlayerUnitsAreBlueAndEnemiesRed) {
  for (const std::string& unit : kUnits) {
    for (bool enemy : {false, true}) {
      const auto model = buildModel(enemy ? "model/enemy_" + unit : "model/" + unit);
      // The tunic is the body's largest area; the breeches are the legs'.
      for (Joint j : {Joint::None, Joint::LeftLeg}) {
        const glm::vec3 c = meanColor(*partAt(*model, j));
        if (enemy) {
          EXPECT_GT(c.r, c.b + 0.1f) << unit << " " << static_cast<int>(j);
        } else {
          EXPECT_GT(c.b, c.r + 0.1f) << unit << " " << static_cast<int>(j);
        }
      }
    }
  }
}

TEST(GlModels, TowerIsCrenellatedAndTallerThanTheWall) {
  const auto tower = buildModel("model/tower");
  const Bounds t = boundsOf(*tower);
  EXPECT_NEAR(t.lo.y, 0.0f, 1e-5f);
  EXPECT_NEAR(t.hi.y, 5.1f, 1e-4f);
  EXPECT_GT(t.hi.y, boundsOf(*buildModel("model/wall")).hi.y + 2.0f);
  // Merlons: above the parapet (4.7) there are gaps, so a ring of heights around the top
  // alternates. Count the faces facing up at the merlons' height.
  int merlonTops = 0;
  for (const ModelPart& part : tower->parts)
    for (size_t i = 0; i < part.triangles.size(); i += 3)
      if (part.triangles[i].normal.y > 0.99f && std::abs(part.triangles[i].position.y - 5.1f) < 1e-4f) ++merlonTops;
  EXPECT_EQ(merlonTops, 16) << "eight merlons, two triangles a top";
}

TEST(GlModels, RunningSwingsLegsAgainstEachOtherAndArmsAgainstLegs) {
  const size_t ll = static_cast<size_t>(Joint::LeftLeg), rl = static_cast<size_t>(Joint::RightLeg),
               la = static_cast<size_t>(Joint::LeftArm), ra = static_cast<size_t>(Joint::RightArm);
  const Pose quarter = clipPose("Running", 0.25f);
  EXPECT_GT(std::abs(quarter[ll]), 0.3f);
  EXPECT_FLOAT_EQ(quarter[ll], -quarter[rl]);
  EXPECT_LT(quarter[ll] * quarter[la], 0.0f) << "the left arm swings with the left leg";
  EXPECT_FLOAT_EQ(quarter[la], -quarter[ra]);
  const Pose threeQuarters = clipPose("Running", 0.75f);
  EXPECT_NEAR(threeQuarters[ll], -quarter[ll], 1e-5f) << "the stride does not swap over";
  for (float f : clipPose("Running", 0.0f)) EXPECT_NEAR(f, 0.0f, 1e-6f);
  for (float t : {0.0f, 0.3f, 0.9f})
    for (const char* other : {"running", "", "Dying"})
      for (float f : clipPose(other, t)) EXPECT_EQ(f, 0.0f) << other;
}

TEST(GlModels, AttackingRaisesTheWeaponArmAndStrikes) {
  const size_t ra = static_cast<size_t>(Joint::RightArm), rl = static_cast<size_t>(Joint::RightLeg);
  const float raised = clipPose("Attacking", 0.45f)[ra];
  EXPECT_LT(raised, -2.0f) << "not raised over the head (forward and up is negative)";
  const float struck = clipPose("Attacking", 0.7f)[ra];
  EXPECT_GT(struck, raised + 1.0f);
  EXPECT_LT(struck, 0.0f);
  EXPECT_NEAR(clipPose("Attacking", 0.0f)[ra], 0.0f, 1e-6f);
  EXPECT_NEAR(clipPose("Attacking", 1.0f)[ra], 0.0f, 1e-6f) << "a looping attack jumps at its end";
  EXPECT_EQ(clipPose("Attacking", 0.5f)[rl], 0.0f) << "the legs stand while striking";
}

float jointAt(const Pose& pose, Joint joint) { return pose[static_cast<size_t>(joint)]; }

bool atRest(const Pose& pose) {
  return std::all_of(pose.begin(), pose.end(), [](float f) { return f == 0.0f; });
}

// The unit viewer's moves: each leaves the rest pose somewhere in its clip; "Run" and
// "Atack_0" are the battle's own "Running" and "Attacking" at every moment.
TEST(GlModels, ViewerMovesLeaveTheRestAndReuseTheBattleClips) {
  for (const char* clip : {"Run", "Walk", "Atack_0", "Atack_1", "Atack_2", "Threaten", "GetDamage", "GetDamage_1",
                           "Die", "LookInStumik", "Idle"}) {
    bool moved = false;
    for (int i = 0; i <= 20; ++i) moved = moved || !atRest(clipPose(clip, static_cast<float>(i) / 20.0f));
    EXPECT_TRUE(moved) << clip << " never leaves the rest pose";
  }
  for (int i = 0; i <= 40; ++i) {
    const float t = static_cast<float>(i) / 40.0f;
    EXPECT_EQ(clipPose("Run", t), clipPose("Running", t)) << t;
    EXPECT_EQ(clipPose("Atack_0", t), clipPose("Attacking", t)) << t;
  }
}

// The smallest and largest angle of one joint over a clip.
std::pair<float, float> rangeOf(const char* clip, Joint joint) {
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i <= 100; ++i) {
    const float a = jointAt(clipPose(clip, static_cast<float>(i) / 100.0f), joint);
    lo = std::min(lo, a);
    hi = std::max(hi, a);
  }
  return {lo, hi};
}

TEST(GlModels, ViewerMovesReadAsWhatTheyAreCalled) {
  using J = Joint;
  // Walking is the run's stride, smaller.
  const auto walkLeg = rangeOf("Walk", J::LeftLeg), runLeg = rangeOf("Run", J::LeftLeg);
  EXPECT_GT(walkLeg.second, 0.2f);
  EXPECT_LT(walkLeg.second, runLeg.second);
  EXPECT_FLOAT_EQ(jointAt(clipPose("Walk", 0.25f), J::LeftLeg), -jointAt(clipPose("Walk", 0.25f), J::RightLeg));

  // The thrust reaches straight forward (a quarter turn) and is drawn back before it.
  const auto thrust = rangeOf("Atack_1", J::RightArm);
  EXPECT_NEAR(thrust.first, -1.5708f, 0.05f) << "not straight forward";
  EXPECT_GT(thrust.second, 0.3f) << "not drawn back first";
  // The sweep goes from far back to forward, staying below the shoulder in front.
  const auto sweep = rangeOf("Atack_2", J::RightArm);
  EXPECT_GT(sweep.second, 0.8f);
  EXPECT_LT(sweep.first, -0.6f);
  EXPECT_GT(sweep.first, -1.4f) << "a low sweep comes no higher than the shoulder";
  for (const char* move : {"Atack_1", "Atack_2", "GetDamage", "GetDamage_1", "LookInStumik"}) {
    EXPECT_TRUE(atRest(clipPose(move, 0.0f))) << move << " jumps as it starts";
    for (float f : clipPose(move, 1.0f)) EXPECT_NEAR(f, 0.0f, 1e-6f) << move << " does not end at rest";
  }

  // Threatening: the weapon high over the head the whole time, and shaking.
  const auto threat = rangeOf("Threaten", J::RightArm);
  EXPECT_LT(threat.second, -2.4f);
  EXPECT_GT(threat.second - threat.first, 0.1f) << "no shake";

  // Hit: both arms thrown back (positive), and a foot steps back.
  for (const char* hit : {"GetDamage", "GetDamage_1"}) {
    const Pose p = clipPose(hit, 0.3f);
    EXPECT_GT(jointAt(p, J::LeftArm), 0.4f) << hit;
    EXPECT_GT(jointAt(p, J::RightArm), 0.4f) << hit;
    EXPECT_GT(std::max(jointAt(p, J::LeftLeg), jointAt(p, J::RightLeg)), 0.2f) << hit;
  }
  EXPECT_NE(clipPose("GetDamage", 0.3f), clipPose("GetDamage_1", 0.3f)) << "two hits that look alike";

  // Dying: arms up, legs splayed, and the last part of the clip held still.
  const Pose dead = clipPose("Die", 1.0f);
  EXPECT_LT(jointAt(dead, J::LeftArm), -2.4f);
  EXPECT_LT(jointAt(dead, J::RightArm), -2.4f);
  EXPECT_LT(jointAt(dead, J::LeftLeg) * jointAt(dead, J::RightLeg), -0.2f) << "legs not apart";
  EXPECT_EQ(clipPose("Die", 0.8f), dead);

  // Looking at the belly: both arms forward and down, alike.
  const Pose look = clipPose("LookInStumik", 0.5f);
  EXPECT_LT(jointAt(look, J::LeftArm), -0.4f);
  EXPECT_GT(jointAt(look, J::LeftArm), -1.2f);
  EXPECT_EQ(jointAt(look, J::LeftArm), jointAt(look, J::RightArm));

  // Idle breathes: the arms move, a little, the legs stand.
  const auto breath = rangeOf("Idle", J::LeftArm);
  EXPECT_GT(breath.second - breath.first, 0.02f);
  EXPECT_LT(breath.second - breath.first, 0.2f);
  EXPECT_EQ(rangeOf("Idle", J::LeftLeg), (std::pair<float, float>{0.0f, 0.0f}));
}

TEST(GlModels, AnimatorPoseFollowsTheClipAndBlendsACrossFade) {
  Game game;
  Animator& animator = game.createObject("Unit").add<Animator>();
  ASSERT_TRUE(animator.addClip({"Running", 1.0f, true}));
  ASSERT_TRUE(animator.addClip({"Attacking", 1.0f, true}));
  for (float f : animatorPose(&animator)) EXPECT_EQ(f, 0.0f) << "no clip plays: at rest";
  for (float f : animatorPose(nullptr)) EXPECT_EQ(f, 0.0f);
  ASSERT_TRUE(animator.play("Running"));
  animator.advance(0.2f);
  const Pose running = animatorPose(&animator);
  const Pose expected = clipPose("Running", animator.normalizedTime("Running"));
  for (size_t i = 0; i < kJointCount; ++i) EXPECT_FLOAT_EQ(running[i], expected[i]);
  EXPECT_NE(running[static_cast<size_t>(Joint::LeftLeg)], 0.0f);

  ASSERT_TRUE(animator.crossFade("Attacking", 1.0f));
  animator.advance(0.4f);
  ASSERT_TRUE(animator.isFading());
  const float w = animator.blendWeight();
  ASSERT_GT(w, 0.1f);
  ASSERT_LT(w, 0.9f);
  const Pose from = clipPose("Running", animator.normalizedTime("Running"));
  const Pose to = clipPose("Attacking", animator.normalizedTime("Attacking"));
  const Pose blended = animatorPose(&animator);
  for (size_t i = 0; i < kJointCount; ++i) EXPECT_NEAR(blended[i], w * to[i] + (1.0f - w) * from[i], 1e-5f) << i;
  // Halfway through the fade the legs still stride, less than running alone.
  const size_t ll = static_cast<size_t>(Joint::LeftLeg);
  EXPECT_NE(blended[ll], 0.0f);
  EXPECT_LT(std::abs(blended[ll]), std::abs(from[ll]));
}

}  // namespace
}  // namespace outposts
