/*
 * Holds the stateless pieces of a commander's move: sorting bases by side, choosing a sender,
 * finding population extremes, sizing the column and launching it. A population list runs parallel
 * to its object list, so an index found in one fits the other only while both are filled in the
 * same order. Random draws come from the caller's generator, so their number and order affect
 * later results too.
 */
#include "commanders/MoveSearch.h"

#include <cstdio>

#include "battle/troopMover.h"

namespace outposts::moveSearch {

namespace {

// Population arithmetic is in 32-bit floats, back to units by truncation toward zero.
int32_t truncated(float units) { return static_cast<int32_t>(units); }

}  // namespace

glm::vec2 findMinInArray(const std::vector<int32_t>& _populationArray) {
  float minimum = 1000000.0f;
  int32_t index = -1;
  for (size_t i = 0; i < _populationArray.size(); ++i) {
    const auto value = static_cast<float>(_populationArray[i]);
    // Strictly below the starting 1000000, so a list holding only larger or equal values gives
    // index -1, as an empty one does.
    if (value < minimum) {
      minimum = value;
      index = static_cast<int32_t>(i);
    }
  }
  return {minimum, static_cast<float>(index)};
}

glm::vec2 findMaxInArray(const std::vector<int32_t>& _populationArray) {
  float maximum = 0.0f;
  int32_t index = -1;
  for (size_t i = 0; i < _populationArray.size(); ++i) {
    const auto value = static_cast<float>(_populationArray[i]);
    // Starting at 0 with >= lets a population of 0 qualify: {3, 7, 7} gives (7, 2), {0} gives (0,
    // 0).
    if (value >= maximum) {
      maximum = value;
      index = static_cast<int32_t>(i);
    }
  }
  return {maximum, static_cast<float>(index)};
}

Object* entryAt(const std::vector<Object*>& list, glm::vec2 extreme) {
  const auto index = static_cast<int32_t>(extreme.y);
  // Catches the -1 of an empty search before the cast to size_t would make it huge.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)];
}

Object* findObjectFromNodeID(const std::vector<Object*>& bases, int32_t _nodeID) {
  Object* found = nullptr;
  for (Object* base : bases) {
    const baseManager* node = base ? base->get<baseManager>() : nullptr;
    if (node && node->nodeID == _nodeID) found = base;
  }
  return found;
}

// `sideBases` must hold no null, and at least one base, since the wild choice indexes it.
Object* chooseSender(const std::vector<Object*>& sideBases, float wildChance, Random& random) {
  Object* best = nullptr;
  int32_t bestPopulation = 0;
  for (Object* base : sideBases) {
    const baseManager* node = base->get<baseManager>();
    if (node && node->baseCurrentPopulation >= bestPopulation) {
      best = base;
      bestPopulation = node->baseCurrentPopulation;
    }
  }
  if (random.fraction() < wildChance)
    best = sideBases[static_cast<size_t>(random.range(0, static_cast<int32_t>(sideBases.size())))];
  return best;
}

Units enemyUnits(int32_t P, int32_t D, baseSide targetSide, Random& random) {
  const auto p = static_cast<float>(P);
  // Tested first, as D divides below.
  if (D == 0 || targetSide == baseSide::enemy) return {false, truncated(p * 0.75f)};
  // Whole-number ratio: 30 against 8 gives 3, so the enemy sends 30 / 1.3 to 30 / 1.5, that is 20
  // to 23 units.
  const int32_t q = P / D;
  if (q >= 4) return {false, truncated(p / random.range(1.5f, 2.5f))};
  if (q >= 2) return {false, truncated(p / random.range(1.3f, 1.5f))};
  if (q == 1) return {false, truncated(p * 0.75f)};
  // Here the target outnumbers the sender: 12 against 15 sends 10 three times in ten, otherwise
  // waits.
  if (random.fraction() < 0.3f) return {false, truncated(p * 0.9f)};
  return {true, 0};
}

Units outlanderUnits(int32_t P, int32_t D, baseSide targetSide, Random& random) {
  if (D == 0 || targetSide == baseSide::outlander) return {false, P};
  const int32_t q = P / D;
  if (q >= 4) return {false, P / 2};
  // 30 against 10 sends 21, the fraction of 21.4 being dropped.
  if (q >= 2) return {false, truncated(static_cast<float>(P) / 1.4f)};
  if (q == 1) return {false, P};
  if (random.fraction() < 0.3f) return {false, P};
  return {true, 0};
}

std::string pairText(glm::vec2 pair) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(pair.x), static_cast<double>(pair.y));
  return text;
}

std::string timeText(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(seconds));
  return text;
}

std::string objectText(const Object* object) {
  if (!object) return "none";
  return object->name() + " (Base)";
}

// `bases` must not be one of the four output lists, which are emptied before it is read. A null
// entry or one without a baseManager lands in none of them.
void countBySide(const std::vector<Object*>& bases, std::vector<Object*>& neutral, std::vector<Object*>& enemy,
                 std::vector<Object*>& outlander, std::vector<Object*>& player) {
  neutral.clear();
  enemy.clear();
  outlander.clear();
  player.clear();
  for (Object* base : bases) {
    const baseManager* node = base ? base->get<baseManager>() : nullptr;
    if (!node) continue;
    switch (node->baseAlliance) {
      case baseSide::neutral: neutral.push_back(base); break;
      case baseSide::enemy: enemy.push_back(base); break;
      case baseSide::outlander: outlander.push_back(base); break;
      case baseSide::captured: player.push_back(base); break;
    }
  }
}

void attackOrder(Game& game, const Prefab& troops, const ObjectRef& from, const ObjectRef& to, troopSide side,
                 int32_t attackPower) {
  // Logged before the checks, so an order that launches nothing still leaves its line.
  game.log("Attack at (" + timeText(game.clock().time()) + ") with (" + std::to_string(attackPower) + ") Unit");
  if (attackPower <= 0) return;
  Object* sender = from.get();
  Object* target = to.get();
  if (!sender || !target) return;
  launchColumn(game, troops, *sender, *target, side, attackPower);
}

}  // namespace outposts::moveSearch
