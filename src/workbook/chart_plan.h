// What chart a graph definition becomes: its kind and the cell blocks of its series.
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
  int K = 1;                        // series 1 (A) .. 6 (F)
  CellBlock Values;                 // the points the program pairs with the X range
  std::optional<CellBlock> Labels;  // its data-label cells, one per point at most
};

struct ChartPlan {
  ChartOutcome Outcome = ChartOutcome::Written;
  std::string Reason;  // for Skipped and Refused
  ChartKind Kind = ChartKind::Scatter;
  std::optional<CellBlock> Categories;  // the X range; none: the points 1 to n
  std::vector<SeriesPlan> Series;       // A..F as defined; a pie has series A alone
};

ChartPlan PlanChart(const GraphDef& g);

// Point i (0-based, column by column as the program walks a range) of a block.
inline void PointCell(const CellBlock& block, int i, int& row, int& column) {
  row = block.FirstRow + i % block.Rows();
  column = block.FirstColumn + i / block.Rows();
}
