/*
 * Gathers a frame's wheel, drag and arrow input into one signed count of rows and passes it to
 * scrollTo(). The position, the cells' places and the arrows are all changed there, and reveal()
 * ends in it too, so they stay in step.
 */
#include "frontend/ScrollRows.h"

#include <algorithm>
#include <cmath>

#include "frontend/MenuGesture.h"
#include "frontend/ViewFrame.h"
#include "platform/Game.h"

namespace outposts {

void ScrollRows::update() {
  if (!flow.scrolls()) return;
  MenuGesture& gesture = game().shared<MenuGesture>();
  gesture.observe(game());
  int turn = 0;
  const float wheel = game().input().wheelDelta();
  if (wheel < 0.0f) turn = 1;
  if (wheel > 0.0f) turn = -1;
  if (gesture.held() && gesture.isDrag()) {
    // A finger moving up the screen lifts the rows and brings the later ones.
    dragged_ += gesture.movedThisFrame().y * viewFrameOf(game()).unitsPerPixel;
    // The pitch must be above zero or these loops would not end. With a pitch of 1.5, a drag of
    // 3.2 turns two rows and leaves 0.2 for the next frame.
    const float pitch = flow.pitch.y;
    while (dragged_ >= pitch) dragged_ -= pitch, ++turn;
    while (dragged_ <= -pitch) dragged_ += pitch, --turn;
  } else {
    dragged_ = 0.0f;
  }
  if (auto hit = menuTap(game())) {
    // Assigned, not added: an arrow tap overrides the wheel or drag of this frame.
    if (hit->object->name() == kUpName) turn = -1;
    if (hit->object->name() == kDownName) turn = 1;
  }
  if (turn != 0) scrollTo(firstRow + turn);
}

void ScrollRows::scrollTo(int row) {
  firstRow = std::clamp(row, 0, flow.lastFirstRow());
  for (size_t i = 0; i < cells.size(); ++i) {
    Object* cell = cells[i].get();
    if (!cell) continue;
    // With a period of 12, cell 14 takes the place of button 2.
    const int index = period > 0 ? static_cast<int>(i) % period : static_cast<int>(i);
    const glm::vec2 at = flow.centreOf(index, firstRow);
    cell->setLocalPosition({at.x, cell->localPosition().y, at.y});
    const int r = flow.rowOf(index);
    cell->setActive(r >= firstRow && r < firstRow + flow.visibleRows);
  }
  if (Object* arrow = up.get()) arrow->setActive(firstRow > 0);
  if (Object* arrow = down.get()) arrow->setActive(firstRow < flow.lastFirstRow());
}

void ScrollRows::reveal(int index) {
  if (period > 0) index %= period;
  // With 4 rows visible, revealing row 6 from the top makes row 3 the first.
  const int row = flow.rowOf(index);
  if (row < firstRow) scrollTo(row);
  else if (row >= firstRow + flow.visibleRows) scrollTo(row - flow.visibleRows + 1);
}

}  // namespace outposts
