// The castle battle's models as the art layer builds them, read without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "art/Models.h"

namespace outposts {
namespace {

const std::vector<std::string> kUnits = {"knight", "spearman", "archer", "axeman"};

std::vector<std::string> allNames() {
  std::vector<std::string> names;
  for (const std::string& u : kUnits) {
    names.push_back("model/" + u);
    names.push_back("model/enemy_" + u);
  }
  for (const char* n : {"model/wall", "model/tower", "model/gate", "model/arrow", "model/marker", "model/stone"})
    names.push_back(n);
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

TEST(Models, KnowsTheCastleModelsAndNothingElse) {
  for (const std::string& name : allNames()) {
    EXPECT_TRUE(modelExists(name)) << name;
    EXPECT_NE(buildModel(name), nullptr) << name;
  }
  for (const char* other : {"quad", "ring", "bar", "model/", "model/dragon", "model/enemy_wall", "knight",
                            "model/knight2"}) {
    EXPECT_FALSE(modelExists(other)) << other;
    EXPECT_EQ(buildModel(other), nullptr) << other;
  }
  ModelCache store;
  const Model* first = store.find("model/tower");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(store.find("model/tower"), first) << "made again rather than kept";
  EXPECT_EQ(store.find("quad"), nullptr);
}

TEST(Models, FacesAreWholeTrianglesWithOutwardUnitNormals) {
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

TEST(Models, UnitsStandOnTheGroundAboutOnePointEightTall) {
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

TEST(Models, WeaponsReadAtAGlanceAndPointForward) {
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
  // The stone: a lump about 0.6 across every way, about its middle, so that it flies where
  // its object is.
  const Bounds stone = boundsOf(*buildModel("model/stone"));
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_GT(stone.hi[axis] - stone.lo[axis], 0.5f) << axis;
    EXPECT_LT(stone.hi[axis] - stone.lo[axis], 0.7f) << axis;
    EXPECT_NEAR(stone.hi[axis] + stone.lo[axis], 0.0f, 0.1f) << axis;
  }
}

TEST(Models, PlayerUnitsAreBlueAndEnemiesRed) {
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

// Which cells of a grid over a view of the model its faces cover: `across` and `up` pick
// the view's axes (0 x, 1 y, 2 z), over lo..hi of each.
std::vector<bool> outline(const Model& model, int across, int up, glm::vec2 lo, glm::vec2 hi) {
  constexpr int kCells = 48, kSamples = 12;
  std::vector<bool> cells(kCells * kCells, false);
  for (const ModelPart& part : model.parts)
    for (size_t i = 0; i + 2 < part.triangles.size(); i += 3)
      for (int a = 0; a <= kSamples; ++a)
        for (int b = 0; a + b <= kSamples; ++b) {
          const float u = static_cast<float>(a) / kSamples, v = static_cast<float>(b) / kSamples;
          const glm::vec3 p = part.triangles[i].position * (1.0f - u - v) + part.triangles[i + 1].position * u +
                              part.triangles[i + 2].position * v;
          const int cx = static_cast<int>((p[across] - lo.x) / (hi.x - lo.x) * kCells);
          const int cy = static_cast<int>((p[up] - lo.y) / (hi.y - lo.y) * kCells);
          if (cx >= 0 && cy >= 0 && cx < kCells && cy < kCells) cells[static_cast<size_t>(cy * kCells + cx)] = true;
        }
  return cells;
}

// The share of two outlines' covered cells that only one of them covers.
float outlineDifference(const std::vector<bool>& a, const std::vector<bool>& b) {
  int either = 0, one = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    either += a[i] || b[i];
    one += a[i] != b[i];
  }
  return either ? static_cast<float>(one) / static_cast<float>(either) : 0.0f;
}

TEST(Models, EachKindHasAnOutlineOfItsOwn) {
  // Seen from the front (x across, y up) and from above (x across, z up), two kinds differ
  // in at least a fifth of what either covers in one of those views.
  std::vector<std::vector<bool>> front, above;
  for (const std::string& unit : kUnits) {
    const auto model = buildModel("model/" + unit);
    front.push_back(outline(*model, 0, 1, {-0.8f, 0.0f}, {0.8f, 2.7f}));
    above.push_back(outline(*model, 0, 2, {-0.8f, -0.8f}, {0.8f, 1.0f}));
  }
  for (size_t i = 0; i < kUnits.size(); ++i)
    for (size_t j = i + 1; j < kUnits.size(); ++j) {
      const float apart = std::max(outlineDifference(front[i], front[j]), outlineDifference(above[i], above[j]));
      EXPECT_GT(apart, 0.2f) << kUnits[i] << " and " << kUnits[j] << " look alike";
    }
}

TEST(Models, EveryUnitShowsItsSidesColourFromBehindAndInFront) {
  // The share of the surface facing a camera high behind the unit (as the player sees their
  // own) or high in front of it (the enemy's), in the side's blue or red.
  for (const std::string& unit : kUnits)
    for (bool enemy : {false, true}) {
      const auto model = buildModel(enemy ? "model/enemy_" + unit : "model/" + unit);
      for (const glm::vec3 towardsCamera : {glm::vec3(0.0f, 0.7f, -0.7f), glm::vec3(0.0f, 0.7f, 0.7f)}) {
        float side = 0.0f, seen = 0.0f;
        for (const ModelPart& part : model->parts)
          for (size_t i = 0; i + 2 < part.triangles.size(); i += 3) {
            const ModelVertex& a = part.triangles[i];
            const float facing = glm::dot(a.normal, towardsCamera);
            if (facing <= 0.0f) continue;
            const float area = 0.5f * glm::length(glm::cross(part.triangles[i + 1].position - a.position,
                                                            part.triangles[i + 2].position - a.position)) * facing;
            seen += area;
            const glm::vec4 c = a.color;
            if (enemy ? c.r > c.b + 0.25f && c.r > c.g + 0.25f : c.b > c.r + 0.25f) side += area;
          }
        EXPECT_GT(side / seen, 0.35f) << (enemy ? "enemy " : "") << unit << " seen towards " << towardsCamera.z;
      }
    }
}

TEST(Models, UnitsAreDrawnLargerThanTheirColliderAndNothingElseIs) {
  for (const std::string& name : allNames()) {
    const auto model = buildModel(name);
    if (model->figure) {
      EXPECT_GE(model->drawScale, 2.5f) << name << " would be lost on the field";
    } else {
      EXPECT_EQ(model->drawScale, 1.0f) << name << ": castle parts and props keep their size";
    }
  }
}

TEST(Models, TowerIsCrenellatedAndTallerThanTheWall) {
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

}  // namespace
}  // namespace outposts
