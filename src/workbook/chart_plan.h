// What chart a graph definition becomes: its kind, and the cells of each series as the
// program pairs them with the X range.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "workbook/workbook_writer.h"
#include "worksheet/cell_store.h"
#include "worksheet/graph_def.h"

enum class ChartKind { Scatter, Line, Columns, StackedColumns, Pie };

// A block of cells, corners in order (first <= last).
struct CellBlock {
  int FirstRow = 0;
  int FirstColumn = 0;
  int LastRow = 0;
  int LastColumn = 0;
  int Rows() const { return LastRow - FirstRow + 1; }
  int Columns() const { return LastColumn - FirstColumn + 1; }
  int Count() const { return Rows() * Columns(); }
};

struct SeriesPlan {
  int K = 1;                            // series 1 (A) .. 6 (F)
  CellBlock Values;                     // the points the program pairs with the X range
  std::optional<CellBlock> Categories;  // their X cells or category labels; none: 1 to n
  std::optional<CellBlock> Labels;      // its data-label cells, one per point at most
};

struct ChartPlan {
  ChartOutcome Outcome = ChartOutcome::Written;
  std::string Reason;  // for Skipped and Refused
  ChartKind Kind = ChartKind::Scatter;
  std::vector<SeriesPlan> Series;  // in the order the chart lists them
  std::vector<std::string> Notes;  // what the chart shows otherwise than the picture
};

ChartPlan PlanChart(const GraphDef& g);

// The cells of a series range that the program walks against an X range of the corners x:
// the X range's shape placed at the series range's first corner, within the series range.
// None when either range runs backwards (its first corner right of or below its last),
// which the program walks as no position at all.
std::optional<CellBlock> PairedCells(const RangeCoords& x, const RangeCoords& series);

// Point i (0-based, column by column as the program walks a range) of a block.
inline void PointCell(const CellBlock& block, int i, int& row, int& column) {
  row = block.FirstRow + i % block.Rows();
  column = block.FirstColumn + i / block.Rows();
}
