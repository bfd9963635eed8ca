// Clear targets in a conquest battle: while a base is selected, each base it can send to
// wears a ring beside the pulse the rules give it, and a tap on a base it cannot reach says
// so where the player looked. Both are one screen's pictures: the battle plays the same
// with them as without.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "../results/PresentationFixture.h"
#include "battle/baseManager.h"
#include "battle/globalTextMeshManager.h"
#include "battle/globalTouchManager.h"
#include "platform/Camera.h"
#include "platform/GroundView.h"
#include "platform/Render.h"
#include "platform/StateDigest.h"
#include "scenes/MapLoader.h"

namespace outposts {
namespace {

using presentation::Battle;

class ClearTargets : public testing::Test {
 protected:
  void SetUp() override { open(b); }

  static void open(Battle& battle) {
    battle.game.screen() = Screen{1280, 720};
    registerMapScenes(battle.game.scenes(), std::string(OUTPOSTS_ASSET_DIR) + "/maps");
    battle.game.loadScene("scene11");
    battle.frame();
    ASSERT_EQ(battle.game.activeSceneName(), "scene11");
  }

  static Object& base(Battle& battle, int32_t node) {
    for (Object* o : battle.game.findAllWithTag("Base"))
      if (baseManager* m = o->get<baseManager>(); m && m->nodeID == node) return *o;
    throw std::runtime_error("no base " + std::to_string(node));
  }
  Object& base(int32_t node) { return base(b, node); }
  static void tapBase(Battle& battle, int32_t node) { battle.tap(base(battle, node).name()); }

  bool marked(int32_t node) {
    const Object* ring = base(node).findChild("reachMark");
    return ring && ring->activeInHierarchy();
  }

  std::vector<Object*> noRouteTexts() {
    std::vector<Object*> found;
    for (const auto& o : b.game.objects())
      if (o->name() == "NoRouteText" && !o->isRemoved()) found.push_back(o.get());
    return found;
  }

  Battle b;
};

// scene11: the player's ground base 1 reaches bases 2 and 3; the enemy's 4 and the aerial
// neutral 5 are out of its reach.
TEST_F(ClearTargets, TheBasesASelectionReachesWearARingBesideTheirPulse) {
  for (int32_t node : {1, 2, 3, 4, 5}) EXPECT_FALSE(marked(node)) << node << " before any selection";
  tapBase(b, 1);
  b.frame();  // the bases pulse from their next frame on
  struct Expect {
    int32_t node;
    bool reached;
  };
  for (const Expect& e : {Expect{1, false}, {2, true}, {3, true}, {4, false}, {5, false}}) {
    SCOPED_TRACE("base " + std::to_string(e.node));
    EXPECT_EQ(marked(e.node), e.reached);
    // The pulse stays as the rules give it: the alpha of the base's own material.
    const float phase = b.game.clock().time() / 1.2f;
    const float pulse = 1.0f - std::abs(phase - std::floor(phase) - 0.5f);
    EXPECT_FLOAT_EQ(base(e.node).get<Renderer>()->material.color.a, e.reached ? pulse : 1.0f);
  }
  tapBase(b, 1);  // the full selection reaches the same bases
  EXPECT_TRUE(marked(2));
  EXPECT_TRUE(marked(3));

  tapBase(b, 2);  // the order: the selection clears 0.02 s later, and with it the rings
  b.frames(3);
  for (int32_t node : {1, 2, 3, 4, 5}) EXPECT_FALSE(marked(node)) << node << " after the order";
}

TEST_F(ClearTargets, ATapOnABaseOutOfReachSaysNoRouteThereAndFadesAway) {
  tapBase(b, 1);
  tapBase(b, 5);
  b.frame();  // the text starts
  const std::vector<Object*> texts = noRouteTexts();
  ASSERT_EQ(texts.size(), 1u);
  const Object& text = *texts.front();
  EXPECT_EQ(text.get<TextMesh>()->text, "No route");
  const glm::vec3 at = base(5).position();
  EXPECT_NEAR(text.position().x, at.x, 1e-4f);
  EXPECT_GT(text.position().z, at.z) << "it starts above the base's counter, not on it";
  EXPECT_LT(text.position().z, at.z + 1.0f);
  // The rules' own line and clearing are as they were.
  EXPECT_FALSE(marked(2)) << "the refused order cleared the selection";
  b.seconds(4.1);
  EXPECT_TRUE(noRouteTexts().empty()) << "still there after its lifetime";

  // Orders that go and taps with nothing selected say nothing.
  tapBase(b, 5);
  tapBase(b, 1);
  tapBase(b, 2);
  EXPECT_TRUE(noRouteTexts().empty());
}

// On a screen held upright the view is turned a quarter, and the text with it: it reads
// upright and starts towards the screen's top from the base.
TEST(ClearTargetsUpright, TheNoRouteTextReadsUprightOnATurnedView) {
  Battle b;
  b.game.screen() = Screen{720, 1280};
  registerMapScenes(b.game.scenes(), std::string(OUTPOSTS_ASSET_DIR) + "/maps");
  b.game.loadScene("scene11");
  b.frame();
  const GroundView view = groundViewOf(*Camera::main(b.game));
  ASSERT_GT(std::abs(view.up().x), 0.99f) << "the view is not turned";
  auto baseOf = [&](int32_t node) -> Object& {
    for (Object* o : b.game.findAllWithTag("Base"))
      if (o->get<baseManager>()->nodeID == node) return *o;
    throw std::runtime_error("no base");
  };
  b.tap(baseOf(1).name());
  b.tap(baseOf(5).name());
  b.frame();
  const Object* text = b.game.find("NoRouteText");
  ASSERT_NE(text, nullptr);
  const glm::vec3 tops = text->rotation() * glm::vec3(0.0f, 1.0f, 0.0f);  // its letters' tops
  const glm::vec3 reading = text->rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  EXPECT_GT(glm::dot(tops, view.up()), 0.99f);
  EXPECT_GT(glm::dot(reading, view.right()), 0.99f);
  EXPECT_GT(glm::dot(text->position() - baseOf(5).position(), view.up()), 0.5f);
}

// The same taps with and without the rings and the floating text give the same battle.
TEST_F(ClearTargets, TheRingsAndTheFloatingTextLeaveTheBattlesStateAsItWas) {
  Battle bare;
  open(bare);
  bare.game.find("GlobalTouchManager")->get<globalTouchManager>()->noRouteText = Prefab{};
  for (Object* ring : bare.game.findAllWithTag("Base")) bare.game.remove(*ring->findChild("reachMark"));
  bare.frame();
  b.frame();
  for (Battle* battle : {&b, &bare}) {
    tapBase(*battle, 1);
    tapBase(*battle, 5);  // refused: "No route" in one of them only
    tapBase(*battle, 1);
    battle->frames(30);
  }
  ASSERT_EQ(noRouteTexts().size(), 1u);
  EXPECT_EQ(stateDigest(b.game), stateDigest(bare.game));
}

}  // namespace
}  // namespace outposts
