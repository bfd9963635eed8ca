// sceneGraph: the battle map's registry of bases and its graph queries.
//
// One per battle map. At creation it takes every object tagged "Base", in the scene's
// creation order, into the process-wide Shared::basesInTheScene, which stays valid until
// the map is left (bases are never added or removed during a battle).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace outposts {

class Game;
class Object;

class sceneGraph : public Component {
 public:
  struct Shared {
    std::vector<Object*> basesInTheScene;
  };

  void awake() override;

  // The base object carrying that node ID: the last one in registry order; null if none.
  static Object* findObjectFromNodeID(Game& game, int32_t _nodeID);
  // The sender lists the receiver's node ID among its nodesInReach (receiver first).
  static bool checkPathBetweenBases(const Object* _recieverBase, const Object* _senderBase);
  // Sets isHighlighted on every base that the given base lists, in list order.
  static void highlightNeighbours(Game& game, const Object* _selectedBase);
  // Writes the name of every registered base to the engine log, one line each.
  static void debugBases(Game& game);
};

}  // namespace outposts
