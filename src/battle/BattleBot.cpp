/*
 * Plays a battle by choosing a move and turning it into mouse taps spread over frames. When no
 * taps are left, beforeFrame lets chooseBattleMove pick a sender and a target, and plan queues the
 * taps; they are then pressed one at a time, each followed by a call that lets the button go. Each
 * queued tap carries the selection it expects, and a mismatch or a point that cannot be hit drops
 * the rest of the queue.
 */
#include "battle/BattleBot.h"

#include <algorithm>

#include "battle/baseManager.h"
#include "battle/gameManager.h"
#include "battle/globalTouchManager.h"
#include "battle/sceneGraph.h"
#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/Physics.h"

namespace outposts {

namespace {

// An aerial sender reaches every target, paths or not; a ground one needs a path between the two
// bases.
bool reaches(const Object& sender, const baseManager& senderBase, const Object& target) {
  return senderBase.baseAppliance == baseType::aerial || sceneGraph::checkPathBetweenBases(&target, &sender);
}

// The units a column from `sender` must bring to take `target`.
int32_t unitsToTake(const baseManager& sender, const baseManager& target) {
  // Unlike kinds double the cost. A garrison of 6 with fortification 2 resists with 12 against its
  // own kind and 24 against the other; for a target that is not neutral, kMargin makes that 14 or
  // 26.
  const int32_t m = sender.baseAppliance == target.baseAppliance ? 1 : 2;
  const int32_t resistance = m * target.baseCurrentPopulation * target.baseFortification;
  // A neutral garrison does not grow; the others may while the column marches.
  return resistance + (target.baseAlliance == baseSide::neutral ? 0 : BattleBot::kMargin);
}

}  // namespace

void BattleBot::beforeFrame(Game& game) {
  Input& input = game.input();
  // A tap takes two calls, the press in one and this release in the next. It comes before the
  // finish check, so a press made just before the end is still let go.
  if (buttonHeld_) {
    input.mouseButtonUp(MouseButton::Primary);
    buttonHeld_ = false;
    return;
  }
  if (game.shared<gameManager::Shared>().GameIsFinished) {
    plannedTaps_.clear();
    nextTap_ = 0;
    return;
  }
  const auto& selection = game.shared<globalTouchManager::Shared>();

  if (nextTap_ >= plannedTaps_.size()) {
    plannedTaps_.clear();
    nextTap_ = 0;
    const double now = game.clock().preciseTime();
    if (now < nextThink_) return;
    // The wait counts from this look, not from the last tap, and is set even if no move turns up,
    // so the map is not searched every frame.
    nextThink_ = now + static_cast<double>(thinkPeriod_);
    if (selection.selectedBase || selection.selectionLevel != 0) {
      // Something is still selected (a move that went wrong): clear it first.
      plannedTaps_.push_back({ObjectRef(), selection.selectedBase, selection.selectionLevel, false});
    } else if (std::optional<BattleMove> move = chooseBattleMove(game, baseSide::captured, bases_)) {
      plan(*move);
    }
    if (plannedTaps_.empty()) return;
  }

  const PlannedTap tap = plannedTaps_[nextTap_++];
  const bool asExpected = selection.selectedBase == tap.expectedSelected && selection.selectionLevel == tap.expectedLevel;
  if (!asExpected || !press(game, tap.object.get())) {
    plannedTaps_.clear();
    nextTap_ = 0;
    return;
  }
  ++taps_;
  if (tap.isOrder) ++orders_;
}

// Half the units take two taps, sender then target; all of them take three, sender, sender,
// target, which expect levels 0, 1 and 2 in turn. Only the target tap counts as an order.
void BattleBot::plan(const BattleMove& move) {
  plannedTaps_.push_back({move.sender, ObjectRef(), 0, false});
  if (move.selectionLevel == 2) plannedTaps_.push_back({move.sender, move.sender, 1, false});
  plannedTaps_.push_back({move.target, move.sender, move.selectionLevel, true});
}

std::optional<BattleMove> chooseBattleMove(Game& game, baseSide side, std::vector<Object*>& bases) {
  game.findAllWithTag("Base", bases);
  std::vector<Object*> senders;
  for (Object* object : bases) {
    const baseManager* base = object->get<baseManager>();
    if (base && base->baseAlliance == side) senders.push_back(object);
  }
  // Stable, so bases with equal populations stay in the order the tag search gave them.
  std::stable_sort(senders.begin(), senders.end(), [](const Object* a, const Object* b) {
    return a->get<baseManager>()->baseCurrentPopulation > b->get<baseManager>()->baseCurrentPopulation;
  });

  // Attack: the first sender, biggest first, that can take a base it reaches.
  for (Object* senderObject : senders) {
    const baseManager& sender = *senderObject->get<baseManager>();
    Object* best = nullptr;
    int32_t bestNeed = 0;
    for (Object* object : bases) {
      const baseManager* target = object->get<baseManager>();
      if (!target || target->baseAlliance == side || !reaches(*senderObject, sender, *object)) continue;
      const int32_t need = unitsToTake(sender, *target);
      if (!best || need < bestNeed) {
        best = object;
        bestNeed = need;
      }
    }
    if (!best) continue;
    // Both tests are strict. With a need of 10, a base of 22 sends half (11), one of 21 has a half
    // of only 10 and sends all, and one of 10 passes the turn to the next sender.
    if (sender.baseCurrentPopulation / 2 > bestNeed) return BattleMove{senderObject, best, 1};
    if (sender.baseCurrentPopulation > bestNeed) return BattleMove{senderObject, best, 2};
  }

  // Reinforce: from the biggest base that no other side's base is in reach of, to the
  // weakest base of the side's that has one in reach.
  auto frontier = [&](Object* object) {
    // Neutral bases count as another side here. An aerial base reaches everything, so it is on the
    // frontier as long as one base is not the side's.
    const baseManager& base = *object->get<baseManager>();
    return std::any_of(bases.begin(), bases.end(), [&](Object* other) {
      const baseManager* b = other->get<baseManager>();
      return b && b->baseAlliance != side && reaches(*object, base, *other);
    });
  };
  for (Object* senderObject : senders) {
    const baseManager& sender = *senderObject->get<baseManager>();
    if (sender.baseCurrentPopulation < BattleBot::kReinforceFrom || frontier(senderObject)) continue;
    Object* best = nullptr;
    for (Object* object : senders) {
      if (object == senderObject || !reaches(*senderObject, sender, *object) || !frontier(object)) continue;
      if (!best || object->get<baseManager>()->baseCurrentPopulation < best->get<baseManager>()->baseCurrentPopulation)
        best = object;
    }
    if (best) return BattleMove{senderObject, best, 2};
  }
  return std::nullopt;
}

bool BattleBot::press(Game& game, Object* object) {
  std::optional<glm::vec2> point;
  if (!object) {
    point = deactivatorPoint(game);
  } else if (const Collider* collider = object->getInChildren<Collider>()) {
    point = game.physics().worldToScreenPoint(collider->worldCenter());
    if (point) {
      const std::optional<RaycastHit> hit = game.physics().raycastFromScreen(*point);
      // An object in front would take the tap instead, so the point counts only if the ray meets
      // this object first.
      if (!hit || hit->object != object) point.reset();
    }
  }
  if (!point) return false;
  Input& input = game.input();
  input.mouseMoved(*point);
  input.mouseButtonDown(MouseButton::Primary);
  buttonHeld_ = true;
  return true;
}

std::optional<glm::vec2> BattleBot::deactivatorPoint(Game& game) {
  const Physics& physics = game.physics();
  auto hitsDeactivator = [&](glm::vec2 p) {
    const std::optional<RaycastHit> hit = physics.raycastFromScreen(p);
    return hit && hit->object && hit->object->tag() == "Deactivator";
  };
  if (Object* ground = game.findWithTag("Deactivator")) {
    if (const Collider* collider = ground->getInChildren<Collider>()) {
      std::optional<glm::vec2> centre = physics.worldToScreenPoint(collider->worldCenter());
      if (centre && hitsDeactivator(*centre)) return centre;
    }
  }
  // The centre is covered: look over the screen, row by row, for a bare patch of ground.
  const Screen& screen = game.screen();
  constexpr int kSteps = 24;
  // Starting at 1 keeps off the screen's edges: at most 23 × 23 points, the first at (80, 45) on a
  // 1920 × 1080 screen.
  for (int row = 1; row < kSteps; ++row) {
    for (int column = 1; column < kSteps; ++column) {
      const glm::vec2 p(static_cast<float>(screen.width * column) / kSteps,
                        static_cast<float>(screen.height * row) / kSteps);
      if (hitsDeactivator(p)) return p;
    }
  }
  return std::nullopt;
}

}  // namespace outposts
