// What chart a graph definition becomes: its kind and the cell blocks of its series.
#include "workbook/chart_plan.h"

#include <algorithm>

namespace {

constexpr int SeriesCount = 6;
constexpr int FirstLabelSlot = 7;  // the data-label ranges follow the six series ranges
constexpr int PieSeries = 1;

CellBlock BlockOf(const RangeRef& range) {
  RangeCoords c = RangeCorners(range);
  return CellBlock{std::min(c.FirstRow, c.LastRow), std::min(c.FirstColumn, c.LastColumn),
                   std::max(c.FirstRow, c.LastRow), std::max(c.FirstColumn, c.LastColumn)};
}

// block cut to at most rows x columns from its first corner, as the program pairs the cells
// of two ranges.
CellBlock CutTo(CellBlock block, int rows, int columns) {
  block.LastRow = std::min(block.LastRow, block.FirstRow + rows - 1);
  block.LastColumn = std::min(block.LastColumn, block.FirstColumn + columns - 1);
  return block;
}

bool DefinesAnyRange(const GraphDef& g) {
  return std::any_of(std::begin(g.Ranges), std::end(g.Ranges), IsRangeDefined);
}

ChartPlan Refused(const std::string& reason) {
  ChartPlan plan;
  plan.Outcome = ChartOutcome::Refused;
  plan.Reason = reason;
  return plan;
}

std::optional<ChartKind> KindOf(uint8_t type) {
  switch (type) {
    case 0: return ChartKind::Scatter;
    case 1: return ChartKind::Columns;
    case 2: return ChartKind::Pie;
    case 3:
    case 5: return ChartKind::StackedColumns;
    case 4: return ChartKind::Line;
    default: return std::nullopt;
  }
}

SeriesPlan SeriesOf(const GraphDef& g, int k, const std::optional<CellBlock>& x) {
  SeriesPlan series;
  series.K = k;
  series.Values = BlockOf(SeriesRange(g, k));
  if (x) series.Values = CutTo(series.Values, x->Rows(), x->Columns());
  const RangeRef& labels = g.Ranges[FirstLabelSlot + k - 1];
  if (IsRangeDefined(labels)) {
    series.Labels = CutTo(BlockOf(labels), series.Values.Rows(), series.Values.Columns());
  }
  return series;
}

}  // namespace

ChartPlan PlanChart(const GraphDef& g) {
  if (!DefinesAnyRange(g)) {
    ChartPlan plan;
    plan.Outcome = ChartOutcome::Skipped;
    plan.Reason = "defines no range; skipped";
    return plan;
  }
  uint8_t type = GraphByte(g, graph_offset::GraphType);
  std::optional<ChartKind> kind = KindOf(type);
  if (!kind) return Refused("has graph type " + std::to_string(type) + ", which has no chart");
  ChartPlan plan;
  plan.Kind = *kind;
  if (IsRangeDefined(XRange(g))) plan.Categories = BlockOf(XRange(g));
  // Without X values the spreadsheet drew the points at 1 to n: categories do the same.
  if (plan.Kind == ChartKind::Scatter && !plan.Categories) plan.Kind = ChartKind::Line;
  for (int k = 1; k <= SeriesCount; ++k) {
    if (plan.Kind == ChartKind::Pie && k != PieSeries) continue;
    if (IsRangeDefined(SeriesRange(g, k))) plan.Series.push_back(SeriesOf(g, k, plan.Categories));
  }
  if (plan.Series.empty()) {
    return Refused(plan.Kind == ChartKind::Pie ? "is a pie without an A range; no chart"
                                               : "has no series range; no chart");
  }
  return plan;
}
