#include "scenes/BattleScenario.h"

#include "battle/BattleTypes.h"
#include "battle/UnitLedger.h"
#include "battle/baseManager.h"
#include "battle/pathManager.h"
#include "battle/troopMover.h"
#include "platform/Game.h"
#include "platform/SceneCatalogue.h"

namespace outposts {

namespace {

constexpr double kFirstFrameSeconds = 1.0 / 60.0;

}  // namespace

std::string openBattle(Game& game, std::string_view scene) {
  const std::string name(scene);
  if (std::string missing = game.scenes().whyMissing(scene); !missing.empty()) return missing;
  // The scene's own check first: its message says what is wrong, where the refused load
  // would only leave the old scene active.
  if (std::string fault = game.scenes().checkScene(game, scene); !fault.empty()) return fault;
  game.loadScene(scene);
  game.tick(kFirstFrameSeconds);
  if (game.activeSceneName() != name) return "the scene \"" + name + "\" could not be loaded";
  if (!game.findWithTag("Base")) return "the scene \"" + name + "\" is no conquest battle: it has no bases";
  return "";
}

int MarchingColumns::keepMarching(Game& game) {
  if (!routesStand()) findRoutes(game);
  if (routes_.empty()) return 0;
  game.findAllWithTag("Troop", found_);
  int marching = static_cast<int>(found_.size());
  // One try per missing column: a launch that fails is not tried again until the next call.
  for (int i = marching; i < count_; ++i)
    if (send(game, routes_[next_++ % routes_.size()])) ++marching;
  return marching;
}

// Bases are never removed during a battle: a sender that is gone means the scene changed.
bool MarchingColumns::routesStand() const { return !routes_.empty() && routes_.front().sender; }

void MarchingColumns::findRoutes(Game& game) {
  routes_.clear();
  next_ = 0;
  const std::vector<Object*> bases = game.findAllWithTag("Base");
  for (Object* sender : bases) {
    const baseManager* from = sender->get<baseManager>();
    if (!from) continue;
    for (const ObjectRef& ref : from->pathsToNodesInReach) {
      const pathManager* route = ref ? ref->get<pathManager>() : nullptr;
      if (!route) continue;
      for (Object* target : bases)
        if (const baseManager* to = target->get<baseManager>(); to && to->nodeID == route->toNodeID)
          routes_.push_back({sender, target});
    }
  }
}

bool MarchingColumns::send(Game& game, const Route& route) {
  Object* sender = route.sender.get();
  Object* target = route.target.get();
  baseManager* from = sender ? sender->get<baseManager>() : nullptr;
  if (!from || !target) return false;
  if (from->baseCurrentPopulation < kMeasuringColumnUnits) {
    // The run's own reserve: the launch then takes units the base really holds.
    game.shared<UnitLedger>().broughtIn += kMeasuringColumnUnits - from->baseCurrentPopulation;
    from->baseCurrentPopulation = kMeasuringColumnUnits;
  }
  if (!launchColumn(game, from->troops, *sender, *target, troopSideOf(from->baseAlliance), kMeasuringColumnUnits))
    return false;
  ++launched_;
  return true;
}

}  // namespace outposts
