// Series plotting and line graphs: the walk over the X range and the series ranges.
#include "render/series.h"

#include <algorithm>

#include "gfx/device.h"
#include "render/bars.h"
#include "render/pie.h"
#include "render/scales.h"
#include "render/titles.h"
#include "util/real48.h"
#include "worksheet/cell_store.h"
#include "worksheet/graph_def.h"
#include "worksheet/graph_reading.h"

SeriesState Series;

namespace {

const double FirstCentre = NearestReal48(0.5);  // category x before the first position

// The walk's view of one cell: none for addresses off the sheet.
const CellRec* CellAt(int row, int column) {
  if (row < 0 || row > MaxRow || column < 0 || column > MaxColumn) return nullptr;
  return FindCell(static_cast<int16_t>(row), static_cast<int16_t>(column));
}

bool IsStoredPosition(int i) { return i >= 1 && i <= PointStorePositions; }

// One series walked against the X range.
struct SeriesWalk {
  int K = 0;               // series 1 (A) .. 6 (F)
  uint8_t Format = 0;      // its LineFormats byte
  RangeCoords Corners{};   // of the series range
  int16_t ZeroY = 0;       // plot-area y of the value 0
  double X = 0;            // running category centre
  bool FirstPoint = true;  // the next valid point starts a new line
  int16_t PreviousX = 0;   // previous point drawn
  int16_t PreviousY = 0;
};

void DrawValidPoint(SeriesWalk& walk, int i, const CellRec* xCell, const CellRec* seriesCell,
                    bool firstSeries) {
  double y = seriesCell->CellValue;
  PlotPoint p;
  if (Scales.IsNumericX) {
    walk.X = xCell->CellValue;
    p = WorldToPlot(walk.X, y);
  }
  if (Scales.HasCategoryAxis) {
    p = WorldToPlot(walk.X, y);
    if (firstSeries) DrawCategoryLabel(xCell, p.X);
  }
  uint8_t type = GraphByte(CurrentGraph, graph_offset::GraphType);
  if (Scales.IsBarGraph) {
    DrawBar(walk.K, i, p.X, p.Y, walk.ZeroY);
  } else if (Scales.IsPie) {
    DrawPiePoint(walk.K, i, y, xCell);
  } else if (type == NumericLineType || type == CategoryLineType) {
    DrawLinePoint(walk.K, i, p.X, p.Y, walk.Format, walk.FirstPoint, firstSeries, walk.PreviousX,
                  walk.PreviousY);
    walk.PreviousX = p.X;
    walk.PreviousY = p.Y;
  }
  walk.FirstPoint = false;
}

void DrawOneSeries(int k, bool firstSeries) {
  SeriesWalk walk;
  walk.K = k;
  walk.Format = LineFormat(CurrentGraph, k);
  walk.Corners = RangeCorners(SeriesRange(CurrentGraph, k));
  walk.ZeroY = WorldToPlot(Scales.XMin, 0).Y;
  StartPie();
  walk.X = FirstCentre;
  RangeCoords xc = RangeCorners(XRange(CurrentGraph));
  int i = 0;
  int sc = walk.Corners.FirstColumn;
  for (int column = xc.FirstColumn; column <= xc.LastColumn; ++column) {
    int sr = walk.Corners.FirstRow;
    for (int row = xc.FirstRow; row <= xc.LastRow; ++row) {
      Device.PatternCode = SolidPattern;
      ++i;
      if (sr <= walk.Corners.LastRow && sc <= walk.Corners.LastColumn) {
        // The X cell is looked up only for a numeric series cell: ranges over a whole sheet
        // of few cells are walked address by address.
        const CellRec* seriesCell = CellAt(sr, sc);
        const CellRec* xCell = IsNumericCell(seriesCell) ? CellAt(row, column) : nullptr;
        walk.X = NearestReal48(walk.X + 1);
        if (xCell != nullptr) {
          DrawValidPoint(walk, i, xCell, seriesCell, firstSeries);
        } else {
          walk.FirstPoint = true;
        }
      }
      ++sr;
    }
    ++sc;
  }
}

}  // namespace

void ResetSeries() { Series = SeriesState{}; }

void DrawLinePoint(int k, int i, int16_t px, int16_t py, uint8_t format, bool firstPoint,
                   bool firstSeries, int16_t previousX, int16_t previousY) {
  if (MarksPoints(format)) DrawMarker(SeriesMarkerKind(k), px, py);
  if (ConnectsPoints(format) && !firstPoint) DrawLine(previousX, previousY, px, py);
  if (DropsLines(format) && !firstSeries && IsStoredPosition(i)) {
    DrawLine(px, Series.PointStore[i], px, py);
  }
  if (IsStoredPosition(i)) Series.PointStore[i] = py;
}

void DrawSeries() {
  std::fill(std::begin(Series.PointStore), std::end(Series.PointStore), 0);
  PrepareBars();
  bool firstSeries = true;
  for (int k = GraphSeriesCount; k >= 1; --k) {
    SetDrawColor(k);
    if (!IsSeriesDefined(CurrentGraph, k)) continue;
    if (IsRangeDefined(XRange(CurrentGraph))) DrawOneSeries(k, firstSeries);
    if (!Scales.IsStacked) Scales.BarSlot = static_cast<int16_t>(Scales.BarSlot - 1);
    firstSeries = false;
  }
}
