// The cells a chart's series take: those the program walks against the X range.
#include "workbook/chart_plan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const std::optional<CellBlock>& b) {
  if (!b) return "none";
  return std::to_string(b->FirstRow) + "," + std::to_string(b->FirstColumn) + "-" +
         std::to_string(b->LastRow) + "," + std::to_string(b->LastColumn);
}

TEST(PairedCells, TheXRangesShapeAtTheSeriesFirstCornerWithinTheSeries) {
  struct Case {
    const char* What;
    RangeCoords X, Series;  // first row, first column, last row, last column
    const char* Cells;
  };
  const Case cases[] = {
      {"alike", {0, 0, 2, 0}, {0, 1, 2, 1}, "0,1-2,1"},
      {"a longer series is cut", {0, 0, 2, 0}, {5, 1, 20, 1}, "5,1-7,1"},
      {"a shorter series keeps its cells", {0, 0, 9, 0}, {0, 1, 2, 1}, "0,1-2,1"},
      {"a block series: one column of it", {0, 0, 2, 0}, {5, 4, 769, 249}, "5,4-7,4"},
      {"a row against a row", {0, 0, 0, 2}, {1, 1, 1, 3}, "1,1-1,3"},
      {"a column against a row: one cell", {0, 0, 0, 2}, {1, 1, 5, 1}, "1,1-1,1"},
      {"a block against a block", {0, 0, 2, 1}, {0, 2, 9, 9}, "0,2-2,3"},
      {"a series stored upwards", {0, 0, 2, 0}, {2, 1, 0, 1}, "none"},
      {"a series stored leftwards", {0, 0, 2, 0}, {0, 3, 2, 1}, "none"},
      {"an X range stored upwards", {2, 0, 0, 0}, {0, 1, 2, 1}, "none"},
      {"an X range stored leftwards", {0, 2, 0, 0}, {0, 1, 0, 3}, "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(PairedCells(c.X, c.Series)), c.Cells) << c.What;
  }
}

TEST(PointCell, ABlockIsWalkedColumnByColumn) {
  CellBlock block{3, 1, 4, 2};
  const int expected[][2] = {{3, 1}, {4, 1}, {3, 2}, {4, 2}};
  for (int i = 0; i < block.Count(); ++i) {
    int row = 0, column = 0;
    PointCell(block, i, row, column);
    EXPECT_EQ(row, expected[i][0]) << i;
    EXPECT_EQ(column, expected[i][1]) << i;
  }
}

}  // namespace
