// MoveSearch: what the enemy and outlander commanders have in common when they look for a
// move — the extremes of a population list, the base of a node ID, the choice of a sender,
// the sorting of the sender's neighbours by side, the number of units each side sends, and
// the text forms of their diagnostic lines.
//
// The two commanders keep their own fields (in the order and with the names the game's
// data uses); the neighbour sorting is a template over either of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/BattleTypes.h"
#include "battle/baseManager.h"
#include "platform/Game.h"
#include "platform/Object.h"
#include "platform/Random.h"

namespace outposts::moveSearch {

// The line a commander writes when it holds its units back for a cycle.
inline constexpr const char* kWaitLine = "I WANT TO WAIT ANOTHER TURN, for a better oppertunity ;)";

// An extreme of a population list: x the value, y the index of its entry (−1 when none).
// Smallest value; the first of equal values wins. An empty list gives (1000000, −1).
glm::vec2 findMinInArray(const std::vector<int32_t>& _populationArray);
// Largest value; the last of equal values wins. An empty list gives (0, −1).
glm::vec2 findMaxInArray(const std::vector<int32_t>& _populationArray);
// The entry of `list` at the extreme's index (truncated); null when out of range.
Object* entryAt(const std::vector<Object*>& list, glm::vec2 extreme);

// The last base of `bases`, in order, whose node ID is `_nodeID`; null when none.
Object* findObjectFromNodeID(const std::vector<Object*>& bases, int32_t _nodeID);

// The sender among one side's bases: the one with the most units (the last among equals,
// 0 units qualify); then, with one random fraction below `wildChance`, a base at a random
// index instead. Draws: the fraction, then the index only when the wild choice fires.
Object* chooseSender(const std::vector<Object*>& sideBases, float wildChance, Random& random);

// How many units a commander sends, or that it waits for a better moment.
struct Units {
  bool wait = false;
  int32_t n = 0;
};
// The enemy: P the sender's population, D the target's. Draws u (q 2 or more) or the
// 0.3 fraction (q 0), or nothing.
Units enemyUnits(int32_t P, int32_t D, baseSide targetSide, Random& random);
// The outlanders: draws only the 0.3 fraction, and only for q 0.
Units outlanderUnits(int32_t P, int32_t D, baseSide targetSide, Random& random);

// "(x, y)" with one decimal each: "(3.0, 1.0)".
std::string pairText(glm::vec2 pair);
// Game time in the "Attack at (" line: decimal, up to seven significant digits.
std::string timeText(float seconds);

// The attack order of either commander: the log line, then (for a positive number of
// units) a column from the chosen base to the target, if both are still there.
void attackOrder(Game& game, const Prefab& troops, const ObjectRef& from, const ObjectRef& to, troopSide side,
                 int32_t attackPower);
// The text form of a base object: its name and kind, "none" for no object.
std::string objectText(const Object* object);

// Steps 5 to 10 of the search, on the commander `c` (either commander): the sender's reach,
// its neighbours and their populations, the neighbours of each side with their node IDs and
// populations, the four minimums. Node IDs that name no base are passed over.
template <class Commander>
void sortNeighbours(Commander& c, baseManager& sender, const std::vector<Object*>& bases) {
  c.choosedBaseForActionsNeighboursNodeID = &sender.nodesInReach;
  c.choosedBaseForActionsNeighbours.clear();
  c.choosedBaseForActionsNeighboursPopulation.clear();
  c.neutralNeighbours.clear();
  c.neutralNeighboursNodeID.clear();
  c.neutralNeighboursPopulation.clear();
  c.playerNeighbours.clear();
  c.playerNeighboursNodeID.clear();
  c.playerNeighboursPopulation.clear();
  c.enemyNeighbours.clear();
  c.enemyNeighboursNodeID.clear();
  c.enemyNeighboursPopulation.clear();
  c.outlanderNeighbours.clear();
  c.outlanderNeighboursNodeID.clear();
  c.outlanderNeighboursPopulation.clear();
  c.destinationBaseToSalute = ObjectRef();

  for (int32_t id : sender.nodesInReach) {
    Object* neighbour = findObjectFromNodeID(bases, id);
    if (neighbour && neighbour->get<baseManager>()) c.choosedBaseForActionsNeighbours.push_back(neighbour);
  }
  for (Object* neighbour : c.choosedBaseForActionsNeighbours)
    c.choosedBaseForActionsNeighboursPopulation.push_back(neighbour->get<baseManager>()->baseCurrentPopulation);
  for (Object* neighbour : c.choosedBaseForActionsNeighbours) {
    const baseManager& base = *neighbour->get<baseManager>();
    auto file = [&](std::vector<Object*>& objects, std::vector<int32_t>& ids, std::vector<int32_t>& populations) {
      objects.push_back(neighbour);
      populations.push_back(base.baseCurrentPopulation);
      ids.push_back(base.nodeID);
    };
    switch (base.baseAlliance) {
      case baseSide::neutral:
        file(c.neutralNeighbours, c.neutralNeighboursNodeID, c.neutralNeighboursPopulation);
        break;
      case baseSide::enemy:
        file(c.enemyNeighbours, c.enemyNeighboursNodeID, c.enemyNeighboursPopulation);
        break;
      case baseSide::outlander:
        file(c.outlanderNeighbours, c.outlanderNeighboursNodeID, c.outlanderNeighboursPopulation);
        break;
      case baseSide::captured:
        file(c.playerNeighbours, c.playerNeighboursNodeID, c.playerNeighboursPopulation);
        break;
    }
  }
  c.minimumNeutralPopulation = findMinInArray(c.neutralNeighboursPopulation);
  c.minimumEnemyPopulation = findMinInArray(c.enemyNeighboursPopulation);
  c.minimumOutlanderPopulation = findMinInArray(c.outlanderNeighboursPopulation);
  c.minimumPlayerPopulation = findMinInArray(c.playerNeighboursPopulation);
}

// Steps 1 and 2 of the status count: each base of `bases`, in order, into the list of its
// side. Lists are cleared first and refilled in place.
void countBySide(const std::vector<Object*>& bases, std::vector<Object*>& neutral, std::vector<Object*>& enemy,
                 std::vector<Object*>& outlander, std::vector<Object*>& player);

}  // namespace outposts::moveSearch
