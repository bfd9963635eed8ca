// globalTouchManager: the player's commands by tapping — select half or all of a base's
// units, order them to another base, clear the selection.
//
// One per battle map, on the object tagged "GlobalTouchManager". The selection lives in
// the process-wide Shared fields (read by the bases and the arrival logic) and in the
// bases' own flags. Each frame while the battle runs a new touchManager() step reads one tap.
//
// An order carries its own sender and target: the selected base gets canCreateTroops
// together with orderSender and orderTarget, so that a tap read between the order and the
// launch cannot redirect it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Game.h"
#include "platform/Object.h"

namespace outposts {

class globalTouchManager : public Component {
 public:
  struct Shared {
    ObjectRef selectionCircleTarget;
    std::vector<Object*> baseObjects;
    ObjectRef selectedBase;
    int32_t selectionLevel = 0;  // 0 none, 1 half, 2 full
    ObjectRef objectTapped;
    bool tapEnabled = false;
  };

  ObjectRef selectionCircle;  // the selection ring, set in the map

  // Where a cleared selection parks the ring, outside the map.
  static constexpr float kRingParkX = -12.0f;
  static constexpr float kRingParkY = 0.19f;
  static constexpr float kRingParkZ = 10.0f;
  // Seconds between an order and the clearing of the selection.
  static constexpr float kClearDelay = 0.02f;

  void awake() override;
  void start() override;
  void update() override;

  Step touchManager();
  void makeBaseHalfSelected();
  void makeBaseFullSelected();
  // Clears every selection; also used by the arrival logic.
  static void deactiveSelection(Game& game);
  // Lays a ring under a base: 0.05 below and 0.35 towards the screen's bottom, 1.3 times the
  // base's width and 0.6 times its depth, turned with the view (the selection ring, and the
  // ring of the base a wave heads for).
  static void placeRingUnder(Game& game, Object& ring, const Object& base);

 private:
  // Moves the ring under a tapped base of a side that can be marked.
  void moveSelectionCircle(Object& base);
};

}  // namespace outposts
