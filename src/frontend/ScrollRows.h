// ScrollRows: a grid of buttons taller than its box (GridFlow), scrolled a row at a time by
// the wheel (turned towards the player: the later rows), by a drag (the rows follow the
// finger, a row each time it has travelled a row's height) and by its two arrow buttons
// ("ScrollUp", "ScrollDown"). Only the rows inside the box show and take taps; each arrow
// shows while there are rows past it.
//
// On the object of a level list, with `cells` (one holder object per button, moved to its
// place, its button and lock cover as children) filled when the scene is built and `flow`
// set by the scene's layout, which then calls place(). Runs in update, before the menus
// that pick the taps, so that a tap lands on the rows as they are drawn.
#pragma once

#include <vector>

#include "frontend/GridFlow.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace outposts {

class ScrollRows final : public Component {
 public:
  static constexpr const char* kUpName = "ScrollUp";
  static constexpr const char* kDownName = "ScrollDown";

  std::vector<ObjectRef> cells;
  GridFlowResult flow;
  // Cells that repeat every `period` (a list on pages: cell i is button i % period of its
  // page); 0 when they do not.
  int period = 0;
  ObjectRef up, down;  // what shows the arrow buttons (named kUpName, kDownName); optional
  int firstRow = 0;

  void update() override;
  // Shows row `row` first (clamped to the rows there are) and puts every cell in its place.
  void scrollTo(int row);
  void place() { scrollTo(firstRow); }
  // Brings the row of cell `index` on screen, scrolling as little as it takes.
  void reveal(int index);

 private:
  float dragged_ = 0.0f;  // world units the finger has moved since the last row it scrolled
};

}  // namespace outposts
