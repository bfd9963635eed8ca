// FrameDamage on its own, without GL: the tiles a folded box reaches, what damage() makes of
// the tiles that differ from the kept frame, the screen box of a polygon through a camera,
// and the merging of damaged tiles into few disjoint rectangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "device/FrameDamage.h"

namespace outposts {
namespace {

using Kind = FrameDamage::Kind;
// Boxes are placed in multiples of this with offsets of up to 10 pixels, so the tests need a tile
// wider than 10 pixels to keep those boxes inside the tiles they name.
constexpr int kTile = FrameDamage::kTile;

// A kept frame of 8 x 4 tiles with something drawn in tile (1, 1) and tile (6, 2).
FrameDamage keptBoard(int width = 8 * kTile, int height = 4 * kTile) {
  // The order is begin, fold, keep: keep() makes the tiles folded since begin() the frame that
  // later ones are compared with. A box is x0, y0, x1, y1 with the far edges excluded, and the
  // number after it stands for what is drawn there.
  FrameDamage d;
  d.begin(width, height);
  d.foldBox({kTile + 3, kTile + 3, kTile + 9, kTile + 9}, 11);
  d.foldBox({6 * kTile + 1, 2 * kTile + 1, 6 * kTile + 5, 2 * kTile + 5}, 22);
  d.keep();
  return d;
}

TEST(FrameDamage, ABoxFoldsIntoEveryTileItTouchesAndNoOther) {
  FrameDamage d;
  d.begin(4 * kTile, 3 * kTile);
  // The tiles' values before anything is folded, row by row, so tile (c, r) is at r * columns + c.
  std::vector<uint64_t> seed;
  for (int r = 0; r < d.rows(); ++r)
    for (int c = 0; c < d.columns(); ++c) seed.push_back(d.tile(c, r));
  // From the last pixel of tile (0, 0) to the first of tile (2, 1): six tiles.
  d.foldBox({kTile - 1, kTile - 1, 2 * kTile + 1, kTile + 1}, 5);
  for (int r = 0; r < d.rows(); ++r)
    for (int c = 0; c < d.columns(); ++c) {
      // The far edges are excluded, so the last pixel touched is (2 * kTile, kTile), in tile (2,
      // 1). Columns 0 to 2 and rows 0 to 1 must change, and the other six of the twelve tiles must
      // not.
      const bool touched = c <= 2 && r <= 1;
      EXPECT_EQ(d.tile(c, r) != seed[static_cast<size_t>(r * d.columns() + c)], touched) << c << ", " << r;
    }
  // Off the screen and empty boxes touch nothing.
  const uint64_t corner = d.tile(3, 2);
  d.foldBox({-50, -50, -1, -1}, 7);
  d.foldBox({4 * kTile + 5, 0, 4 * kTile + 9, 10}, 7);
  // This box lies within the watched tile, but x0 equals x1, so it has no pixels in spite of its
  // height.
  d.foldBox({3 * kTile + 5, 2 * kTile + 5, 3 * kTile + 5, 2 * kTile + 9}, 7);
  EXPECT_EQ(d.tile(3, 2), corner);
}

TEST(FrameDamage, WhatDiffersFromTheKeptFrameIsWhatIsDrawnAgain) {
  const struct {
    const char* what;
    // Folds the new frame's content. The lambdas capture nothing, which lets them convert to this
    // plain function pointer.
    void (*frame)(FrameDamage&);
    Kind kind;
    // Each is x, y, width, height in pixels, unlike the boxes folded, which give two corners. Only
    // Kind::Part has any.
    std::vector<glm::ivec4> rectangles;
  } kCases[] = {
      {"the same frame",
       [](FrameDamage& d) {
         d.foldBox({kTile + 3, kTile + 3, kTile + 9, kTile + 9}, 11);
         d.foldBox({6 * kTile + 1, 2 * kTile + 1, 6 * kTile + 5, 2 * kTile + 5}, 22);
       },
       Kind::None, {}},
      {"one thing changes",
       [](FrameDamage& d) {
         // The box is the same but its value is 12 instead of 11, so tile (1, 1) differs while
         // tile (6, 2) matches.
         d.foldBox({kTile + 3, kTile + 3, kTile + 9, kTile + 9}, 12);
         d.foldBox({6 * kTile + 1, 2 * kTile + 1, 6 * kTile + 5, 2 * kTile + 5}, 22);
       },
       Kind::Part, {{kTile, kTile, kTile, kTile}}},
      {"one thing moves to the next tile",
       [](FrameDamage& d) {
         // Both the tile left, (1, 1), and the tile entered, (2, 1), differ. They are neighbours,
         // so they come back as one rectangle two tiles wide.
         d.foldBox({2 * kTile + 3, kTile + 3, 2 * kTile + 9, kTile + 9}, 11);
         d.foldBox({6 * kTile + 1, 2 * kTile + 1, 6 * kTile + 5, 2 * kTile + 5}, 22);
       },
       Kind::Part, {{kTile, kTile, 2 * kTile, kTile}}},
      {"two things in one tile swap their order",
       [](FrameDamage& d) {
         d.foldBox({kTile + 3, kTile + 3, kTile + 9, kTile + 9}, 11);
         d.foldBox({6 * kTile + 1, 2 * kTile + 1, 6 * kTile + 5, 2 * kTile + 5}, 22);
         d.foldBox({kTile + 3, kTile + 3, kTile + 9, kTile + 9}, 33);
       },
       Kind::Part, {{kTile, kTile, kTile, kTile}}},
      {"something disappears",
       [](FrameDamage& d) { d.foldBox({kTile + 3, kTile + 3, kTile + 9, kTile + 9}, 11); }, Kind::Part,
       {{6 * kTile, 2 * kTile, kTile, kTile}}},
      {"the frame-wide state changes",
       [](FrameDamage& d) {
         const int light = 1;
         // The boxes below repeat the kept frame exactly, so the wide fold alone must make the
         // whole screen be drawn again.
         d.foldWide(&light, sizeof light);
         d.foldBox({kTile + 3, kTile + 3, kTile + 9, kTile + 9}, 11);
         d.foldBox({6 * kTile + 1, 2 * kTile + 1, 6 * kTile + 5, 2 * kTile + 5}, 22);
       },
       Kind::Whole, {}},
      {"more than half the screen changes",
       [](FrameDamage& d) { d.foldBox({0, 0, 5 * kTile, 4 * kTile}, 44); }, Kind::Whole, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    FrameDamage d = keptBoard();
    // Starts the new frame at the kept size; another size would give Kind::Whole whatever is
    // folded.
    d.begin(8 * kTile, 4 * kTile);
    c.frame(d);
    // In the last case the box covers 5 * 4 = 20 tiles and the thing kept in tile (6, 2) is
    // missing, so 21 of 32 tiles differ: more than half, hence Whole. A thing that disappears is
    // noticed the same way, by its tile no longer having the kept value.
    const FrameDamage::Damage damage = d.damage();
    EXPECT_EQ(static_cast<int>(damage.kind), static_cast<int>(c.kind));
    EXPECT_EQ(damage.rectangles, c.rectangles);
  }
}

TEST(FrameDamage, NothingKeptOrAnotherSizeIsDrawnWhole) {
  FrameDamage never;
  never.begin(8 * kTile, 4 * kTile);
  EXPECT_EQ(static_cast<int>(never.damage().kind), static_cast<int>(Kind::Whole));

  FrameDamage resized = keptBoard();
  // One pixel more is enough: the screen now needs a ninth column of tiles, so the kept tiles no
  // longer match it.
  resized.begin(8 * kTile + 1, 4 * kTile);
  EXPECT_EQ(static_cast<int>(resized.damage().kind), static_cast<int>(Kind::Whole));

  FrameDamage forgotten = keptBoard();
  // The frame folded next is identical to the kept one and would give Kind::None; forgetting has
  // to turn that into Whole.
  forgotten.forget();
  forgotten.begin(8 * kTile, 4 * kTile);
  forgotten.foldBox({kTile + 3, kTile + 3, kTile + 9, kTile + 9}, 11);
  forgotten.foldBox({6 * kTile + 1, 2 * kTile + 1, 6 * kTile + 5, 2 * kTile + 5}, 22);
  EXPECT_EQ(static_cast<int>(forgotten.damage().kind), static_cast<int>(Kind::Whole));
}

TEST(FrameDamage, ARectangleAtTheScreensEdgeEndsThere) {
  // 3 tiles and 10 pixels wide: the last column of tiles is partly off the screen.
  const int width = 3 * kTile + 10, height = 2 * kTile;
  // On this narrower screen the board's second box, at 6 * kTile, is off the right edge and
  // touches nothing, so only tile (1, 1) has something kept.
  FrameDamage d = keptBoard(width, height);
  d.begin(width, height);
  d.foldBox({kTile + 3, kTile + 3, kTile + 9, kTile + 9}, 11);
  d.foldBox({3 * kTile + 2, 0, 3 * kTile + 6, 4}, 55);
  const FrameDamage::Damage damage = d.damage();
  ASSERT_EQ(static_cast<int>(damage.kind), static_cast<int>(Kind::Part));
  // The damaged tile is (3, 0), but only 10 of its pixels are on the screen, so the width is 10
  // and not kTile.
  EXPECT_EQ(damage.rectangles, (std::vector<glm::ivec4>{{3 * kTile, 0, 10, kTile}}));
}

TEST(ScreenBox, APolygonIsBoundedByItsCornersPlusAPixelInsideItsViewport) {
  // An orthographic view of x, y in 0..100 onto a 200 x 100 viewport at (10, 20).
  const glm::mat4 ortho = glm::ortho(0.0f, 100.0f, 0.0f, 100.0f, -1.0f, 1.0f);
  // x, y, width, height. One unit of the orthographic view is two pixels across and one up, so the
  // corner (20, 30) lands at (10 + 40, 20 + 30) = (50, 50).
  const glm::ivec4 viewport(10, 20, 200, 100);
  const glm::mat4 perspective = glm::perspective(glm::radians(60.0f), 2.0f, 0.1f, 100.0f);
  const struct {
    const char* what;
    glm::mat4 mvp;
    std::vector<glm::vec3> corners;
    // False when a corner is level with the eye or behind it: its w is then zero or negative, and
    // dividing by it gives no usable screen point.
    bool bounded;
    // Corners round outwards before the extra pixel is added: x = 10.2 lands at 30.4, which gives
    // 30 - 1 = 29, and x = 20.7 lands at 51.4, which gives 52 + 1 = 53. An empty box here is
    // expected as such only for the orthographic view; the perspective cases don't compare it.
    PixelBox box;
  } kCases[] = {
      {"inside", ortho, {{10, 10, 0}, {20, 10, 0}, {20, 30, 0}}, true, {10 + 20 - 1, 20 + 10 - 1, 10 + 40 + 1, 20 + 30 + 1}},
      {"at a fraction of a pixel", ortho, {{10.2f, 10.2f, 0}, {20.7f, 10.2f, 0}, {20.7f, 30.1f, 0}}, true,
       {29, 29, 53, 52}},
      {"partly off the viewport", ortho, {{-50, -50, 0}, {20, 10, 0}, {20, 30, 0}}, true, {10, 20, 51, 51}},
      {"wholly off it", ortho, {{-50, -50, 0}, {-40, -50, 0}, {-40, -30, 0}}, true, {}},
      {"in front of a perspective eye", perspective, {{0, 0, -10}, {1, 0, -10}, {0, 1, -10}}, true, {}},
      {"one corner behind the eye", perspective, {{0, 0, -10}, {1, 0, -10}, {0, 1, 5}}, false, {}},
      {"one corner in the eye's plane", perspective, {{0, 0, -10}, {1, 0, -10}, {0, 1, 0}}, false, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    PixelBox box;
    ASSERT_EQ(screenBox(c.mvp, c.corners.data(), c.corners.size(), viewport, box), c.bounded);
    if (!c.bounded) continue;
    if (c.mvp == perspective) {
      // The centre of the view is the viewport's centre: the box lies around it.
      EXPECT_LE(box.x0, 110);
      EXPECT_GE(box.x1, 110);
      EXPECT_LE(box.y0, 70);
      EXPECT_GE(box.y1, 70);
      // At depth 10 one unit is about 9 pixels, so the box should be about a dozen wide. The limit
      // of 40 catches one that grew to the whole viewport.
      EXPECT_LT(box.x1 - box.x0, 40);
      continue;
    }
    // Any empty box will do, so its corners are not compared.
    if (c.box.empty()) {
      EXPECT_TRUE(box.empty());
      continue;
    }
    // A corner on a pixel's edge may land a rounding either side of it: a pixel more is safe.
    EXPECT_TRUE(box.x0 == c.box.x0 || box.x0 == c.box.x0 - 1) << box.x0;
    // The slack goes outwards only: where 29 is expected, 28 passes and 30 fails, since a box too
    // small would leave changed pixels undrawn.
    EXPECT_TRUE(box.y0 == c.box.y0 || box.y0 == c.box.y0 - 1) << box.y0;
    EXPECT_TRUE(box.x1 == c.box.x1 || box.x1 == c.box.x1 + 1) << box.x1;
    EXPECT_TRUE(box.y1 == c.box.y1 || box.y1 == c.box.y1 + 1) << box.y1;
  }
}

// Tiles from rows of text, the top row first: '#' damaged.
std::vector<uint8_t> tiles(const std::vector<std::string>& picture, int& columns, int& rows) {
  // The picture must have at least one row, and all its rows the same length as the first, which
  // sets the columns.
  rows = static_cast<int>(picture.size());
  columns = static_cast<int>(picture[0].size());
  std::vector<uint8_t> damaged(static_cast<size_t>(columns * rows));
  // Row 0 is the bottom one, so the text is read from its last line up. In {"....", ".#.."} the
  // '#' is in tile (1, 0), at index 1.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      damaged[static_cast<size_t>(r * columns + c)] = picture[static_cast<size_t>(rows - 1 - r)][static_cast<size_t>(c)] == '#';
  return damaged;
}

TEST(MergeDamage, DamagedTilesAreCoveredByFewDisjointRectangles) {
  const struct {
    const char* what;
    std::vector<std::string> picture;
    // The most rectangles allowed. Over it, some must be joined even if that takes in undamaged
    // tiles.
    int most;
    std::vector<TileRect> expected;  // empty: only the rules below are checked
    // Undamaged tiles that are covered count too. The L has 5 damaged tiles and a limit of 5, so
    // nothing may be added. In "#.#......#" with two allowed, joining the first two costs one
    // extra tile, 3 + 1 = 4, where joining the last two would give 1 + 8 = 9.
    int mostArea;                    // of all the rectangles, in tiles
  } kCases[] = {
      {"nothing", {"....", "...."}, 4, {}, 0},
      {"one tile", {"....", ".#.."}, 4, {{1, 0, 2, 1}}, 1},
      {"a row", {".###", "...."}, 4, {{1, 1, 4, 2}}, 3},
      {"a block", {"##..", "##..", "...."}, 4, {{0, 1, 2, 3}}, 4},
      {"an L", {"#...", "#...", "###."}, 4, {}, 5},
      {"two apart", {"#...#", ".....", "....."}, 4, {{0, 2, 1, 3}, {4, 2, 5, 3}}, 2},
      {"neighbours joined first", {"#.#......#"}, 2, {{0, 0, 3, 1}, {9, 0, 10, 1}}, 4},
      {"scattered, one allowed", {"#...", "..#.", ".#.."}, 1, {{0, 0, 3, 3}}, 9},
      {"scattered", {"#.#.#.#", ".......", "#.#.#.#", ".......", "#.#.#.#"}, 6, {}, 35},
      {"a ring", {"#####", "#...#", "#####"}, 2, {}, 15},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    int columns = 0, rows = 0;
    const std::vector<uint8_t> damaged = tiles(c.picture, columns, rows);
    const std::vector<TileRect> rects = mergeDamage(damaged, columns, rows, c.most);
    // An empty `expected` leaves the choice of rectangles open, except with an area of 0, where
    // the result itself must be empty.
    if (!c.expected.empty() || c.mostArea == 0) {
      EXPECT_EQ(rects, c.expected);
    }
    EXPECT_LE(static_cast<int>(rects.size()), c.most);
    int area = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
      area += rects[i].area();
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const TileRect& a = rects[i];
        const TileRect& b = rects[j];
        // The far edges are excluded, so rectangles that only share an edge, one ending at x = 3
        // and the next starting there, do not overlap.
        EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) << i << " overlaps " << j;
      }
    }
    // The rectangles are disjoint by the check above, so the sum counts no tile twice.
    EXPECT_LE(area, c.mostArea);
    for (int r = 0; r < rows; ++r)
      for (int col = 0; col < columns; ++col) {
        // Only damaged tiles must be covered; how many others may be is limited by the area alone.
        if (!damaged[static_cast<size_t>(r * columns + col)]) continue;
        bool covered = false;
        for (const TileRect& t : rects) covered = covered || (col >= t.x0 && col < t.x1 && r >= t.y0 && r < t.y1);
        EXPECT_TRUE(covered) << "tile " << col << ", " << r;
      }
  }
}

}  // namespace
}  // namespace outposts
