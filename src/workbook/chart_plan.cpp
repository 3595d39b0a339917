// What chart a graph definition becomes: its kind and the cells of its series.
#include "workbook/chart_plan.h"

#include <algorithm>

#include "worksheet/graph_reading.h"

namespace {

bool RunsForward(const RangeCoords& c) {
  return c.FirstRow <= c.LastRow && c.FirstColumn <= c.LastColumn;
}

CellBlock BlockOf(const RangeCoords& c) {
  return CellBlock{c.FirstRow, c.FirstColumn, c.LastRow, c.LastColumn};
}

// A range in order whichever way its corners are stored, for the data labels, which the
// program never walks.
CellBlock OrderedBlockOf(const RangeRef& range) {
  RangeCoords c = RangeCorners(range);
  return CellBlock{std::min(c.FirstRow, c.LastRow), std::min(c.FirstColumn, c.LastColumn),
                   std::max(c.FirstRow, c.LastRow), std::max(c.FirstColumn, c.LastColumn)};
}

// block cut to at most rows x columns from its first corner.
CellBlock CutTo(CellBlock block, int rows, int columns) {
  block.LastRow = std::min(block.LastRow, block.FirstRow + rows - 1);
  block.LastColumn = std::min(block.LastColumn, block.FirstColumn + columns - 1);
  return block;
}

// A chart series is one row or one column: of a block it takes the first column.
CellBlock FirstColumnOf(CellBlock block) {
  if (block.Rows() > 1) block.LastColumn = block.FirstColumn;
  return block;
}

ChartPlan Ended(ChartOutcome outcome, const std::string& reason) {
  ChartPlan plan;
  plan.Outcome = outcome;
  plan.Reason = reason;
  return plan;
}

std::optional<ChartKind> KindOf(uint8_t type) {
  if (IsNumericXType(type)) return ChartKind::Scatter;
  if (IsPieType(type)) return ChartKind::Pie;
  if (IsStackedType(type)) return ChartKind::StackedColumns;
  if (IsBarType(type)) return ChartKind::Columns;
  if (type == CategoryLineType) return ChartKind::Line;
  return std::nullopt;
}

// Stacked bars are drawn from F to A, so the highest letter stands on the zero line; the
// chart stacks its series in the order it lists them.
std::vector<int> SeriesOrder(const GraphDef& g, ChartKind kind) {
  std::vector<int> order;
  for (int k = 1; k <= GraphSeriesCount; ++k) {
    if (kind == ChartKind::Pie && k != PieSeries) continue;
    if (IsSeriesDefined(g, k)) order.push_back(k);
  }
  if (kind == ChartKind::StackedColumns) std::reverse(order.begin(), order.end());
  return order;
}

// Without an X range the chart draws the points 1 to n: the rows of the series range in the
// column of its first corner.
std::optional<CellBlock> UnpairedCells(const RangeCoords& series) {
  if (!RunsForward(series)) return std::nullopt;
  CellBlock block = BlockOf(series);
  block.LastColumn = block.FirstColumn;
  return block;
}

struct Pairing {
  std::optional<CellBlock> Values;
  std::optional<CellBlock> XCells;  // the X cells paired with them
  bool Cut = false;                 // the program pairs a block, the chart its first column
};

Pairing PairSeries(const GraphDef& g, int k, bool hasX) {
  RangeCoords series = RangeCorners(SeriesRange(g, k));
  if (!hasX) return Pairing{UnpairedCells(series), std::nullopt};
  RangeCoords x = RangeCorners(XRange(g));
  std::optional<CellBlock> values = PairedCells(x, series);
  if (!values) return Pairing{};
  CellBlock xCells = CutTo(BlockOf(x), values->Rows(), values->Columns());
  bool cut = values->Rows() > 1 && values->Columns() > 1;
  return Pairing{FirstColumnOf(*values), FirstColumnOf(xCells), cut};
}

SeriesPlan SeriesOf(const GraphDef& g, int k, const Pairing& pairing) {
  SeriesPlan series;
  series.K = k;
  series.Values = *pairing.Values;
  series.Categories = pairing.XCells;
  const RangeRef& labels = DataLabelRange(g, k);
  if (IsRangeDefined(labels)) {
    series.Labels = CutTo(OrderedBlockOf(labels), series.Values.Rows(), series.Values.Columns());
  }
  return series;
}

}  // namespace

std::optional<CellBlock> PairedCells(const RangeCoords& x, const RangeCoords& series) {
  if (!RunsForward(x) || !RunsForward(series)) return std::nullopt;
  CellBlock xBlock = BlockOf(x);
  return CutTo(BlockOf(series), xBlock.Rows(), xBlock.Columns());
}

ChartPlan PlanChart(const GraphDef& g) {
  if (!DefinesAnyRange(g)) return Ended(ChartOutcome::Skipped, "defines no range; skipped");
  uint8_t type = GraphTypeOf(g);
  std::optional<ChartKind> kind = KindOf(type);
  if (!kind) {
    return Ended(ChartOutcome::Refused,
                 "has graph type " + std::to_string(type) + ", which has no chart");
  }
  bool hasX = IsRangeDefined(XRange(g));
  // Without X values the spreadsheet drew the points at 1 to n: categories do the same.
  if (*kind == ChartKind::Scatter && !hasX) kind = ChartKind::Line;
  std::vector<int> order = SeriesOrder(g, *kind);
  if (order.empty()) {
    return Ended(ChartOutcome::Refused, *kind == ChartKind::Pie
                                            ? "is a pie without an A range; no chart"
                                            : "has no series range; no chart");
  }
  if (hasX && !RunsForward(RangeCorners(XRange(g)))) {
    return Ended(ChartOutcome::Skipped,
                 "has an X range that runs backwards, so no point is drawn; skipped");
  }
  ChartPlan plan;
  plan.Kind = *kind;
  bool cut = false;
  for (int k : order) {
    Pairing pairing = PairSeries(g, k, hasX);
    if (pairing.Values) plan.Series.push_back(SeriesOf(g, k, pairing));
    cut = cut || pairing.Cut;
  }
  if (plan.Series.empty()) {
    return Ended(ChartOutcome::Skipped,
                 "has only series ranges that run backwards, so no point is drawn; skipped");
  }
  // A category axis shows every position of the X range, as the program's ticks do.
  if (hasX && (plan.Kind == ChartKind::Line || plan.Kind == ChartKind::Columns ||
               plan.Kind == ChartKind::StackedColumns)) {
    CellBlock categories = FirstColumnOf(BlockOf(RangeCorners(XRange(g))));
    for (SeriesPlan& series : plan.Series) series.Categories = categories;
  }
  if (cut) {
    plan.Notes.push_back("pairs blocks of cells: the chart takes their first columns");
  }
  return plan;
}
