// globalTouchManager: the commands of the battle by tapping — select half or all of a base's
// units, order them to another base, clear the selection — for the player of one screen and
// for every seat of a network match, by one set of rules.
//
// One per battle map, on the object tagged "GlobalTouchManager". In single play each frame
// while the battle runs a new touchManager() step reads one tap of the screen and plays it
// for the player's side. In a network match a tap of this screen does not act: it becomes
// a command of the local seat (a base by its node ID, or the ground) in the SeatOutbox, and
// every seat's commands of the frame (Input::seatCommands) act when they come back, each as a
// tap of that seat on that object, for that seat's side: "a player base" of the rules is a
// base of the seat's side, so no seat can select or order another side's bases.
//
// The player's selection lives in the process-wide Shared fields (read by the bases and the
// arrival logic); in a match seats 1 and 2 keep theirs in SeatSelections. The selection
// flags themselves are the bases'. An order carries its own sender, target and side: the
// selected base gets canCreateTroops together with orderSender, orderTarget and orderSide,
// so that a tap read between the order and the launch cannot redirect it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/SeatPlayers.h"
#include "platform/Component.h"
#include "platform/Game.h"
#include "platform/GroundView.h"
#include "platform/Object.h"
#include "platform/SeatCommand.h"

namespace outposts {

class globalTouchManager : public Component, public FollowsView {
 public:
  // What one seat has selected and last tapped.
  struct Selection {
    ObjectRef selectionCircleTarget;
    ObjectRef selectedBase;
    int32_t selectionLevel = 0;  // 0 none, 1 half, 2 full
    ObjectRef objectTapped;
  };
  // The player's selection (seat 0; in single play the only one) and the input's own fields.
  struct Shared : Selection {
    std::vector<Object*> baseObjects;
    bool tapEnabled = false;
  };
  // The selections of the other seats of a network match (entry 0 is not used: seat 0's is
  // Shared).
  struct SeatSelections {
    std::array<Selection, kPlayingSeats> seats;
  };

  ObjectRef selectionCircle;  // the selection ring, set in the map; it marks the player's taps
  // A floating text (globalTextMeshManager) shown at a base the selected one has no route
  // to, when the screen's own player taps it; "No route" unless the template says else.
  Prefab noRouteText;
  std::string noRouteWords = "No route";
  static constexpr float kNoRouteLift = 0.7f;  // world units above the base it starts

  // Where a cleared selection parks the ring, outside the map.
  static constexpr float kRingParkX = -12.0f;
  static constexpr float kRingParkY = 0.19f;
  static constexpr float kRingParkZ = 10.0f;
  // Seconds between an order and the clearing of the selection.
  static constexpr float kClearDelay = 0.02f;
  // The game speeds a Speed command may choose: 1 to this many times.
  static constexpr int32_t kMostGameSpeed = 4;

  void awake() override;
  void start() override;
  void update() override;
  // The view turned (a screen held upright, or no longer): the ring is laid under its base
  // again, turned with the view.
  void viewChanged() override;

  // Reads one tap of the screen and plays it for the player (single play).
  Step touchManager();
  // Plays one seat command now: a tap of `command.seat` on the base of that node ID or on
  // the ground, or a game speed. Leave and Join are the seats' business (SeatPlayers.h).
  // Commands that name no base, no seat or an unknown speed do nothing.
  void runSeatCommand(const SeatCommand& command);

  void makeBaseHalfSelected(int seat = kPlayerSeat);
  void makeBaseFullSelected(int seat = kPlayerSeat);
  // Clears every selection; in single play also what the arrival logic uses.
  static void deactiveSelection(Game& game);
  // Clears one seat's selection: in single play every selection, in a match only the
  // base that seat selected and the neighbours it highlighted.
  static void deactiveSelection(Game& game, int seat);
  // An attack on `base` clears the selection of every seat whose last tap was that base.
  // Returns whether one was cleared.
  static bool deactiveSelectionsThatTapped(Game& game, const Object& base);

  // The selection of a seat (0 to 2).
  static Selection& selectionOf(Game& game, int seat);
  // Lays a ring under a base: 0.05 below and 0.35 towards the screen's bottom, 1.3 times the
  // base's width and 0.6 times its depth, turned with the view (the selection ring, and the
  // ring of the base a wave heads for).
  static void placeRingUnder(Game& game, Object& ring, const Object& base);

 private:
  // One seat's tap on `tapped` by the rules; true when it placed an order, whose selection
  // the caller clears kClearDelay later.
  bool tapObject(int seat, Object& tapped);
  // The floating text of a refused order, at the tapped base, on the tapping seat's screen.
  void showNoRoute(int seat, const Object& tapped);
  Step seatTap(int seat, ObjectRef tapped);
  void select(int seat, int32_t level);
  // Moves the seat's ring under a tapped base of a side that can be marked.
  void moveSelectionCircle(int seat, Object& base);
  // This screen's tap, as a command of the local seat for the match.
  void sendLocalTap();
  Object* baseWithNode(int32_t nodeID) const;
};

}  // namespace outposts
