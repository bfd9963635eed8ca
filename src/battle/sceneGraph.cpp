/*
 * Keeps the list of a map's bases and answers questions about their links by scanning it from end
 * to end. Links are directed: a base holds the node IDs it reaches, so one base may reach another
 * that does not reach it. Null objects and objects without a baseManager count as no base.
 */
#include "battle/sceneGraph.h"

#include <algorithm>

#include "battle/baseManager.h"
#include "platform/Game.h"
#include "platform/Object.h"

namespace outposts {

void sceneGraph::awake() { game().findAllWithTag("Base", game().shared<Shared>().basesInTheScene); }

Object* sceneGraph::findObjectFromNodeID(Game& game, int32_t _nodeID) {
  Object* found = nullptr;
  for (Object* base : game.shared<Shared>().basesInTheScene) {
    const baseManager* node = base ? base->get<baseManager>() : nullptr;
    if (node && node->nodeID == _nodeID) found = base;  // duplicates: the later one wins
  }
  return found;
}

bool sceneGraph::checkPathBetweenBases(const Object* _recieverBase, const Object* _senderBase) {
  const baseManager* receiver = _recieverBase ? _recieverBase->get<baseManager>() : nullptr;
  const baseManager* sender = _senderBase ? _senderBase->get<baseManager>() : nullptr;
  if (!receiver || !sender) return false;
  const auto& reach = sender->nodesInReach;
  return std::find(reach.begin(), reach.end(), receiver->nodeID) != reach.end();
}

// Flags are only set here, so those of an earlier selection stay up until other code takes them
// down. An ID that no base carries is passed over.
void sceneGraph::highlightNeighbours(Game& game, const Object* _selectedBase) {
  const baseManager* selected = _selectedBase ? _selectedBase->get<baseManager>() : nullptr;
  if (!selected) return;
  for (int32_t id : selected->nodesInReach) {
    Object* neighbour = findObjectFromNodeID(game, id);
    if (baseManager* node = neighbour ? neighbour->get<baseManager>() : nullptr) node->isHighlighted = true;
  }
}

void sceneGraph::debugBases(Game& game) {
  for (Object* base : game.shared<Shared>().basesInTheScene)
    if (base) game.log(base->name());
}

}  // namespace outposts
