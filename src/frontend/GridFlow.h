// GridFlow: how a list of equal buttons flows into a box of the screen — how many columns,
// how large, and which rows show when they do not all fit (the rest are reached by
// scrolling). The level selection, the conquest lists, "More maps" and the menus' button
// groups are laid out with it, again whenever the screen changes.
//
// Pure functions of plain values; sizes are world units of the menu's view (ViewFrame).
// A grid is drawn for a 16:9 screen (scale 1) and shrinks on narrower ones, never grows.
#pragma once

#include <glm/vec2.hpp>

namespace outposts {

// A grid reflowed into fewer columns than at 16:9 keeps its buttons at most this many times
// their good height.
inline constexpr float kReflowGrowth = 1.2f;

struct GridSpec {
  int count = 0;            // buttons, in reading order
  glm::vec2 cell{1.0f};     // one button's width and height at scale 1
  glm::vec2 gap{0.4f};      // between neighbours, across and down, at scale 1
  int maxColumns = 1;       // as many as the 16:9 layout has
  float minHeight = 0.0f;   // a button is never lower than this (the touch target) [units]
  float goodHeight = 0.0f;  // nor, while a column fewer avoids it, lower than this [units]
};

struct GridFlowResult {
  int count = 0;  // buttons
  int columns = 1;
  int rows = 0;
  int visibleRows = 0;  // rows that fit the box; fewer than rows when the grid scrolls
  float scale = 1.0f;   // of the cell and the gaps
  glm::vec2 cell{0.0f};     // scaled
  glm::vec2 pitch{0.0f};    // centre to centre, across and down
  glm::vec2 topLeft{0.0f};  // the box's top-left corner (x, z)
  float width = 0.0f;       // of the widest row

  bool scrolls() const { return visibleRows < rows; }
  // The last row that can come first on screen.
  int lastFirstRow() const { return rows > visibleRows ? rows - visibleRows : 0; }
  // The centre of button `index` (x, z) when row `firstRow` shows at the top of the box; a
  // short last row is centred, as the rows above it are.
  glm::vec2 centreOf(int index, int firstRow = 0) const;
  int rowOf(int index) const { return index / columns; }
};

// Lays the grid into the box whose top-left corner is `topLeft` and whose size is `box`:
// the most columns (up to maxColumns) at which a button keeps goodHeight while the row fits
// the box's width, at the largest scale up to 1 that the width allows (reflowed, no more than
// kReflowGrowth times the good height); the scale shrinks
// further (not below goodHeight) when that saves scrolling; rows that do not fit the box's
// height scroll. The columns' block is centred across the box; the rows start at its top.
GridFlowResult flowGrid(const GridSpec& spec, glm::vec2 topLeft, glm::vec2 box);

}  // namespace outposts
