// seatView: what this peer's screen shows of a network match — its own seat's side as the
// player's side of single play, and the player's side as that seat's side would look.
//
// Made by the map loader in a network match only, after the bases, the ring and the command
// input. Every peer plays one battle and its objects must stay the same on all of them, so
// the view draws on objects of its own screen (Object::perScreen, left out of the state
// digest): at its creation it hides every base's own disc (alike on every peer) and puts a
// look of the screen's over it, and it takes the bases' counters and bubbles, the columns'
// bodies and the selection ring as the screen's. Then every frame, after the battle's steps
// (lateUpdate), it dresses them from the battle's state for the local seat (localSeatOf):
//   a base          the look of the side it is shown as; the local seat's selection tints
//                   it (half, full) and its neighbours pulse, as a player's base does;
//   its counter     shown on the bases of the local side, and on another's for the 3 s
//                   after the local side's attack on it failed (neutral ones always);
//   its bubble      the local seat's selected units, on the base it selected;
//   a column        the body colour of the side it is shown as;
//   the ring        under the local seat's marked base, else parked.
// It changes nothing of the battle and reads nothing back.
#pragma once

#include <vector>

#include "battle/BattleTypes.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class seatView : public Component {
 public:
  void awake() override;
  void lateUpdate() override;

  // The side a base or column of `side` is shown as on a screen of the local side `local`:
  // the local side as the player's, the player's as the local side, the rest as they are.
  static baseSide shownSide(baseSide side, baseSide local);

  // Seconds that a failed attack shows the garrison of the base it hit.
  static constexpr float kGlanceSeconds = 3.0f;

 private:
  struct BaseView {
    ObjectRef base;
    ObjectRef look;  // the screen's disc over the base
  };
  void dressBase(const BaseView& view, int seat, baseSide local);
  void dressColumns(baseSide local);
  void placeRing(int seat);

  std::vector<BaseView> bases_;
  ObjectRef ring_;
  std::vector<Object*> columns_;  // reused each frame
};

}  // namespace outposts
