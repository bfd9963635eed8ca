#include "frontend/GridFlow.h"

#include <algorithm>
#include <cmath>

namespace outposts {

namespace {

// Width and height of `columns` × `rows` cells at scale 1.
float blockWidth(const GridSpec& spec, int columns) {
  return static_cast<float>(columns) * spec.cell.x + static_cast<float>(columns - 1) * spec.gap.x;
}
float blockHeight(const GridSpec& spec, int rows) {
  return static_cast<float>(rows) * spec.cell.y + static_cast<float>(std::max(0, rows - 1)) * spec.gap.y;
}

}  // namespace

glm::vec2 GridFlowResult::centreOf(int index, int firstRow) const {
  const int row = index / columns, column = index % columns;
  const int inRow = std::min(columns, count - row * columns);
  const float rowWidth = static_cast<float>(inRow) * cell.x + static_cast<float>(inRow - 1) * (pitch.x - cell.x);
  const float x = topLeft.x + 0.5f * (width - rowWidth) + 0.5f * cell.x + static_cast<float>(column) * pitch.x;
  const float z = topLeft.y - 0.5f * cell.y - static_cast<float>(row - firstRow) * pitch.y;
  return {x, z};
}

GridFlowResult flowGrid(const GridSpec& spec, glm::vec2 topLeft, glm::vec2 box) {
  GridFlowResult out;
  out.count = std::max(0, spec.count);
  // A button may grow past its 16:9 size only to reach the touch target.
  const float maxScale = std::max(1.0f, spec.minHeight / spec.cell.y);
  const int mostColumns = std::max(1, std::min(spec.maxColumns, out.count));
  // A column fewer rather than a button under a finger's size, or below its good height.
  const float good = std::max(spec.goodHeight, spec.minHeight);
  int columns = mostColumns;
  float scale = 1.0f;
  for (; columns >= 1; --columns) {
    scale = std::min(maxScale, box.x / blockWidth(spec, columns));
    if (columns == 1 || scale * spec.cell.y >= good) break;
  }
  columns = std::max(1, columns);
  // Reflowed into fewer columns, a button grows no taller than a little over its good height:
  // the room goes to more rows rather than to larger buttons.
  if (columns < mostColumns && spec.goodHeight > 0.0f)
    scale = std::min(scale, std::max(kReflowGrowth * good, spec.minHeight) / spec.cell.y);
  const int rows = (out.count + columns - 1) / columns;
  // Shrinking a little saves scrolling, down to the good height (and the touch target).
  if (rows > 0 && scale * blockHeight(spec, rows) > box.y) {
    const float floor = std::max(spec.goodHeight, spec.minHeight) / spec.cell.y;
    const float fits = box.y / blockHeight(spec, rows);
    if (fits >= floor) scale = std::min(scale, fits);
  }
  out.columns = columns;
  out.rows = rows;
  out.scale = scale;
  out.cell = spec.cell * scale;
  out.pitch = (spec.cell + spec.gap) * scale;
  out.topLeft = topLeft;
  out.width = scale * blockWidth(spec, std::min(columns, std::max(1, out.count)));
  out.topLeft.x = topLeft.x + 0.5f * (box.x - out.width);
  // Rows that fit whole; at least one, so that a box too low still shows something.
  const int fit = static_cast<int>(std::floor((box.y + spec.gap.y * scale) / out.pitch.y + 1e-4f));
  out.visibleRows = std::clamp(fit, std::min(1, rows), rows);
  return out;
}

}  // namespace outposts
