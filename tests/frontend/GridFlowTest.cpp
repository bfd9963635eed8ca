// GridFlow: a grid of equal buttons flows into boxes of every shape — the most columns that
// keep a button tall enough, rows that scroll when they do not fit, and every button inside
// the box, clear of the others and reachable by scrolling.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "frontend/GridFlow.h"

namespace outposts {
namespace {

// The level selection's buttons: 2.6 x 1.4 units, 0.4 apart, six across at 16:9.
GridSpec levelGrid(int count) {
  // Six cells and five gaps take 6 * 2.6 + 5 * 0.4 = 17.6 units, the width of the wide boxes
  // below, so there the full six columns fit at scale 1.
  GridSpec spec;
  spec.count = count;
  spec.cell = {2.6f, 1.4f};
  spec.gap = {0.4f, 0.4f};
  spec.maxColumns = 6;
  spec.minHeight = 0.45f;
  spec.goodHeight = 1.0f;
  return spec;
}

struct FlowCase {
  std::string name;
  int count;
  glm::vec2 box;
  int columns, rows, visibleRows;
  float scale;
};

void PrintTo(const FlowCase& c, std::ostream* out) {
  *out << c.name << ": " << c.count << " buttons in " << c.box.x << " x " << c.box.y;
}

class GridFlowCases : public testing::TestWithParam<FlowCase> {};

TEST_P(GridFlowCases, FlowsIntoTheBoxAndEveryButtonIsReachable) {
  const FlowCase& c = GetParam();
  // The box is centred on x = 0 and hangs down from y = 3, as y grows upwards: its lower edge is
  // topLeft.y - box.y.
  const glm::vec2 topLeft{-0.5f * c.box.x, 3.0f};
  const GridFlowResult flow = flowGrid(levelGrid(c.count), topLeft, c.box);
  EXPECT_EQ(flow.columns, c.columns);
  EXPECT_EQ(flow.rows, c.rows);
  EXPECT_EQ(flow.visibleRows, c.visibleRows);
  EXPECT_NEAR(flow.scale, c.scale, 0.01f);
  const float eps = 1e-4f;
  // Tries every scroll position. With 9 rows of which 3 show, the first row runs from 0 to 6.
  for (int first = 0; first <= flow.lastFirstRow(); ++first) {
    for (int i = 0; i < c.count; ++i) {
      const int row = flow.rowOf(i);
      // Rows scrolled out of view need not lie inside the box, so only the visible ones are
      // checked.
      if (row < first || row >= first + flow.visibleRows) continue;
      const glm::vec2 at = flow.centreOf(i, first);
      SCOPED_TRACE("button " + std::to_string(i) + " with row " + std::to_string(first) + " first");
      EXPECT_GE(at.x - 0.5f * flow.cell.x, topLeft.x - eps);
      EXPECT_LE(at.x + 0.5f * flow.cell.x, topLeft.x + c.box.x + eps);
      EXPECT_LE(at.y + 0.5f * flow.cell.y, topLeft.y + eps);
      EXPECT_GE(at.y - 0.5f * flow.cell.y, topLeft.y - c.box.y - eps);
      for (int j = i + 1; j < c.count; ++j) {
        const glm::vec2 other = flow.centreOf(j, first);
        // Two cells are clear of each other when their centres are a full cell apart on either
        // axis; eps forgives rounding where they just touch.
        const bool apart = std::abs(at.x - other.x) >= flow.cell.x - eps || std::abs(at.y - other.y) >= flow.cell.y - eps;
        EXPECT_TRUE(apart) << "buttons " << i << " and " << j << " overlap";
      }
    }
  }
  // Scrolling to its row's last chance shows every button.
  for (int i = 0; i < c.count; ++i) EXPECT_LE(flow.rowOf(i) - flow.visibleRows + 1, flow.lastFirstRow());
}

// The scales follow from the box where one side binds: 13.1 / 17.6 = 0.744 for six columns, and
// 12.5 / (9 * 1.4 + 8 * 0.4) = 0.791 where nine rows shrink to fit without scrolling.
INSTANTIATE_TEST_SUITE_P(
    Boxes, GridFlowCases,
    testing::Values(FlowCase{"Wide", 18, {17.6f, 5.4f}, 6, 3, 3, 1.0f},
                    FlowCase{"FourByThree", 18, {13.1f, 5.4f}, 6, 3, 3, 0.744f},
                    FlowCase{"Portrait", 18, {5.4f, 5.4f}, 2, 9, 3, 0.857f},
                    FlowCase{"PortraitTall", 18, {5.4f, 16.5f}, 2, 9, 9, 0.857f},
                    FlowCase{"NarrowShrinksToSaveScrolling", 18, {5.4f, 12.5f}, 2, 9, 9, 0.791f},
                    FlowCase{"ShortLastRow", 7, {17.6f, 5.4f}, 6, 2, 2, 1.0f},
                    FlowCase{"FewerThanAColumnEach", 2, {17.6f, 5.4f}, 2, 1, 1, 1.0f}),
    [](const testing::TestParamInfo<FlowCase>& c) { return c.param.name; });

TEST(GridFlow, ABoxTooLowForOneRowStillShowsOne) {
  // Eighteen buttons in six columns make 3 rows; with one visible, the last position starts at row
  // 2.
  const GridFlowResult flow = flowGrid(levelGrid(18), {-8.8f, 3.0f}, {17.6f, 0.5f});
  EXPECT_EQ(flow.visibleRows, 1);
  EXPECT_EQ(flow.lastFirstRow(), 2);
}

TEST(GridFlow, AShortLastRowIsCentredAsTheRowsAboveIt) {
  const GridFlowResult flow = flowGrid(levelGrid(7), {-8.8f, 3.0f}, {17.6f, 5.4f});
  // Button 6 is alone in the second row and must stand at the box's middle, x = 0. Buttons 0 and 5
  // end the full first row, so their x values mirror each other and add up to zero.
  EXPECT_NEAR(flow.centreOf(6).x, 0.0f, 1e-4f);
  EXPECT_NEAR(flow.centreOf(0).x + flow.centreOf(5).x, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace outposts
