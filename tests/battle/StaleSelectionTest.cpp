// A selection kept past an attack on its base: the player selects all of a base, taps a HUD
// button (so the base is no longer the last object tapped and the attack does not clear the
// selection), an enemy column lands and thins the base, and then the order goes out. The
// column may carry only what the base still holds, and no unit appears or vanishes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../results/PresentationFixture.h"
#include "UnitCensus.h"
#include "battle/baseManager.h"
#include "battle/globalTouchManager.h"
#include "battle/troopMover.h"
#include "commanders/enemyMastermind.h"
#include "commanders/outlanderMastermind.h"
#include "scenes/MapLoader.h"

namespace outposts {
namespace {

using presentation::Battle;

// scene11: the player's base is node 1 (10 units) and reaches node 2; the enemy's is node 4.
Object& baseOfNode(Game& game, int32_t node) {
  for (Object* base : game.findAllWithTag("Base"))
    if (base->get<baseManager>()->nodeID == node) return *base;
  throw std::runtime_error("no base of node " + std::to_string(node));
}

struct Scenario {
  const char* name;
  std::vector<std::string> hudTaps;  // between the selection and the attack
};

TEST(StaleSelection, OrderAfterAnAttackSendsOnlyWhatTheBaseStillHolds) {
  const Scenario cases[] = {{"sound", {"_sound"}}, {"pause", {"pauseBtn", "_resume"}}};
  for (const Scenario& c : cases) {
    SCOPED_TRACE(c.name);
    Battle b;
    b.game.scenes().add("scene11", [](Game& g) {
      buildMapScene(g, readMapFile(std::string(OUTPOSTS_ASSET_DIR) + "/maps/scene11.json", "scene11.json"));
    });
    b.game.loadScene("scene11");
    b.frame();
    // Only the column of this test attacks, and the player's base does not grow meanwhile.
    for (const auto& o : b.game.objects()) {
      if (auto* e = o->get<enemyMastermind>()) e->setEnabled(false);
      if (auto* e = o->get<outlanderMastermind>()) e->setEnabled(false);
    }
    Object& home = baseOfNode(b.game, 1);
    Object& enemy = baseOfNode(b.game, 4);
    Object& neutral = baseOfNode(b.game, 2);
    baseManager& held = *home.get<baseManager>();
    held.baseProductionSpeed = 0.0f;
    const int64_t start = census::startingUnits(b.game);
    auto check = [&] {
      const std::string fault = census::conservationFault(b.game, start);
      EXPECT_EQ(fault, "") << "at " << b.game.clock().timeSinceLevelLoad() << " s";
      return fault.empty();
    };

    b.tap(home.name());
    b.tap(home.name());
    ASSERT_TRUE(held.isDoubleSelected);
    const int32_t selected = held.totalSelectedUnit;
    ASSERT_EQ(selected, held.baseCurrentPopulation);
    for (const std::string& button : c.hudTaps) b.tap(button);
    auto& input = b.game.shared<globalTouchManager::Shared>();
    ASSERT_FALSE(input.objectTapped.is(&home)) << "the HUD button took the tap";

    troopMover* attack = launchColumn(b.game, enemy.get<baseManager>()->troops, enemy, home, troopSide::enemy, 6);
    ASSERT_NE(attack, nullptr);
    ObjectRef column = &attack->object();
    for (int frame = 0; frame < 60 * 30 && column; ++frame) {
      b.frame();
      if (!check()) break;
    }
    ASSERT_FALSE(column) << "the attack never landed";
    ASSERT_EQ(held.baseAlliance, baseSide::captured);
    ASSERT_TRUE(held.isDoubleSelected) << "the selection outlived the attack";
    const int32_t left = held.baseCurrentPopulation;
    ASSERT_LT(left, selected);

    b.tap(neutral.name());
    b.frame();  // the base launches in its next frame step
    std::vector<Object*> sent;
    for (Object* o : b.game.findAllWithTag("Troop"))
      if (o->get<troopMover>()->startPoint.is(&home)) sent.push_back(o);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->get<troopMover>()->troopPower, left);
    EXPECT_EQ(held.baseCurrentPopulation, 0);
    EXPECT_TRUE(held.goodRetreatBonus) << "the whole garrison left";
    for (int frame = 0; frame < 30; ++frame) {
      b.frame();
      if (!check()) break;
    }
    EXPECT_EQ(held.baseCurrentPopulation, 0) << "an emptied base is not refilled from nothing";
  }
}

}  // namespace
}  // namespace outposts
